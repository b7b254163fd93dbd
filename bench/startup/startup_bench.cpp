// Start-up to the start page's load-finished, and resident memory after the load: the program
// next to a minimal WebKitGTK program showing the same page. Each repetition is one start, and
// the two programs' starts are interleaved, so that a busy moment of the machine does not fall on
// one of them only; the ratio is printed at the end. Run on a display, e.g.
//   tests/with-display build/bench/startup/startup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_process.hpp"
#include "ratios.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Resident memory of a process and all its descendants (the web view runs in helper processes).
long resident_kib(int pid) {
    long total = 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) total += std::stol(line.substr(6));
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    for (int child; children >> child;) total += resident_kib(child);
    return total;
}

void measure(benchmark::State& state, std::vector<std::string> argv) {
    fs::path home = fs::temp_directory_path() / "zolan-startup-bench";
    long rss = 0;
    for (auto _ : state) {
        fs::remove_all(home);
        auto start = std::chrono::steady_clock::now();
        zolan::testing::ChildProcess program(
            argv, {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                   "XDG_CACHE_HOME=" + (home / "cache").string()});
        if (!program.wait_for_line("LOADED", 60s)) {
            state.SkipWithError("the page did not load");
            break;
        }
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed.count());
        std::this_thread::sleep_for(500ms);
        rss = resident_kib(program.pid());
    }
    state.counters["rss_MiB"] = static_cast<double>(rss) / 1024.0;
}

void BM_ProgramToStartPage(benchmark::State& state) {
    measure(state, {ZOLAN_BENCH_APP});
}
void BM_MinimalWebKitToSamePage(benchmark::State& state) {
    measure(state, {ZOLAN_MINIMAL_WEBKIT, ZOLAN_WEB_FOLDER});
}

}  // namespace

BENCHMARK(BM_ProgramToStartPage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalWebKitToSamePage)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return zolan::bench::run_with_ratios(argc, argv, 15,
                                         {{"program start-up / minimal WebKitGTK program",
                                           "BM_ProgramToStartPage", "BM_MinimalWebKitToSamePage"}});
}
