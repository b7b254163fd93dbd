// Figures for the embedded asset table: lookup per key; find_asset against a bare libbrotli
// decode of the same streams, into buffers made once and into a fresh buffer of the known size
// per stream; the generator against compressing on one thread and against compressing its
// largest file alone, which no number of cores can shorten. Prints the ratios at the end.
// The generator's folder is the embedded one, or $ZOLAN_BENCH_WEB_DIST when set.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brotli_streams.hpp"
#include "embedded_asset_table.hpp"
#include "generated_asset_table.hpp"
#include "ratios.hpp"
#include "web_dist.hpp"

namespace {

namespace fs = std::filesystem;

const zolan::EmbeddedAssetTable table = zolan::generated_asset_table();
const zolan::EmbeddedAssetProvider provider(table);

std::vector<std::string> table_keys() {
    std::vector<std::string> keys;
    for (const auto& entry : table.assets.entries) keys.emplace_back(entry.key);
    return keys;
}

std::vector<std::size_t> unpacked_sizes() {
    std::vector<std::size_t> sizes;
    for (const auto& entry : table.assets.entries) sizes.push_back(entry.value.unpacked_size);
    return sizes;
}

std::int64_t total(const std::vector<std::size_t>& sizes) {
    std::int64_t sum = 0;
    for (auto size : sizes) sum += static_cast<std::int64_t>(size);
    return sum;
}

fs::path web_folder() {
    const char* chosen = std::getenv("ZOLAN_BENCH_WEB_DIST");
    return chosen && *chosen ? fs::path(chosen) : fs::path(ZOLAN_WEB_DIST);
}

void lookup_per_key(benchmark::State& state) {
    const auto keys = table_keys();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.assets.find(keys[next]));
        if (++next == keys.size()) next = 0;
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(lookup_per_key);

void find_asset_all(benchmark::State& state) {
    const auto keys = table_keys();
    const auto bytes = total(unpacked_sizes());
    for (auto _ : state)
        for (const auto& key : keys) benchmark::DoNotOptimize(provider.find_asset(key));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["kept_KiB"] =
        static_cast<double>(zolan::decoder_bytes_kept_by_this_thread()) / 1024.0;
}
BENCHMARK(find_asset_all);

// libbrotli's one-shot decode into buffers of the known size, made once.
void bare_decode_into_reused_buffers(benchmark::State& state) {
    const auto sizes = unpacked_sizes();
    std::vector<std::vector<std::uint8_t>> outputs;
    for (auto size : sizes) outputs.emplace_back(size);
    for (auto _ : state) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto& stream = table.assets.entries[i].value.stream;
            std::size_t size = outputs[i].size();
            BrotliDecoderDecompress(stream.size(), stream.data(), &size, outputs[i].data());
            benchmark::DoNotOptimize(outputs[i].data());
        }
    }
    state.SetBytesProcessed(state.iterations() * total(sizes));
}
BENCHMARK(bare_decode_into_reused_buffers);

// The same decode into a fresh buffer of the known size per stream, as a server that hands each
// response its own bytes must.
void bare_decode_into_fresh_buffers(benchmark::State& state) {
    const auto sizes = unpacked_sizes();
    for (auto _ : state) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto& stream = table.assets.entries[i].value.stream;
            std::vector<std::uint8_t> out(sizes[i]);
            std::size_t size = out.size();
            BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * total(sizes));
}
BENCHMARK(bare_decode_into_fresh_buffers);

void generator_whole_folder(benchmark::State& state) {
    std::string out_pattern = (fs::temp_directory_path() / "zolan-bench-XXXXXX").string();
    const fs::path out = mkdtemp(out_pattern.data());
    const std::string command = std::string(ZOLAN_EMBED_ASSETS) + " '" + web_folder().string() +
                                "' '" + out.string() + "' blob '" + (out / "assets.d").string() +
                                "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the generator failed");
    fs::remove_all(out);
}
BENCHMARK(generator_whole_folder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void compress_on_one_thread(benchmark::State& state) {
    auto dist = zolan::embed::read_web_dist(web_folder());
    if (!dist) {
        state.SkipWithError(dist.error().c_str());
        return;
    }
    for (auto _ : state)
        for (const auto& file : dist->files)
            benchmark::DoNotOptimize(zolan::embed::compress_one(file.bytes));
    state.counters["files"] = static_cast<double>(dist->files.size());
}
BENCHMARK(compress_on_one_thread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The critical path of the generator's compression: its largest file on one core.
void compress_largest_file(benchmark::State& state) {
    auto dist = zolan::embed::read_web_dist(web_folder());
    if (!dist) {
        state.SkipWithError(dist.error().c_str());
        return;
    }
    const auto& largest = *std::max_element(
        dist->files.begin(), dist->files.end(),
        [](const auto& a, const auto& b) { return a.bytes.size() < b.bytes.size(); });
    for (auto _ : state) benchmark::DoNotOptimize(zolan::embed::compress_one(largest.bytes));
    state.counters["bytes"] = static_cast<double>(largest.bytes.size());
}
BENCHMARK(compress_largest_file)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return zolan::bench::run_with_ratios(
        argc, argv, 9,
        {{"find_asset throughput / bare decode, reused buffers", "find_asset_all",
          "bare_decode_into_reused_buffers", true},
         {"find_asset throughput / bare decode, fresh buffers", "find_asset_all",
          "bare_decode_into_fresh_buffers", true},
         {"generator time / its largest file's compression", "generator_whole_folder",
          "compress_largest_file"},
         {"generator time / compressing every file on one thread", "generator_whole_folder",
          "compress_on_one_thread"}});
}
