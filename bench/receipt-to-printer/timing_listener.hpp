// A network receipt printer on the loopback interface that notes when each job's connection was
// accepted and when its last byte arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace zolan::bench {

using Clock = std::chrono::steady_clock;

struct ReceivedJob {
    Clock::time_point accepted;
    Clock::time_point last_byte;
    std::size_t bytes = 0;
};

class TimingListener {
  public:
    // Any free port on 127.0.0.1; throws when the socket cannot be had.
    TimingListener();
    ~TimingListener();
    TimingListener(const TimingListener&) = delete;
    TimingListener& operator=(const TimingListener&) = delete;

    std::uint16_t port() const { return port_; }
    // The jobs received so far, once `count` of them have ended or the time is up.
    std::vector<ReceivedJob> wait_for(std::size_t count, std::chrono::milliseconds timeout);

  private:
    void accept_jobs();

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable job_ended_;
    std::vector<ReceivedJob> jobs_;
    std::jthread thread_;
};

}  // namespace zolan::bench
