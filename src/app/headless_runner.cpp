/*
 * Runs a scene without a window or sound for a set number of frames and turns the end state into
 * JSON. runHeadless checks the options, prepares the run, builds an engine on a fixed clock with
 * null audio and rendering, and steps it. After each frame traceLine may add the reported objects
 * to the trace; after the last, buildReport reads the engine, the captured log and the scene's
 * marked objects. Both go through forEachReportedObject, so they choose and name objects alike.
 * The report is built while the engine lives and written once it is gone.
 */
#include "app/headless_runner.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <ostream>
#include <system_error>
#include <unistd.h>

#include "cameras/camera_script.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/text.h"
#include "platform/services/advertising.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for one run, removed with the object.
class RunFolder {
public:
    RunFolder() {
        static std::atomic<int> counter{0};
        std::error_code ignored;
        // The process id keeps concurrent runs apart and the counter keeps runs within one process
        // apart, as in dronesim-run-4711-0 and dronesim-run-4711-1. Nothing is created here; only
        // a leftover of the same name is cleared, since process ids come round again.
        m_path = fs::temp_directory_path(ignored) /
                 ("dronesim-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path, ignored);
    }
    ~RunFolder() {
        // With an error_code, remove_all does not throw on file system errors; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

SceneJson vectorJson(Vector3 v) {
    SceneJson out;
    FieldCodec<Vector3>::encode(v, out);
    return out;
}

SceneJson componentsJson(const GameObject& object) {
    SceneJson out = SceneJson::object();
    for (const auto& c : object.components()) {
        // Skipped before a key is chosen, so a component on its way out takes no number from those
        // that stay.
        if (c->isDestroyRequested()) continue;
        const ComponentType& type = c->componentType();
        // Two components of one type on an object keep apart as "Type", "Type#2", ...
        std::string key = type.name;
        // Each try starts again from the plain type name: with "Type" and "Type#2" taken, the
        // third becomes "Type#3", not "Type#2#3".
        for (int n = 2; out.contains(key); ++n) key = type.name + "#" + std::to_string(n);
        SceneJson fields = SceneJson::object();
        fields["enabled"] = c->enabled();
        for (const FieldInfo* f : type.allFields()) f->get(c.get(), fields[f->name]);
        out[key] = std::move(fields);
    }
    return out;
}

// Every object with a body and every one the scene marks, in tree order,
// under its path ("path#2", ... for a second object of one path).
template <class Visit>
void forEachReportedObject(const Scene& scene, const std::vector<Ref<GameObject>>& reported, Visit visit) {
    // Names given out so far. Suffixes count reported objects only, so giving a body to an earlier
    // object of the same path renumbers those after it.
    std::vector<std::string> keys;
    for (GameObject* object : scene.allObjects()) {
        // Walking the scene instead of the marked list gives tree order, and visits an object once
        // even when it is both marked and has a body.
        bool isMarked = std::find(reported.begin(), reported.end(), object) != reported.end();
        if (!isMarked && !object->getComponent<Rigidbody>()) continue;
        std::string key = object->path();
        for (int n = 2; std::find(keys.begin(), keys.end(), key) != keys.end(); ++n)
            key = object->path() + "#" + std::to_string(n);
        keys.push_back(key);
        visit(key, *object);
    }
}

SceneJson objectJson(const GameObject& object) {
    SceneJson out = SceneJson::object();
    out["active"] = object.activeSelf();
    out["active_in_hierarchy"] = object.activeInHierarchy();
    out["position"] = vectorJson(object.transform().position());
    out["euler"] = vectorJson(object.transform().eulerAngles());
    const Rigidbody* body = object.getComponent<Rigidbody>();
    // Without a body both velocities are written as zero vectors, so the keys are the same for
    // every object.
    out["velocity"] = vectorJson(body ? body->velocity() : Vector3{});
    out["angular_velocity"] = vectorJson(body ? body->angularVelocity() : Vector3{});
    out["components"] = componentsJson(object);
    return out;
}

// One line of the trace: the reported objects after frame `frame`.
std::string traceLine(Engine& engine, int frame, const std::vector<Ref<GameObject>>& reported) {
    SceneJson objects = SceneJson::object();
    forEachReportedObject(engine.scene(), reported, [&](const std::string& key, const GameObject& object) {
        const Rigidbody* body = object.getComponent<Rigidbody>();
        objects[key] = {{"position", vectorJson(object.transform().position())},
                        {"velocity", vectorJson(body ? body->velocity() : Vector3{})}};
    });
    SceneJson line = {{"frame", frame}, {"time", floatJson(engine.time().time())}, {"objects", std::move(objects)}};
    // dump() without an indent puts no line breaks in the JSON, which keeps each frame on a single
    // line.
    return line.dump() + "\n";
}

// The view the player sees: the main camera's field of view and, where it
// is the follow camera, its view, first-person uptilt (degrees up) and chase
// distance (metres from the drone, the zoom included).
SceneJson cameraJson(const Scene& scene) {
    SceneJson out = SceneJson::object();
    const Camera* main = Camera::main(scene);
    // The empty object stands for "no main camera"; buildReport tests for it and then leaves the
    // key out.
    if (!main) return out;
    out["object"] = main->gameObject()->path();
    out["field_of_view"] = floatJson(main->fieldOfView);
    if (const CameraScript* follow = main->gameObject()->getComponent<CameraScript>()) {
        out["first_person"] = follow->FPS;
        // The sign is turned round: a rotation of -30 about x is reported as an uptilt of 30.
        out["uptilt"] = floatJson(-follow->rotationInsideDrone.x);
        // The scroll values shift the offset before its length is taken: (0, 1, -2) with scrolls
        // of 2 and -2 gives (0, 3, -4), a distance of 5.
        out["chase_distance"] = floatJson(
            (follow->positionBehindDrone + Vector3{0, follow->yScrollValue, follow->zScrollValue}).length());
    }
    return out;
}

// Must be called while the engine is alive: time, scene, settings and services are read from it at
// that moment. `frames` is the number of frames run, which can be lower than the number asked for.
SceneJson buildReport(Engine& engine, int frames, const LogCapture& capture,
                      const std::vector<Ref<GameObject>>& reported) {
    SceneJson report = SceneJson::object();
    report["frames"] = frames;
    report["time"] = floatJson(engine.time().time());
    report["scene"] = engine.scene().name();
    // Only when it holds: the reports of runs that never pause stay as they were.
    if (engine.isPaused()) report["paused"] = true;

    SceneJson log = SceneJson::array();
    for (const LogEntry& e : capture.entries()) {
        SceneJson line = {{"frame", e.frame}, {"level", std::string(logLevelName(e.level))}, {"text", e.text}};
        if (!e.context.empty()) line["object"] = e.context;
        log.push_back(std::move(line));
    }
    report["log"] = std::move(log);

    SceneJson objects = SceneJson::object();
    forEachReportedObject(engine.scene(), reported, [&](const std::string& key, const GameObject& object) {
        objects[key] = objectJson(object);
    });
    report["objects"] = std::move(objects);
    // Only a scene with a main camera has a view to report.
    if (SceneJson camera = cameraJson(engine.scene()); !camera.empty()) report["camera"] = std::move(camera);

    SceneJson texts = SceneJson::object();
    for (GameObject* object : engine.scene().allObjects())
        for (const Text* label : object->getComponents<Text>()) {
            // Skipped labels take no number, so "#2" marks the second running label of a path,
            // whether it sits on the same object or on another.
            if (!label->isActiveAndEnabled()) continue;
            std::string key = object->path();
            for (int n = 2; texts.contains(key); ++n) key = object->path() + "#" + std::to_string(n);
            texts[key] = label->text;
        }
    report["texts"] = std::move(texts);

    SceneJson settings = SceneJson::object();
    // Whatever is neither float nor int is taken to be a string; std::get throws
    // std::bad_variant_access if a further type is ever stored without its own branch here.
    for (const auto& [key, value] : engine.settings().entries()) {
        if (const float* f = std::get_if<float>(&value))
            settings[key] = floatJson(*f);
        else if (const int* i = std::get_if<int>(&value))
            settings[key] = *i;
        else
            settings[key] = std::get<std::string>(value);
    }
    report["settings"] = std::move(settings);
    const AdvertisingService* ads = engine.service<AdvertisingService>();
    report["ads_requested"] = ads ? ads->requestCount() : 0;
    return report;
}

}  // namespace

int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
    if (options.scene.empty()) {
        err << "dronesim run: --scene needs a scene name or a scene file\n";
        return kExitUsage;
    }
    if (options.frames < 0) {
        err << "dronesim run: --frames must be 0 or more\n";
        return kExitUsage;
    }
    // Written as a negated range so that NaN is refused too: it fails both comparisons, while a
    // test for "too small or too large" would let it pass.
    if (!(options.frameSeconds >= kMinFrameSeconds && options.frameSeconds <= kMaxFrameSeconds)) {
        err << "dronesim run: --dt must be a number of seconds from " << kMinFrameSeconds << " to "
            << kMaxFrameSeconds << "\n";
        return kExitUsage;
    }
    // The option is 64 bits wide, so 4294967296 arrives here intact and is refused instead of
    // turning into 0.
    if (options.seed > kMaxSeed) {
        err << "dronesim run: --seed must be a whole number from 0 to " << kMaxSeed << "\n";
        return kExitUsage;
    }
    if (auto problem = sceneRunUsageProblem(options)) {
        err << "dronesim run: " << *problem << "\n";
        return kExitUsage;
    }
    // Problems found above end in kExitUsage; from here on they end in kExitBadData.
    auto prepared = prepareRun(options);
    if (!prepared) {
        err << "dronesim run: " << prepared.error() << "\n";
        return kExitBadData;
    }
    RunSetUp setUp = std::move(prepared).value();

    // Opened before the engine exists, so a path that cannot be written costs no simulation. An
    // earlier trace at that path is emptied at once, even if the scene then fails to start.
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        trace.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            err << "dronesim run: cannot write the trace to '" << options.tracePath << "'\n";
            return kExitBadData;
        }
    }

    // Declared ahead of the engine and therefore destroyed after it, so the folder outlasts
    // anything still written while the engine shuts down.
    RunFolder runFolder;
    EngineOptions engineOptions;
    engineOptions.clock = std::make_unique<FixedClock>(options.frameSeconds);
    engineOptions.folders = chosenFolders(
        options, UserFolders::at(runFolder.path() / "documents", runFolder.path() / "data", runFolder.path() / "pictures"));
    engineOptions.seed = options.seed;
    engineOptions.workerMode = WorkerMode::Lockstep;
    engineOptions.isHeadless = true;
    engineOptions.logToConsole = options.logToConsole;
    // Before the engine, so what the engine logs while it starts (a damaged
    // settings file) reaches the report too.
    auto capture = std::make_shared<LogCapture>();
    engineOptions.logSinks.push_back(capture);
    int framesRun = 0;
    // Filled inside the block below but written after it; the end of that block destroys the
    // engine the report is read from.
    SceneJson report;
    {
        Engine engine(std::move(engineOptions));
        // The cut on long frames guards real time against stalls; a chosen
        // frame duration is taken as it is.
        if (options.frameSeconds > engine.time().maximumDeltaTime())
            engine.time().setMaximumDeltaTime(std::nextafter(static_cast<float>(options.frameSeconds), 1e9f));

        // Loop order: input first, then physics, then what renders.
        addInput(engine, setUp)->setHandheld(options.handheld);
        engine.addService(std::make_unique<PhysicsWorld>());
        engine.addService(std::make_unique<NullAudio>());
        const NullRenderer* renderer = engine.addService(std::make_unique<NullRenderer>());
        // Scripted pointers and touches reach the widgets, as in the window:
        // the canvases cover the pretended screen, so a script's pixels hit
        // the same widget in both.
        UiSystem* ui = engine.addService(std::make_unique<UiSystem>(engine));
        ui->setScreenSize({static_cast<float>(renderer->screenWidth()), static_cast<float>(renderer->screenHeight())});
        // After the UI, so a demo advert card draws over it and takes the pointer.
        engine.addService(std::make_unique<AdvertisingService>(engine, std::move(setUp.adProvider)));

        // Called with all services in place. By now setUp has given up its adProvider, so
        // startScene must not count on it.
        auto started = startScene(engine, setUp, options.demoPilot);
        if (!started) {
            err << "dronesim run: " << started.error() << "\n";
            return kExitBadData;
        }
        SceneFileCatalog* scenes = started.value();
        // The counter goes up after the trace line, so it is the 0-based frame inside the loop and
        // the number of finished frames after it. If the game quits during the 40th of 100 frames,
        // the trace holds frames 0 to 39 and the report says 40. With 0 frames the report shows
        // the scene just started.
        for (; framesRun < options.frames && !engine.isQuitRequested(); ++framesRun) {
            engine.runFrame();
            if (trace.is_open()) trace << traceLine(engine, framesRun, scenes->reportedObjects());
        }
        report = buildReport(engine, framesRun, *capture, scenes->reportedObjects());
    }
    // A stream keeps its error state, so this one test also catches a write that failed in an
    // earlier frame. Returning here means no report is written beside a broken trace.
    if (trace.is_open() && !trace.flush()) {
        err << "dronesim run: cannot write the trace to '" << options.tracePath << "'\n";
        return kExitBadData;
    }

    const std::string text = report.dump(2) + "\n";
    if (options.reportPath.empty() || options.reportPath == "-") {
        out << text;
        out.flush();
        return kExitSuccess;
    }
    if (Status written = writeTextFileAtomically(options.reportPath, text); !written) {
        err << "dronesim run: cannot write the report: " << written.error() << "\n";
        return kExitBadData;
    }
    return kExitSuccess;
}
