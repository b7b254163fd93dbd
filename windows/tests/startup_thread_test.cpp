// The start-up thread through CreateThread with its 8 MiB stack reservation.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/thread.hpp"

namespace {

// Uses about `bytes` of the calling thread's stack.
[[gnu::noinline]] std::size_t use_stack(std::size_t bytes) {
    constexpr std::size_t frame = 64 * 1024;
    volatile char block[frame];
    std::memset(const_cast<char*>(block), 1, frame);
    if (bytes <= frame) return block[0];
    return block[frame - 1] + use_stack(bytes - frame);
}

TEST(StartupThread, BodyRunsWithSixMebibytesOfStack) {
    std::size_t touched = 0;
    auto ran = platform::run_on_thread("zolan-context-builder", 8 * 1024 * 1024,
                                       [&] { touched = use_stack(6 * 1024 * 1024); });
    ASSERT_TRUE(ran.has_value()) << ran.error();
    EXPECT_GT(touched, 0u);
}

}  // namespace
