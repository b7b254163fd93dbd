// A pseudo terminal playing a serial scale: the test writes to the master, the command opens the
// slave by its path.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace devices_test {

class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    const std::string& slave_path() const { return slave_path_; }
    // Queues bytes for the reader; they wait in the terminal until it reads.
    void send(std::string_view bytes);
    // Sends `bytes` again and again, `interval` apart, until stopped or destroyed.
    void send_repeatedly(std::string bytes, std::chrono::milliseconds interval);
    void stop_sending();
    // Closes the scale's end, as a cable pulled out or an adapter unplugged.
    void hang_up();

  private:
    int master_;
    int slave_;  // held open so the terminal stays up between the command's opens
    std::string slave_path_;
    std::atomic<bool> sending_{false};
    std::thread sender_;
};

}  // namespace devices_test
