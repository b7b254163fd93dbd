// What a scale that floods its port without a line feed costs "read_scale": the bytes it reads
// in the call's 7.5 s, and how far the process's peak memory grows meanwhile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "read_scale.hpp"

namespace {

// Linux reports ru_maxrss in KiB as the highest value the process has reached. It never falls, so
// a later reading less an earlier one shows only growth beyond the earlier peak.
long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A pseudo terminal plays the serial port: a thread floods the master end while read_scale opens
// the slave end by its path.
void BM_ReadScaleUnderFlood(benchmark::State& state) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        state.SkipWithError("no pseudo terminal");
        return;
    }
    std::string slave_path = ptsname(master);
    int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode is set before the flood starts. In line mode the terminal would hold input back
    // until a line feed, which the flood never sends.
    termios settings;
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);

    std::atomic<bool> flooding{true};
    std::atomic<long long> flooded{0};
    std::thread flood([&] {
        std::string bytes(4096, '7');
        // With a blocking descriptor, a write to a full terminal that nobody reads would not
        // return, and the join below would hang.
        fcntl(master, F_SETFL, O_NONBLOCK);
        while (flooding) {
            ssize_t written = write(master, bytes.data(), bytes.size());
            if (written > 0)
                flooded += written;
            else
                std::this_thread::yield();
        }
    });
    long before = peak_rss_kib();
    for (auto _ : state) {
        auto answer = zolan::read_scale(slave_path, 9600);
        if (answer) state.SkipWithError("a flood gave a reading");
    }
    // The thread must have ended before the total is read and the descriptors it writes to are
    // closed.
    flooding = false;
    flood.join();
    state.counters["flooded_MiB"] = static_cast<double>(flooded) / (1 << 20);
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peak_rss_kib() - before);
    close(slave);
    close(master);
}
BENCHMARK(BM_ReadScaleUnderFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
