// What "print_raw" to a network printer costs beyond the socket itself: the byte array read
// from the page's JSON arguments, and the whole command against the socket layer alone with the
// same bytes. One 80 mm receipt of 1200 raster rows is 576 / 8 x 1200 = 86,400 bytes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "dispatch_command.hpp"
#include "framework/command_args.hpp"
#include "platform/tcp.hpp"
#include "print_raw.hpp"

namespace {

constexpr std::size_t receipt_bytes = 576 / 8 * 1200;

// Accepts connection after connection and drains each one, like a printer with room to spare.
class DrainingPrinter {
  public:
    DrainingPrinter() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(fd_, 64);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            std::vector<char> chunk(1 << 16);
            while (!stopping_) {
                pollfd entry{.fd = fd_, .events = POLLIN, .revents = 0};
                if (::poll(&entry, 1, 100) <= 0) continue;
                int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0) continue;
                while (::read(connection, chunk.data(), chunk.size()) > 0) {
                }
                ::close(connection);
            }
        });
    }
    ~DrainingPrinter() {
        stopping_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }

  private:
    int fd_;
    std::uint16_t port_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

nlohmann::json receipt_json() {
    nlohmann::json data = nlohmann::json::array();
    for (std::size_t i = 0; i < receipt_bytes; ++i) data.push_back((i * 31) & 0xFF);
    return data;
}

void BM_ReadByteArrayArgument(benchmark::State& state) {
    framework::Invoke invoke{.command = "print_raw",
                             .body = nlohmann::json{{"data", receipt_json()}}};
    for (auto _ : state) {
        auto bytes = framework::read_command_arg<std::vector<std::uint8_t>>(invoke, "data");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * receipt_bytes));
}
BENCHMARK(BM_ReadByteArrayArgument);

void BM_PrintRawCommand(benchmark::State& state) {
    DrainingPrinter printer;
    nlohmann::json args{{"kind", "network"},
                        {"address", "127.0.0.1:" + std::to_string(printer.port())},
                        {"data", receipt_json()}};
    for (auto _ : state) {
        // The page's arguments arrive parsed; copying them here is not the command's cost.
        state.PauseTiming();
        framework::Invoke invoke{.command = "print_raw", .body = args};
        state.ResumeTiming();
        bool ok = false;
        invoke.responder =
            framework::Responder([&ok](framework::InvokeReply reply) { ok = reply.has_value(); });
        zolan::dispatch_command(std::move(invoke));
        if (!ok) state.SkipWithError("print_raw failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * receipt_bytes));
}
BENCHMARK(BM_PrintRawCommand)->UseRealTime();

// The same bytes through the socket layer alone: what the command adds is its argument reading.
void BM_SocketLayerAlone(benchmark::State& state) {
    DrainingPrinter printer;
    std::vector<std::uint8_t> bytes(receipt_bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    auto address = platform::parse_socket_address("127.0.0.1:" + std::to_string(printer.port()));
    for (auto _ : state) {
        auto sent = platform::send_all_to(*address, bytes,
                                          {.connect_timeout = zolan::printer_connect_timeout,
                                           .progress_bound = zolan::printer_progress_bound,
                                           .send_cap = zolan::printer_send_cap});
        if (!sent) state.SkipWithError("send failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * receipt_bytes));
}
BENCHMARK(BM_SocketLayerAlone)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
