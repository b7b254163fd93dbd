#include "pseudo_terminal.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace devices_test {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo terminal");
    slave_path_ = ::ptsname(master_);
    slave_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open " + slave_path_);
    // Raw from the start: bytes queued before the command opens the port are not cooked.
    termios settings;
    ::tcgetattr(slave_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(slave_, TCSANOW, &settings);
}

PseudoTerminal::~PseudoTerminal() {
    stop_sending();
    ::close(slave_);
    hang_up();
}

void PseudoTerminal::hang_up() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PseudoTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written <= 0) throw std::runtime_error("write to the pseudo terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PseudoTerminal::send_repeatedly(std::string bytes, std::chrono::milliseconds interval) {
    sending_ = true;
    sender_ = std::thread([this, bytes = std::move(bytes), interval] {
        while (sending_) {
            // Skips a round when the reader is behind, instead of blocking the stop.
            if (::fcntl(master_, F_SETFL, O_NONBLOCK) == 0) [[maybe_unused]]
                auto ignored = ::write(master_, bytes.data(), bytes.size());
            std::this_thread::sleep_for(interval);
        }
    });
}

void PseudoTerminal::stop_sending() {
    sending_ = false;
    if (sender_.joinable()) sender_.join();
    ::fcntl(master_, F_SETFL, 0);
}

}  // namespace devices_test
