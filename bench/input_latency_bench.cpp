// Input latency in the real window (run it under a display; scripts/bench
// uses Xvfb with Mesa's software OpenGL): the game's own services and loop
// as `dronesim play` builds them (window, SDL input, physics, GL renderer,
// ImGui canvases; real clock, threaded workers, the game's vertical sync),
// the benchmark scene, and a key pressed from another thread again and again.
//
// One sample: the key-down event goes into SDL's queue (SDL_PushEvent, the
// time taken just before); the window pumps it into the input devices; the
// first fixed step that sees the key held marks its frame; that frame's
// buffer swap ends the sample (the time taken by a service after the
// window's, whose end-of-frame handler runs once the swap has returned). The
// key goes up, and the next press waits 15 to 45 ms more, so presses fall at
// every phase of the frame and of the fixed step.
//
// Counters: mean_ms, median_ms, p95_ms, max_ms over `samples`, and
// mean_frames: each sample's latency in frames of the loop, that is divided
// by the duration of the frame that ended it (swap to swap). Under the
// software rasteriser the milliseconds mostly measure the rasteriser; the
// frames say how many of the loop's frames an input waits, whatever a frame
// costs: a press just after a frame's input poll waits out that frame and
// the next one, so about 1.5 on average when each frame has a fixed step.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "platform/audio/audio_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/imgui_ui_backend.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 150;
constexpr KeyCode kProbeKey = KeyCode::K;
constexpr SDL_Scancode kProbeScancode = SDL_SCANCODE_K;

// What the pressing thread and the loop share; guarded by `mutex`.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Clock::time_point> pressedAt;   // a press no fixed step has seen yet
    bool isSeenThisFrame = false;
    bool isSampleDone = true;
    std::vector<double> latenciesMs;
    std::vector<double> latenciesFrames;
};

// Marks the frame whose fixed step first reads the key held.
class LatencyProbe : public Component {
public:
    DRONESIM_COMPONENT(LatencyProbe)
    Exchange* exchange = nullptr;

    void fixedUpdate() override {
        const Input* input = engine().service<Input>();
        if (!input || !input->getKey(kProbeKey)) return;
        std::lock_guard lock(exchange->mutex);
        if (exchange->pressedAt && !exchange->isSampleDone && !exchange->isSeenThisFrame)
            exchange->isSeenThisFrame = true;
    }
};

const ComponentType& LatencyProbe::type() {
    static const ComponentType t = ComponentType::define<LatencyProbe, Component>("LatencyProbe");
    return t;
}

// Last in the loop: its end-of-frame handler runs after the window's swap.
class SwapMark : public EngineService {
public:
    explicit SwapMark(Exchange& exchange) : m_exchange(exchange) {}
    void endFrame(Engine&) override {
        const auto now = Clock::now();
        const std::optional<Clock::time_point> previous = m_lastSwap;
        m_lastSwap = now;
        std::lock_guard lock(m_exchange.mutex);
        if (!m_exchange.isSeenThisFrame) return;
        const double ms = std::chrono::duration<double, std::milli>(now - *m_exchange.pressedAt).count();
        m_exchange.latenciesMs.push_back(ms);
        if (previous && now > *previous)
            m_exchange.latenciesFrames.push_back(ms / std::chrono::duration<double, std::milli>(now - *previous).count());
        m_exchange.isSeenThisFrame = false;
        m_exchange.pressedAt.reset();
        m_exchange.isSampleDone = true;
        m_exchange.changed.notify_all();
    }

private:
    Exchange& m_exchange;
    std::optional<Clock::time_point> m_lastSwap;
};

void pushKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = kProbeScancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(kProbeScancode);
    SDL_PushEvent(&event);
}

void presser(Exchange& exchange, std::atomic<bool>& isStopping) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> gapMs(15, 45);
    for (int i = 0; i < kSamples && !isStopping; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
        {
            std::lock_guard lock(exchange.mutex);
            exchange.isSampleDone = false;
            exchange.pressedAt = Clock::now();
        }
        pushKey(SDL_KEYDOWN);
        std::unique_lock lock(exchange.mutex);
        exchange.changed.wait_for(lock, std::chrono::seconds(2), [&] { return exchange.isSampleDone; });
        exchange.isSampleDone = true;
        exchange.pressedAt.reset();
        lock.unlock();
        pushKey(SDL_KEYUP);
    }
    isStopping = true;
}

void BM_InputLatency(benchmark::State& state) {
    for (auto _ : state) {
        Exchange exchange;
        EngineOptions engineOptions;
        engineOptions.clock = std::make_unique<RealClock>();
        engineOptions.workerMode = WorkerMode::Threads;
        engineOptions.isHeadless = false;
        engineOptions.logToConsole = false;
        const auto folder = std::filesystem::temp_directory_path() / "dronesim-bench";
        engineOptions.folders = UserFolders::at(folder / "documents", folder / "data");
        Engine engine(std::move(engineOptions));

        auto opened = Window::open(WindowOptions{}, engine.log());
        if (!opened) {
            state.SkipWithError(opened.error().c_str());
            return;
        }
        Window* window = engine.addService(std::move(opened).value());
        const std::filesystem::path assets = findAssetsFolder("");
        auto settings = loadInputSettings(assets / "input.json");
        if (!settings) bench::giveUp(settings.error());
        Input* input = engine.addService(std::make_unique<Input>(engine.log(), std::move(settings).value()));
        auto* sdl = input->addDevice(std::make_unique<SdlInput>());
        sdl->setWindow(window->nativeWindow());
        sdl->setWindowSize(window->drawableWidth(), window->drawableHeight());
        window->addEventListener([sdl](const SDL_Event& event) { sdl->handleEvent(event); });
        engine.addService(std::make_unique<PhysicsWorld>());
        engine.addService(std::make_unique<NullAudio>());
        auto renderer = GlRenderer::create(*window, engine.log());
        if (!renderer) bench::giveUp(renderer.error());
        engine.addService(std::move(renderer).value());
        auto ui = makeImGuiUiBackend(*window);
        if (!ui) bench::giveUp(ui.error());
        engine.addService(std::make_unique<UiSystem>(engine, std::move(ui).value()));
        engine.addService(std::make_unique<SwapMark>(exchange));

        auto catalog = SceneFileCatalog::open(assets / "scenes", gameComponentRegistry());
        if (!catalog) bench::giveUp(catalog.error());
        const std::string sceneName = bench::GameWorld::pickScene(*catalog.value());
        engine.setSceneCatalog(std::move(catalog).value());
        if (Status loaded = engine.loadSceneNow(sceneName); !loaded) bench::giveUp(loaded.error());
        engine.scene().createObject("LatencyProbe")->addComponent<LatencyProbe>(
            [&](LatencyProbe& p) { p.exchange = &exchange; });
        engine.runFrames(30);   // start-up frames are not what a player presses into

        std::atomic<bool> isStopping{false};
        std::thread pressing(presser, std::ref(exchange), std::ref(isStopping));
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!isStopping && !engine.isQuitRequested() && Clock::now() < deadline) engine.runFrame();
        isStopping = true;
        pressing.join();

        std::vector<double> ms = exchange.latenciesMs;
        if (ms.empty()) {
            state.SkipWithError("no press reached a fixed step");
            return;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["samples"] = static_cast<double>(ms.size());
        state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
        state.counters["max_ms"] = ms.back();
        state.counters["frames"] = static_cast<double>(engine.time().frameCount());
        const std::vector<double>& frames = exchange.latenciesFrames;
        if (!frames.empty())
            state.counters["mean_frames"] =
                std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
        state.SetLabel(sceneName);
    }
}
BENCHMARK(BM_InputLatency)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
