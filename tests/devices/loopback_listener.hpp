// TCP listeners on the loopback interface that play a network receipt printer (POSIX sockets
// in loopback_listener.cpp, Winsock in windows/tests/winsock_listener.cpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace devices_test {

// The system's number for a refused connection.
int connection_refused_error();
// The system's numbers for a send to a peer that reset the connection.
std::vector<int> connection_reset_errors();

// How a printer takes its bytes: `chunk` bytes (0: as many as come), then a rest of `rest`.
// A small receive buffer keeps the bytes it has not taken yet on the sender's side.
struct ReadingPace {
    std::size_t chunk = 0;
    std::chrono::milliseconds rest{0};
    int receive_buffer = 0;  // 0: the system's default
};

// Accepts one connection and keeps every byte until the peer closes.
class ReceivingListener {
  public:
    // Port 0 takes any free port.
    explicit ReceivingListener(bool ipv6 = false, std::uint16_t port = 0, ReadingPace pace = {});
    ~ReceivingListener();
    std::uint16_t port() const { return port_; }
    // The bytes of the one connection, once it has closed (waits at most 20 s).
    std::vector<std::uint8_t> received();

  private:
    std::intptr_t fd_;
    std::uint16_t port_;
    std::vector<std::uint8_t> bytes_;
    std::thread thread_;
};

// Accepts one connection, takes `before_reset` bytes, ends its side and resets the connection.
class ResettingListener {
  public:
    explicit ResettingListener(std::size_t before_reset);
    ~ResettingListener();
    std::uint16_t port() const { return port_; }

  private:
    std::intptr_t fd_;
    std::uint16_t port_;
    std::thread thread_;
};

// Accepts connections and never reads from them, with a small receive buffer.
class StalledListener {
  public:
    StalledListener();
    ~StalledListener();
    std::uint16_t port() const { return port_; }

  private:
    std::intptr_t fd_;
    std::uint16_t port_;
};

// A listener whose accept queue is full: a further connect gets no answer.
class FullQueueListener {
  public:
    FullQueueListener();
    ~FullQueueListener();
    std::uint16_t port() const { return port_; }

  private:
    std::intptr_t fd_;
    std::uint16_t port_;
    std::vector<std::intptr_t> waiting_;
};

// A port that is bound but not listening: a connect to it is refused.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    std::uint16_t port() const { return port_; }

  private:
    std::intptr_t fd_;
    std::uint16_t port_;
};

}  // namespace devices_test
