// A benchmark program's main: the benchmarks run with their repetitions interleaved at random, so
// that a busy moment of a shared machine falls on either side alike, and each ratio the program
// names is printed as the median of its per-repetition ratios with their range.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zolan::bench {

// time(numerator) / time(denominator), repetition by repetition; `inverse` prints the other
// way round (a throughput ratio).
struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator;
    bool inverse = false;
};

// Shows the aggregates of the repetitions (a run without repetitions as it is) and keeps every
// repetition's real time by name.
class RepetitionRecorder : public benchmark::ConsoleReporter {
  public:
    RepetitionRecorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void print(const std::vector<Ratio>& ratios) const {
        std::printf("\nratios, median (min-max) over repetitions taken side by side:\n");
        for (const Ratio& ratio : ratios) {
            auto a = times_.find(ratio.numerator);
            auto b = times_.find(ratio.denominator);
            if (a == times_.end() || b == times_.end()) continue;
            std::vector<double> values;
            for (std::size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i)
                values.push_back(ratio.inverse ? b->second[i] / a->second[i]
                                               : a->second[i] / b->second[i]);
            if (values.empty()) continue;
            std::sort(values.begin(), values.end());
            std::printf("  %-58s %.3f (%.3f-%.3f), %zu repetitions\n", ratio.label.c_str(),
                        values[values.size() / 2], values.front(), values.back(), values.size());
        }
    }

  private:
    std::map<std::string, std::vector<double>> times_;
};

// Interleaving and `repetitions` repetitions unless the command line says otherwise.
inline int run_with_ratios(int argc, char** argv, int repetitions,
                           const std::vector<Ratio>& ratios) {
    std::vector<std::string> given(argv, argv + argc);
    auto has = [&](std::string_view flag) {
        return std::any_of(given.begin(), given.end(),
                           [&](const std::string& arg) { return arg.starts_with(flag); });
    };
    if (!has("--benchmark_enable_random_interleaving"))
        given.push_back("--benchmark_enable_random_interleaving=true");
    if (!has("--benchmark_repetitions"))
        given.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    std::vector<char*> args;
    for (auto& arg : given) args.push_back(arg.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RepetitionRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    recorder.print(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zolan::bench
