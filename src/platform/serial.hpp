// A serial port opened for reading at 8N1 with no flow control and DTR and RTS held off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class SerialReadError { timed_out, device };

class SerialPort {
  public:
    struct Handle;
    explicit SerialPort(std::unique_ptr<Handle> handle);
    SerialPort(SerialPort&&) noexcept;
    SerialPort& operator=(SerialPort&&) noexcept;
    ~SerialPort();  // closes the port

    // Waits at most 1.5 s for the first byte, then returns the bytes already there; 0 means
    // the input has ended.
    std::expected<std::size_t, SerialReadError> read(std::span<std::uint8_t> buffer);

  private:
    std::unique_ptr<Handle> handle_;
};

// Opens the port by the name the user knows it by, without sharing: a port that another
// program holds is refused. The error is the system's message.
std::expected<SerialPort, std::string> open_serial_port(std::string_view name, std::uint32_t baud);

}  // namespace platform
