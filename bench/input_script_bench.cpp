// Loading an input script of N events (ScriptedInput::fromJson), for N from
// 20,000 to 200,000: the time should grow in step with N. Half the events
// are timed and listed in reverse, so the loader has to put them in order,
// the other half come in frame order as a recorder would write them.
//
// BM_InputScriptLoad/N reports events per second in "events_per_second";
// the fitted complexity rows (BigO, RMS) say how the time grows with N.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/input/scripted_input.h"

namespace {

std::string scriptOf(int events) {
    std::string text = R"({"events": [)";
    for (int i = 0; i < events; ++i) {
        if (i > 0) text += ",\n";
        if (i % 2 == 0)
            text += R"({"frame": )" + std::to_string(i) + R"(, "key_down": "I"})";
        else
            text += R"({"time": )" + std::to_string(events - i) + R"(.5, "axis": {"Vertical": 0.5}})";
    }
    return text + "]}";
}

void BM_InputScriptLoad(benchmark::State& state) {
    const std::string text = scriptOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto script = ScriptedInput::fromJson(text, "script.json");
        if (!script) state.SkipWithError(script.error().c_str());
        benchmark::DoNotOptimize(script);
    }
    state.SetComplexityN(state.range(0));
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_InputScriptLoad)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Complexity();
