// A scale on a pseudo terminal for the tests under Wine (a Linux program, built by
// scripts/test-windows). It links LINK to the terminal, so the Wine prefix's COM port reaches it,
// and sends LINE every 50 ms, or nothing when LINE is empty, until it is stopped.
//   scale-pty LINK [LINE]
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int) {
    stopping = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scale-pty LINK [LINE]\n");
        return 2;
    }
    std::string link = argv[1];
    std::string line = argc > 2 ? std::string(argv[2]) + "\r\n" : "";
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
    const char* slave_path = ptsname(master);
    // Held open so the terminal stays up between the opens of the program under test, and raw
    // so that bytes waiting before an open are not cooked.
    int slave = open(slave_path, O_RDWR | O_NOCTTY);
    if (slave < 0) return 1;
    termios settings;
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    unlink(link.c_str());
    if (symlink(slave_path, link.c_str()) != 0) return 1;
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    fcntl(master, F_SETFL, O_NONBLOCK);
    // Everything the program under test writes is drained and dropped.
    char drained[256];
    while (!stopping) {
        if (!line.empty()) [[maybe_unused]]
            auto sent = write(master, line.data(), line.size());
        while (read(master, drained, sizeof drained) > 0) {
        }
        usleep(50000);
    }
    unlink(link.c_str());
    return 0;
}
