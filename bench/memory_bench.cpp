// Peak resident size of an hour of flight (216,000 frames at 60 a second)
// with the recorder on, headless, lockstep, as fast as it runs: the benchmark
// scene, plus a recorder and its capture component on the drone when the
// scene brings none. A program of its own, because the peak is the process's.
//
// Counters (MB): peak_mb at the end; first_minute_mb the peak after the
// first game minute; growth_mb the rise since then; record_mb the heap the
// kept record lines hold (their strings and the vector), which is all the
// growth may be; growth_beyond_record_mb what remains.
#include <sys/resource.h>

#include <string>

#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "platform/physics/rigidbody.h"
#include "recorder/flight_recorder.h"
#include "recorder/flight_recorder_playback.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kHourFrames = 60 * kFramesPerMinute;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kB on Linux
}

// Heap held by the lines: each string's buffer when it is not stored inline,
// plus the vector's slots.
double recordMegabytes(const FlightRecorder& recorder) {
    double bytes = static_cast<double>(recorder.inputData.capacity() * sizeof(std::string));
    for (const std::string& line : recorder.inputData)
        if (line.capacity() > 15) bytes += static_cast<double>(line.capacity() + 1);
    return bytes / (1024.0 * 1024.0);
}

FlightRecorder* recorderFor(bench::GameWorld& world) {
    if (FlightRecorder* present = FlightRecorder::Instance.get()) return present;
    Rigidbody* drone = world.playerBody();
    if (!drone) bench::giveUp("the benchmark scene has no Rigidbody to record");
    FlightRecorderPlayback* capture = drone->gameObject()->getComponent<FlightRecorderPlayback>();
    if (!capture) capture = drone->gameObject()->addComponent<FlightRecorderPlayback>();
    return world.engine->scene().createObject("Recorder")->addComponent<FlightRecorder>(
        [&](FlightRecorder& r) { r.PlaybackScript = capture; });
}

void BM_HourOfRecordedFlight(benchmark::State& state) {
    for (auto _ : state) {
        bench::GameWorld world;
        world.engine->runFrame();
        FlightRecorder* recorder = recorderFor(world);
        world.engine->runFrame();   // the recorder wakes
        recorder->StartRecording();
        world.engine->runFrames(kFramesPerMinute);
        const double firstMinute = peakResidentMegabytes();
        const double firstMinuteRecord = recordMegabytes(*recorder);
        world.engine->runFrames(kHourFrames - kFramesPerMinute);
        const double peak = peakResidentMegabytes();
        const double record = recordMegabytes(*recorder);
        state.counters["peak_mb"] = peak;
        state.counters["first_minute_mb"] = firstMinute;
        state.counters["growth_mb"] = peak - firstMinute;
        state.counters["record_mb"] = record;
        state.counters["growth_beyond_record_mb"] = (peak - firstMinute) - (record - firstMinuteRecord);
        state.counters["lines"] = static_cast<double>(recorder->inputData.size());
        state.SetLabel(world.sceneName + world.pilotLabel());
    }
}
BENCHMARK(BM_HourOfRecordedFlight)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
