/*
 * Makes an empty folder for one test, points a program's home variables into it and deletes it
 * afterwards.
 */
#include "test_home.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zolan::testing {

// Must be built while a test runs, since current_test_info() is null outside one.
TestHome::TestHome()
    : path_(std::filesystem::path(::testing::TempDir()) /
            ("zolan-home-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Process numbers come round again, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TestHome::~TestHome() {
    std::filesystem::remove_all(path_);
}

std::vector<std::string> TestHome::environment(std::vector<std::string> more) const {
    std::vector<std::string> entries{"HOME=" + path_.string(),
                                     "XDG_DATA_HOME=" + (path_ / "data").string(),
                                     "XDG_CACHE_HOME=" + (path_ / "cache").string(),
                                     "XDG_CONFIG_HOME=" + (path_ / "config").string()};
    // ChildProcess lets later entries replace earlier ones, so `more` can override the folders
    // above.
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

}  // namespace zolan::testing
