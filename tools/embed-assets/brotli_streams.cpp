#include "brotli_streams.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

namespace zolan::embed {

std::optional<std::string> compress_one(std::string_view input) {
    std::unique_ptr<BrotliEncoderState, decltype(&BrotliEncoderDestroyInstance)> encoder(
        BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), &BrotliEncoderDestroyInstance);
    if (!encoder) return std::nullopt;
    // The streaming encoder keeps the window we ask for; the one-shot call may fall back to an
    // uncompressed stream with a smaller one.
    BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
    BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_LGWIN, stream_window_bits);
    BrotliEncoderSetParameter(
        encoder.get(), BROTLI_PARAM_SIZE_HINT,
        static_cast<std::uint32_t>(std::min<std::size_t>(input.size(), 1u << 30)));
    std::size_t in_left = input.size();
    auto* in = reinterpret_cast<const std::uint8_t*>(input.data());
    std::string stream;
    while (!BrotliEncoderIsFinished(encoder.get())) {
        std::size_t out_left = 0;
        if (!BrotliEncoderCompressStream(encoder.get(), BROTLI_OPERATION_FINISH, &in_left, &in,
                                         &out_left, nullptr, nullptr))
            return std::nullopt;
        std::size_t size = 0;
        const std::uint8_t* out = BrotliEncoderTakeOutput(encoder.get(), &size);
        stream.append(reinterpret_cast<const char*>(out), size);
    }
    return stream;
}

std::expected<std::vector<std::string>, std::size_t> compress_all(
    std::span<const std::string_view> inputs) {
    std::vector<std::string> streams(inputs.size());
    std::vector<char> failed(inputs.size(), 0);
    // Largest first, so that no core is left with one big file at the end.
    std::vector<std::size_t> order(inputs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return inputs[a].size() > inputs[b].size();
    });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t n; (n = next.fetch_add(1)) < order.size();) {
            std::size_t i = order[n];
            auto stream = compress_one(inputs[i]);
            if (stream)
                streams[i] = std::move(*stream);
            else
                failed[i] = 1;
        }
    };
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> workers;
    for (unsigned i = 1; i < std::min<std::size_t>(cores, inputs.size()); ++i)
        workers.emplace_back(work);
    work();
    workers.clear();  // joins
    if (auto bad = std::find(failed.begin(), failed.end(), 1); bad != failed.end())
        return std::unexpected(static_cast<std::size_t>(bad - failed.begin()));
    return streams;
}

}  // namespace zolan::embed
