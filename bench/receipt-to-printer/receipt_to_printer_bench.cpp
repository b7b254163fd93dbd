// From a page's autoPrintReceipt of a 40-line invoice to the last byte at a loopback printer, in
// the program's real window: the program's builder and context over a page of its own, which
// prints its receipts to this process's listener and reports when each step ended. The native
// side notes when "print_raw" arrived and was answered and when the listener accepted the job and
// read its last byte, so the bridge's share is the page's wait less the host's work, and no clock
// is compared across the two. Prints figures; never passes or fails. Run on a display, e.g.
//   tests/with-display build/bench/receipt-to-printer/receipt_to_printer_bench
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "dispatch_command.hpp"
#include "run.hpp"
#include "startup.hpp"
#include "timing_listener.hpp"

namespace {

using zolan::bench::Clock;
using namespace std::chrono_literals;

struct HostCall {
    Clock::time_point arrived;
    Clock::time_point answered;
    double arrived_epoch_ms;  // on the clock the page's performance.timeOrigin is on
};

std::mutex calls_mutex;
std::vector<HostCall> host_calls;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// "print_raw" as the program runs it, with the moments it arrived and was answered.
bool timed_dispatch(framework::Invoke invoke) {
    if (invoke.command != "print_raw") return zolan::dispatch_command(std::move(invoke));
    const auto arrived = Clock::now();
    const double epoch_ms = std::chrono::duration<double, std::milli>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    framework::Responder page = invoke.responder;
    invoke.responder =
        framework::Responder([page, arrived, epoch_ms](framework::InvokeReply reply) mutable {
            {
                std::lock_guard lock(calls_mutex);
                host_calls.push_back({arrived, Clock::now(), epoch_ms});
            }
            page.answer(std::move(reply));
        });
    return zolan::dispatch_command(std::move(invoke));
}

struct Summary {
    double median, low, high;  // the 10th and 90th percentiles
    double mean;               // finer than the median where the page's clock has whole ms
};

Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    double sum = 0;
    for (double v : values) sum += v;
    return {at(0.5), at(0.1), at(0.9), sum / static_cast<double>(values.size())};
}

// The page's rounds beside the host's calls and the listener's jobs, one phase a line.
void print_report(const nlohmann::json& report,
                  const std::vector<zolan::bench::ReceivedJob>& jobs) {
    const auto& rounds = report.at("rounds");
    const std::size_t warmup = report.at("warmup").get<std::size_t>();
    std::vector<HostCall> calls;
    {
        std::lock_guard lock(calls_mutex);
        calls = host_calls;
    }
    if (calls.size() != rounds.size() || jobs.size() != rounds.size()) {
        std::printf("the rounds do not match: %zu in the page, %zu host calls, %zu jobs\n",
                    rounds.size(), calls.size(), jobs.size());
        return;
    }
    const char* names[] = {"drawing (layout, fonts, canvas, pixels)",
                           "raster (toRaster)",
                           "encoding (EscPos)",
                           "bridge (page to host and back)",
                           "  of it page to host (wall clocks, +-1 ms)",
                           "host: arguments read, connected",
                           "socket: connected to last byte",
                           "host's answer after the last byte",
                           "autoPrintReceipt to last byte"};
    std::vector<std::vector<double>> phases(std::size(names));
    std::size_t bytes = 0;
    for (std::size_t i = warmup; i < rounds.size(); ++i) {
        const auto& r = rounds[i];
        auto page = [&](const char* mark) { return r.at(mark).get<double>(); };
        const double host = ms(calls[i].answered - calls[i].arrived);
        const double tail = ms(calls[i].answered - jobs[i].last_byte);
        const double values[] = {page("pixels") - page("start"),
                                 page("rasterDone") - page("pixels"),
                                 page("encoded") - page("rasterDone"),
                                 page("resolved") - page("encoded") - host,
                                 calls[i].arrived_epoch_ms - page("encodedEpoch"),
                                 ms(jobs[i].accepted - calls[i].arrived),
                                 ms(jobs[i].last_byte - jobs[i].accepted),
                                 tail,
                                 page("resolved") - page("start") - tail};
        for (std::size_t p = 0; p < std::size(names); ++p) phases[p].push_back(values[p]);
        bytes = jobs[i].bytes;
    }
    const double total = summarise(phases.back()).mean;
    std::printf(
        "%zu receipts of %zu bytes after %zu to warm up; the page's clock counts whole ms\n",
        rounds.size() - warmup, bytes, warmup);
    std::printf("  %-42s %8s %17s %8s %6s\n", "ms", "median", "(p10-p90)", "mean", "share");
    for (std::size_t p = 0; p < std::size(names); ++p) {
        Summary s = summarise(phases[p]);
        std::printf("  %-42s %8.2f (%6.2f-%6.2f) %8.2f %5.1f%%\n", names[p], s.median, s.low,
                    s.high, s.mean, 100.0 * s.mean / total);
    }
}

}  // namespace

int main() {
    // The web view's storage in a folder of its own, never the program's.
    std::string pattern = (std::filesystem::temp_directory_path() / "zolan-r2p-XXXXXX").string();
    const std::filesystem::path home = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);

    static zolan::bench::TimingListener printer;
    const std::string address = "127.0.0.1:" + std::to_string(printer.port());
    auto builder =
        zolan::program_builder().invoke_handler([address, home](framework::Invoke invoke) {
            if (invoke.command == "bench_printer") {
                invoke.responder.resolve({{"address", address}});
                return true;
            }
            if (invoke.command == "bench_report") {
                const auto* report = std::get_if<nlohmann::json>(&invoke.body);
                if (report && report->contains("error")) {
                    std::printf("the page failed: %s\n", report->at("error").dump().c_str());
                } else if (report) {
                    auto jobs = printer.wait_for(report->at("rounds").size(), 5s);
                    print_report(*report, jobs);
                }
                std::fflush(stdout);
                std::filesystem::remove_all(home);
                std::_Exit(0);
            }
            return timed_dispatch(std::move(invoke));
        });
    zolan::build_and_run(std::move(builder), zolan::program_context());
}
