// Flight records of one hour (216,000 lines, one per frame at 60 frames a
// second) of a plausible flight: every field changes every line, so no
// formatter gets by on a repeated value.
//
// BM_RecordWriteHour: the lines as the recorder keeps them (appendRecordLine
// into one buffer). BM_RecordParseHour: the lines back (parseRecordLines).
// BM_RecordReadFileHour: the whole file as the game reads it
// (readFlightRecordFile: file, decoding, line split and parse). Each reports
// lines per second in the counter "lines_per_second".
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "recorder/flight_record_format.h"

namespace {

constexpr int kHourLines = 216'000;

std::vector<DataReadingStructure> flightOfAnHour() {
    std::vector<DataReadingStructure> samples;
    samples.reserve(kHourLines);
    for (int i = 0; i < kHourLines; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        const Vector3 position{40 * std::sin(t * 0.11f), 6 + 4 * std::sin(t * 0.7f), 40 * std::cos(t * 0.13f)};
        const Vector3 rotation{std::fmod(360 + 12 * std::sin(t), 360.0f), std::fmod(t * 23.0f, 360.0f),
                               std::fmod(360 + 8 * std::cos(t * 1.3f), 360.0f)};
        const Vector3 velocity{4.4f * std::cos(t * 0.11f), 2.8f * std::cos(t * 0.7f), -5.2f * std::sin(t * 0.13f)};
        const Vector3 spin{0.2f * std::sin(t * 2), 0.4f * std::cos(t * 0.5f), -0.1f * std::sin(t * 3)};
        samples.emplace_back(0.3f * std::sin(t), 0.25f * std::cos(t * 1.7f), 0.1f * std::sin(t * 0.3f),
                             0.5f + 0.2f * std::sin(t * 0.9f), position, rotation, velocity, spin, 0.4f, 0.6f,
                             i % 2 ? "True" : "False");
    }
    return samples;
}

std::vector<std::string> linesOf(const std::vector<DataReadingStructure>& samples) {
    std::vector<std::string> lines;
    lines.reserve(samples.size());
    for (const auto& s : samples) lines.push_back(formatRecordLine(s));
    return lines;
}

void reportLines(benchmark::State& state) {
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kHourLines, benchmark::Counter::kIsRate);
}

void BM_RecordWriteHour(benchmark::State& state) {
    const auto samples = flightOfAnHour();
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (const auto& s : samples) appendRecordLine(text, s);
        benchmark::DoNotOptimize(text.data());
    }
    reportLines(state);
}
BENCHMARK(BM_RecordWriteHour)->Repetitions(7)->Unit(benchmark::kMillisecond);

void BM_RecordParseHour(benchmark::State& state) {
    const auto lines = linesOf(flightOfAnHour());
    for (auto _ : state) {
        auto parsed = parseRecordLines(lines);
        if (!parsed) state.SkipWithError(parsed.error().c_str());
        benchmark::DoNotOptimize(parsed);
    }
    reportLines(state);
}
BENCHMARK(BM_RecordParseHour)->Repetitions(7)->Unit(benchmark::kMillisecond);

void BM_RecordReadFileHour(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "dronesim-bench-hour.txt";
    {
        std::string text;
        for (const auto& s : flightOfAnHour()) appendRecordLine(text, s);
        std::ofstream(path, std::ios::binary) << text;
    }
    for (auto _ : state) {
        auto read = readFlightRecordFile(path);
        if (!read) state.SkipWithError(read.error().c_str());
        benchmark::DoNotOptimize(read);
    }
    std::filesystem::remove(path);
    reportLines(state);
}
BENCHMARK(BM_RecordReadFileHour)->Repetitions(7)->Unit(benchmark::kMillisecond);

}  // namespace
