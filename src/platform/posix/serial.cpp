#include "platform/serial.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_error.hpp"

namespace platform {

struct SerialPort::Handle {
    explicit Handle(int f) : fd(f) {}
    ~Handle() {
        // The exclusive mark belongs to the terminal, not to this descriptor: a terminal that
        // stays open elsewhere would keep refusing everyone else.
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    int fd;
};

namespace {

constexpr int read_timeout_ms = 1500;

std::string device_path(std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    return "/dev/" + std::string(name);
}

// termios knows rates only by their constants.
std::expected<speed_t, int> speed_constant(std::uint32_t baud) {
    static constexpr std::pair<std::uint32_t, speed_t> rates[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (auto [rate, constant] : rates)
        if (rate == baud) return constant;
    return std::unexpected(EINVAL);
}

// Raw 8N1, no flow control in either direction, reads that never block in the driver.
std::expected<void, int> apply_settings(int fd, std::uint32_t baud) {
    termios settings;
    if (::tcgetattr(fd, &settings) != 0) return std::unexpected(errno);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    auto speed = speed_constant(baud);
    if (!speed) return std::unexpected(speed.error());
    if (::cfsetispeed(&settings, *speed) != 0 || ::cfsetospeed(&settings, *speed) != 0)
        return std::unexpected(errno);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) return std::unexpected(errno);
    // Adapters without modem lines (and pseudo terminals) refuse this; the scale then simply
    // sees no DTR or RTS, which is what we want.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    return {};
}

}  // namespace

SerialPort::SerialPort(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
SerialPort::SerialPort(SerialPort&&) noexcept = default;
SerialPort& SerialPort::operator=(SerialPort&&) noexcept = default;
SerialPort::~SerialPort() = default;

std::expected<std::size_t, SerialReadError> SerialPort::read(std::span<std::uint8_t> buffer) {
    while (true) {
        pollfd entry{.fd = handle_->fd, .events = POLLIN, .revents = 0};
        int ready = ::poll(&entry, 1, read_timeout_ms);
        if (ready == 0) return std::unexpected(SerialReadError::timed_out);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(SerialReadError::device);
        }
        ssize_t count = ::read(handle_->fd, buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno == EINTR || errno == EAGAIN) continue;
        return std::unexpected(SerialReadError::device);
    }
}

std::expected<SerialPort, std::string> open_serial_port(std::string_view name, std::uint32_t baud) {
    // O_NONBLOCK: the open must not wait for a carrier the scale never raises.
    int fd = ::open(device_path(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::unexpected(system_message(errno));
    // A port another program holds is refused: one that locked it, as we do, or one that made
    // it exclusive (the open fails then, except for root).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return std::unexpected(system_message(error));
    }
    SerialPort port(std::make_unique<SerialPort::Handle>(fd));
    if (::ioctl(fd, TIOCEXCL) != 0) return std::unexpected(system_message(errno));
    if (auto applied = apply_settings(fd, baud); !applied)
        return std::unexpected(system_message(applied.error()));
    return port;
}

}  // namespace platform
