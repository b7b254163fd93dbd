#include "platform/serial.hpp"

#include <windows.h>

#include "platform/system_error.hpp"
#include "utf16.hpp"

namespace platform {

struct SerialPort::Handle {
    explicit Handle(HANDLE h) : handle(h) {}
    ~Handle() { CloseHandle(handle); }
    HANDLE handle;
};

namespace {

// "COM3" becomes "\\.\COM3", the form that reaches ports past COM9 too; a name that already
// starts with a backslash is a device path of its own.
std::wstring device_path(std::string_view name) {
    if (name.starts_with('\\')) return to_utf16(name);
    return L"\\\\.\\" + to_utf16(name);
}

std::string last_error_message() {
    return system_message(last_os_error());
}

void apply_line_settings(DCB& dcb, std::uint32_t baud) {
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.fParity = FALSE;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fBinary = TRUE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.ErrorChar = 0x00;
    dcb.EofChar = 0x1A;
}

}  // namespace

SerialPort::SerialPort(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
SerialPort::SerialPort(SerialPort&&) noexcept = default;
SerialPort& SerialPort::operator=(SerialPort&&) noexcept = default;
SerialPort::~SerialPort() = default;

std::expected<std::size_t, SerialReadError> SerialPort::read(std::span<std::uint8_t> buffer) {
    DWORD count = 0;
    DWORD wanted = buffer.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(buffer.size());
    if (!ReadFile(handle_->handle, buffer.data(), wanted, &count, nullptr))
        return std::unexpected(SerialReadError::device);
    // With these time-outs a read that got no byte in 1.5 s returns empty.
    if (count == 0) return std::unexpected(SerialReadError::timed_out);
    return count;
}

std::expected<SerialPort, std::string> open_serial_port(std::string_view name, std::uint32_t baud) {
    std::wstring path = device_path(name);
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_error_message());
    SerialPort port(std::make_unique<SerialPort::Handle>(handle));

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) return std::unexpected(last_error_message());
    apply_line_settings(dcb, baud);
    if (!SetCommState(handle, &dcb)) return std::unexpected(last_error_message());
    // A read returns at once with what is there, or waits up to 1.5 s for the first byte.
    COMMTIMEOUTS timeouts{.ReadIntervalTimeout = MAXDWORD,
                          .ReadTotalTimeoutMultiplier = MAXDWORD,
                          .ReadTotalTimeoutConstant = 1500,
                          .WriteTotalTimeoutMultiplier = 0,
                          .WriteTotalTimeoutConstant = 1500};
    if (!SetCommTimeouts(handle, &timeouts)) return std::unexpected(last_error_message());
    return port;
}

}  // namespace platform
