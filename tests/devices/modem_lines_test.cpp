// The modem lines that opening a scale's port drops. A pseudo terminal has no modem lines and
// refuses the request, so the requests are watched on their way to the C library instead.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cstdarg>
#include <vector>

#include "platform/serial.hpp"
#include "pseudo_terminal.hpp"

namespace {

struct ModemRequest {
    unsigned long request;
    int lines;
    bool operator==(const ModemRequest&) const = default;
};

std::vector<ModemRequest> modem_requests;

}  // namespace

// Every ioctl of this program passes through here on its way to the C library.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (request == TIOCMBIC || request == TIOCMBIS || request == TIOCMSET)
        modem_requests.push_back({request, *static_cast<int*>(argument)});
    static auto next =
        reinterpret_cast<int (*)(int, unsigned long, void*)>(dlsym(RTLD_NEXT, "ioctl"));
    return next(fd, request, argument);
}

namespace {

TEST(ScaleModemLines, OpeningDropsDtrAndRtsAndRaisesNone) {
    devices_test::PseudoTerminal scale;
    modem_requests.clear();
    auto port = platform::open_serial_port(scale.slave_path(), 9600);
    ASSERT_TRUE(port.has_value()) << port.error();
    EXPECT_EQ(modem_requests, (std::vector<ModemRequest>{{TIOCMBIC, TIOCM_DTR | TIOCM_RTS}}));
}

}  // namespace
