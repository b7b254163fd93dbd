// The program's own executable file, as a restart starts it again.
#include "platform/program_image.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ProgramImage, PathNamesThisTestProgram) {
    auto path = platform::program_path();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("\\zolan_windows_tests.exe")) << *path;
}

}  // namespace
