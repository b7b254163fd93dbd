// The deadline of a wait that is bounded by progress: every step forward moves it on by the
// progress bound, but never past the cap counted from the start.
#pragma once

#include <algorithm>
#include <chrono>

namespace platform {

class ProgressDeadline {
  public:
    using Clock = std::chrono::steady_clock;

    ProgressDeadline(std::chrono::milliseconds progress_bound, std::chrono::milliseconds cap)
        : progress_bound_(progress_bound), cap_(Clock::now() + cap) {
        moved_on();
    }

    // Something was taken: the next wait may last the whole progress bound again.
    void moved_on() { at_ = std::min(Clock::now() + progress_bound_, cap_); }

    Clock::time_point at() const { return at_; }
    bool passed() const { return Clock::now() >= at_; }

  private:
    std::chrono::milliseconds progress_bound_;
    Clock::time_point cap_;
    Clock::time_point at_;
};

}  // namespace platform
