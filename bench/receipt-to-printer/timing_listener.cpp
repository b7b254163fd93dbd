/*
 * Runs a loopback listener whose own thread takes connections one after another, reads each to its
 * end and stores its times and size. The mutex guards the job list shared with wait_for, which
 * sleeps on the condition variable until enough jobs have ended.
 */
#include "timing_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zolan::bench {

TimingListener::TimingListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so bind picks a free one and getsockname reads it back into the
    // address.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback listener");
    port_ = ntohs(address.sin_port);
    thread_ = std::jthread([this] { accept_jobs(); });
}

TimingListener::~TimingListener() {
    // The thread member is joined after this body, so accept must fail first.
    shutdown(fd_, SHUT_RDWR);  // wakes accept()
    close(fd_);
}

void TimingListener::accept_jobs() {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        int job = accept(fd_, nullptr, nullptr);
        if (job < 0) return;
        ReceivedJob received{.accepted = Clock::now()};
        for (ssize_t n; (n = read(job, buffer.data(), buffer.size())) > 0;) {
            // Overwritten after every chunk, so the last one's time stays; a connection without
            // data keeps bytes at 0.
            received.last_byte = Clock::now();
            received.bytes += static_cast<std::size_t>(n);
        }
        close(job);
        std::lock_guard lock(mutex_);
        jobs_.push_back(received);
        job_ended_.notify_all();
    }
}

std::vector<ReceivedJob> TimingListener::wait_for(std::size_t count,
                                                  std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // On a timeout the list returned is shorter than count.
    job_ended_.wait_for(lock, timeout, [&] { return jobs_.size() >= count; });
    return jobs_;
}

}  // namespace zolan::bench
