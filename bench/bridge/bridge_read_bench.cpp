// What reading one receipt's "print_raw" message costs the host: from the text the page posted
// to the bytes in the dispatcher's hands, in time and in memory held at the peak. A 40-line
// receipt is about 226 KB of raster bytes, about 480 KB of JSON text. The printer kind is one
// that print_raw refuses once every argument was read, so nothing is sent anywhere.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/command_bridge.hpp"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void note_allocation(void* block) {
    if (!block) return;
    std::size_t now = live_bytes += malloc_usable_size(block);
    std::size_t peak = peak_bytes.load();
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
}

constexpr std::size_t receipt_bytes = 226 * 1024;
const std::string invoke_key(64, 'k');

// Raster rows are mostly white: nine bytes in ten are 0, the rest anything.
std::string receipt_message() {
    std::mt19937 random(7);
    std::string data;
    for (std::size_t i = 0; i < receipt_bytes; ++i) {
        if (i) data += ',';
        data += std::to_string(random() % 10 ? 0 : random() % 256);
    }
    return R"({"key":")" + invoke_key +
           R"(","origin":"app://localhost","command":"print_raw","body":"args"})" + "\n" +
           R"({"kind":"bench","address":"","data":[)" + data + "]}";
}

struct Host {
    framework::acl::CommandAccess access{zolan::permission_manifests(),
                                         zolan::resolved_permission_table()};
    framework::PluginRegistry plugins;
    framework::CommandHandler handler = zolan::dispatch_command;
    framework::CommandBridge bridge{invoke_key, access, plugins, handler};

    // True when the call reached print_raw with every argument read.
    bool read(std::string message) {
        bool refused_kind = false;
        auto call = framework::parse_page_call(std::move(message));
        if (!call) return false;
        call->window_label = call->webview_label = "main";
        bridge.handle(std::move(*call), framework::Responder([&](framework::InvokeReply reply) {
                          refused_kind = !reply && reply.error() == "نوع چاپگر نامعتبر است";
                      }));
        return refused_kind;
    }
};

void ReadReceiptMessage(benchmark::State& state) {
    Host host;
    const std::string message = receipt_message();
    std::size_t peak_extra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = message;
        std::size_t before = live_bytes;
        peak_bytes = before;
        state.ResumeTiming();
        if (!host.read(std::move(text))) state.SkipWithError("the call did not reach print_raw");
        peak_extra = std::max(peak_extra, peak_bytes - before);
    }
    state.counters["message_bytes"] = static_cast<double>(message.size());
    state.counters["receipt_bytes"] = receipt_bytes;
    state.counters["peak_extra_bytes"] = static_cast<double>(peak_extra);
    state.counters["peak_per_byte"] = static_cast<double>(peak_extra) / receipt_bytes;
}
BENCHMARK(ReadReceiptMessage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    note_allocation(block);
    return block;
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    if (block) live_bytes -= malloc_usable_size(block);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

BENCHMARK_MAIN();
