#include "app/play_runner.h"

#include <cstdint>
#include <filesystem>
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/game_components.h"
#include "app/headless_runner.h"
#include "game/demo_pilot_handover.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/input/scripted_input.h"
#include "platform/audio/openal_audio.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/spark_emitter.h"
#include "platform/render/window.h"
#include "platform/scenes/asset_folder.h"
#include "platform/services/advertising.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/ui/canvas.h"
#include "platform/ui/imgui_ui_backend.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list_hash.h"
#include "platform/ui/ui_system.h"
#include "platform/render/render_list_hash.h"

namespace {

namespace fs = std::filesystem;

bool isScenePath(const std::string& scene) {
    return scene.find('/') != std::string::npos || scene.find('\\') != std::string::npos || scene.ends_with(".json");
}

// The demo scene's motion: turns its object about the world up axis and
// throws a new burst from its spark emitter now and then, so a short run
// always shows sparks in the air.
class DemoMotion : public Component {
public:
    DRONESIM_COMPONENT(DemoMotion)
    float degreesPerSecond = 0;
    float burstSeconds = 0;   // 0 = no bursts

    void update() override {
        if (degreesPerSecond != 0) transform().rotate(Vector3::up(), degreesPerSecond * time().deltaTime(), Space::World);
        if (burstSeconds <= 0) return;
        m_sinceBurst += time().deltaTime();
        if (m_sinceBurst < burstSeconds) return;
        m_sinceBurst = 0;
        if (auto* sparks = gameObject()->getComponent<SparkEmitter>()) sparks->emit(sparks->count);
    }

private:
    float m_sinceBurst = 0;
};

const ComponentType& DemoMotion::type() {
    static const ComponentType t = ComponentType::define<DemoMotion, Component>("DemoMotion");
    return t;
}

std::shared_ptr<Material> surface(Color color, Color emission = Color::black(), float glossiness = 0.3f) {
    auto m = std::make_shared<Material>(ShaderKind::Standard);
    m->setColor(color);
    m->setColor("_EmissionColor", emission);
    m->setFloat("_Glossiness", glossiness);
    return m;
}

GameObject* shape(Scene& scene, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 scale,
                  std::shared_ptr<Material> material, Vector3 euler = {}) {
    GameObject* o = scene.createObject(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    o->transform().setEulerAngles(euler);
    auto* r = o->addComponent<MeshRenderer>([&](MeshRenderer& m) { m.mesh = mesh; });
    r->setSharedMaterial(std::move(material));
    return o;
}

// Ground with a grid, a sun, shapes of every built-in kind, a lit gate, a
// guide line through it and sparks: everything the renderer draws, in one
// view from the main camera.
void buildDemoScene(Scene& scene) {
    scene.createObject("RenderSettings")->addComponent<RenderSettings>();

    GameObject* sun = scene.createObject("Sun");
    sun->transform().setEulerAngles({42, 35, 0});
    sun->addComponent<Light>([](Light& l) {
        l.lightType = LightType::Directional;
        l.color = {1, 0.96f, 0.88f, 1};
        l.intensity = 0.9f;
    });

    auto ground = std::make_shared<Material>(ShaderKind::Grid, "Ground");
    ground->setColor({0.40f, 0.52f, 0.34f, 1});
    shape(scene, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {100, 1, 100}, ground);

    shape(scene, "RedBox", PrimitiveMesh::Box, {-3, 0.5f, 6}, {1, 1, 1}, surface({0.85f, 0.18f, 0.15f, 1}));
    shape(scene, "BlueBox", PrimitiveMesh::Box, {3.5f, 0.75f, 9}, {1.5f, 1.5f, 1.5f}, surface({0.2f, 0.35f, 0.85f, 1}),
          {0, 25, 0});
    shape(scene, "Tower", PrimitiveMesh::Box, {-7, 3, 20}, {1.5f, 6, 1.5f}, surface({0.9f, 0.75f, 0.2f, 1}));
    shape(scene, "Ball", PrimitiveMesh::Sphere, {-1.2f, 0.6f, 3.5f}, {1.2f, 1.2f, 1.2f}, surface({0.95f, 0.95f, 0.95f, 1}, {}, 0.8f));
    shape(scene, "Pillar", PrimitiveMesh::Cylinder, {6, 1.5f, 16}, {1, 1.5f, 1}, surface({0.6f, 0.6f, 0.65f, 1}));
    shape(scene, "Cone", PrimitiveMesh::Cone, {-4.5f, 0.75f, 11}, {1.5f, 1.5f, 1.5f}, surface({0.95f, 0.5f, 0.1f, 1}));
    shape(scene, "Capsule", PrimitiveMesh::Capsule, {1.8f, 1, 6}, {0.8f, 0.5f, 0.8f}, surface({0.55f, 0.25f, 0.75f, 1}));
    shape(scene, "Glass", PrimitiveMesh::Box, {0.8f, 0.4f, 2.6f}, {0.8f, 0.8f, 0.8f}, surface({0.3f, 0.9f, 1.0f, 0.45f}));

    GameObject* drone = shape(scene, "Quadcopter", PrimitiveMesh::Quadcopter, {0.4f, 1.5f, 3}, {1.6f, 1.6f, 1.6f},
                              surface({0.92f, 0.92f, 0.96f, 1}, {}, 0.6f), {-8, 0, 6});
    drone->addComponent<DemoMotion>([](DemoMotion& m) { m.degreesPerSecond = 20; });

    // A race gate: an upright glowing ring with a light inside.
    const Color gateColor{0.1f, 1.0f, 0.3f, 1};
    shape(scene, "Gate", PrimitiveMesh::Torus, {0, 3, 14}, {5, 5, 5}, surface(gateColor * 0.4f, gateColor * 0.8f), {90, 0, 0});
    GameObject* gateLight = scene.createObject("GateLight");
    gateLight->transform().setPosition({0, 3, 13});
    gateLight->addComponent<Light>([&](Light& l) {
        l.color = gateColor;
        l.intensity = 2;
        l.range = 9;
    });

    GameObject* path = scene.createObject("GuideLine");
    auto* line = path->addComponent<LineRenderer>([](LineRenderer& l) {
        l.startWidth = 0.12f;
        l.endWidth = 0.25f;
        l.startColor = {0.2f, 0.9f, 1.0f, 1};
        l.endColor = {1.0f, 0.3f, 0.9f, 1};
    });
    std::vector<Vector3> points;
    for (int i = 0; i < 24; ++i) {
        float t = static_cast<float>(i) / 23.0f;
        Vector3 a{-2, 0.3f, 1}, b{-3, 3.5f, 9}, c{0, 3, 18};
        points.push_back(a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t));
    }
    line->setPositionCount(static_cast<int>(points.size()));
    line->setPositions(points);
    line->material()->setFloat("_FadeNear", 1.5f);

    GameObject* sparks = scene.createObject("Sparks");
    sparks->transform().setPosition({2.6f, 0.05f, 4.5f});
    sparks->transform().setEulerAngles({-90, 0, 0});   // forward = up
    sparks->addComponent<SparkEmitter>([](SparkEmitter& s) {
        s.count = 40;
        s.coneAngle = 50;
        s.speed = 5;
        s.lifetime = 0.7f;
        s.size = 0.04f;
    });
    sparks->addComponent<DemoMotion>([](DemoMotion& m) { m.burstSeconds = 0.35f; });

    GameObject* camera = scene.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 2.6f, -4});
    camera->transform().lookAt({0, 1.6f, 8});
    camera->addComponent<Camera>();

    GameObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<Canvas>([](Canvas& c) { c.referenceResolution = {1280, 720}; });
    GameObject* title = scene.createObject("Title", canvas);
    title->addComponent<RectTransform>([](RectTransform& rt) {
        rt.setAnchorMin({0, 1});
        rt.setAnchorMax({0, 1});
        rt.setPivot({0, 1});
        rt.setAnchoredPosition({24, -20});
        rt.setSizeDelta({900, 40});
    });
    title->addComponent<Text>([](Text& t) {
        t.text = "dronesim demo   F3 debug view   F11 full screen";
        t.fontSize = 24;
        t.color = {1, 1, 1, 0.9f};
    });
}

// The scene list of the asset folder, with `scene` loadable by name. Null
// when the scene cannot be found (the reason is on `err`).
std::unique_ptr<SceneFileCatalog> openCatalog(const fs::path& sceneFolder, const std::string& scene,
                                              std::string& sceneName, std::ostream& err) {
    std::unique_ptr<SceneFileCatalog> catalog;
    if (fileExists(sceneFolder / "index.json")) {
        auto opened = SceneFileCatalog::open(sceneFolder, gameComponentRegistry());
        if (!opened) {
            err << "dronesim play: " << opened.error() << "\n";
            return nullptr;
        }
        catalog = std::move(opened).value();
    } else {
        catalog = std::make_unique<SceneFileCatalog>(sceneFolder, gameComponentRegistry());
    }
    sceneName = scene;
    if (isScenePath(scene)) {
        sceneName = fs::path(scene).stem().string();
        catalog->addScene(sceneName, scene);
    } else if (scene.empty()) {
        if (auto first = catalog->nameAt(0)) sceneName = *first;
    } else if (!catalog->fileOf(scene)) {
        err << "dronesim play: no scene '" << scene << "' in the scene list " << (sceneFolder / "index.json").string()
            << "\n";
        return nullptr;
    }
    return catalog;
}

}  // namespace

int runPlay(const PlayOptions& options) { return runPlay(options, std::cerr); }

int runPlay(const PlayOptions& options, std::ostream& err) {
    if (options.frames < -1) {
        err << "dronesim play: --frames must be -1 (until closed) or more\n";
        return kExitUsage;
    }
    if (!options.screenshotPath.empty() && options.screenshotScale < 1) {
        err << "dronesim play: the screenshot scale must be 1 or more\n";
        return kExitUsage;
    }
    if (options.width < 1 || options.height < 1) {
        err << "dronesim play: the window size must be at least 1 x 1\n";
        return kExitUsage;
    }

    std::unique_ptr<AdProvider> adProvider = makeAdProvider(options.ads);
    if (!adProvider) {
        err << "dronesim play: unknown --ads value '" << options.ads << "' (none or demo)\n";
        return kExitUsage;
    }
    const fs::path assets = findAssetsFolder("");
    std::string sceneName;
    std::unique_ptr<SceneFileCatalog> catalog;
    const bool isDemo = options.scene == "demo";
    if (!isDemo) {
        catalog = openCatalog(assets / "scenes", options.scene, sceneName, err);
        if (!catalog) return kExitBadData;
    }
    // Without a scene list and a scene name there is nothing to load but the demo.
    const bool useDemo = isDemo || sceneName.empty();

    InputSettings inputSettings = defaultInputSettings();
    if (fileExists(assets / "input.json")) {
        auto loaded = loadInputSettings(assets / "input.json");
        if (!loaded) {
            err << "dronesim play: " << loaded.error() << "\n";
            return kExitBadData;
        }
        inputSettings = std::move(loaded).value();
    }
    std::unique_ptr<ScriptedInput> script;
    if (!options.inputScript.empty()) {
        auto loaded = ScriptedInput::fromFile(options.inputScript);
        if (!loaded) {
            err << "dronesim play: " << loaded.error() << "\n";
            return kExitBadData;
        }
        script = std::move(loaded).value();
    }

    EngineOptions engineOptions;
    const bool isHashed = !options.drawHashPath.empty();
    if (isHashed)
        engineOptions.clock = std::make_unique<FixedClock>();
    else
        engineOptions.clock = std::make_unique<RealClock>();
    engineOptions.workerMode = isHashed ? WorkerMode::Lockstep : WorkerMode::Threads;
    engineOptions.isHeadless = false;
    Engine engine(std::move(engineOptions));
    // Made first: OpenAL picks its output once, before any other thread runs.
    std::unique_ptr<AudioSystem> audio = makeAudioSystem(false, engine.log());

    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.isFullscreen = options.isFullscreen;
    auto opened = Window::open(windowOptions, engine.log());
    if (!opened) {
        err << "dronesim play: " << opened.error() << "\n";
        return kExitNoWindow;
    }
    // Loop order: the window pumps events before the input devices read them.
    Window* window = engine.addService(std::move(opened).value());

    // The last frame's screenshot is asked for while that frame is being
    // presented, before the renderer reads it back (this listener was added
    // before the renderer's, so it is told first).
    Renderer* renderer = nullptr;
    std::optional<Status> shot;
    bool isShotAsked = false;
    if (!options.screenshotPath.empty()) {
        window->addPresentListener([&] {
            const bool isLast = engine.isQuitRequested() ||
                                (options.frames >= 0 && engine.time().frameCount() + 1 >= options.frames);
            if (!isLast || isShotAsked || !renderer) return;
            isShotAsked = true;
            Status asked = renderer->saveScreenshot(options.screenshotPath, options.screenshotScale,
                                                    [&](const Status& done) { shot = done; });
            if (!asked) shot = asked;
        });
    }

    Input* input = engine.addService(std::make_unique<Input>(engine.log(), std::move(inputSettings)));
    auto* sdl = input->addDevice(std::make_unique<SdlInput>());
    sdl->setWindow(window->nativeWindow());
    sdl->setWindowSize(window->drawableWidth(), window->drawableHeight());
    window->addEventListener([sdl](const SDL_Event& event) { sdl->handleEvent(event); });
    if (script) input->addDevice(std::move(script));

    engine.addService(std::make_unique<PhysicsWorld>());
    engine.addService(std::move(audio));

    auto made = GlRenderer::create(*window, engine.log());
    if (!made) {
        err << "dronesim play: " << made.error() << "\n";
        return kExitNoWindow;
    }
    renderer = engine.addService(std::move(made).value());
    // After the renderer: the canvases draw over the 3-D view.
    auto ui = makeImGuiUiBackend(*window);
    if (!ui) {
        err << "dronesim play: " << ui.error() << "\n";
        return kExitNoWindow;
    }
    UiSystem* uiSystem = engine.addService(std::make_unique<UiSystem>(engine, std::move(ui).value()));
    std::uint64_t uiHash = 0, renderHash = 0;
    std::string hashes;
    if (isHashed) {
        uiSystem->setDrawListener([&](const UiDrawList& list) { uiHash = hashDrawList(list); });
        renderer->setFrameListener([&](const RenderList& list) { renderHash = hashRenderList(list); });
    }
    // After the UI, so a demo advert card draws over it and takes the pointer.
    engine.addService(std::make_unique<AdvertisingService>(engine, std::move(adProvider)));

    if (useDemo) {
        buildDemoScene(engine.resetScene("demo"));
    } else {
        engine.setSceneCatalog(std::move(catalog));
        if (Status loaded = engine.loadSceneNow(sceneName); !loaded) {
            err << "dronesim play: " << loaded.error() << "\n";
            return kExitBadData;
        }
    }

    if (options.demoPilot) engine.addService(std::make_unique<DemoPilotHandover>());
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !engine.isQuitRequested(); ++frame) {
        engine.runFrame();
        if (isHashed) {
            char line[64];
            std::snprintf(line, sizeof line, "%d %016" PRIx64 " %016" PRIx64 "\n", frame, uiHash, renderHash);
            hashes += line;
        }
    }
    if (isHashed) {
        if (Status written = writeTextFileAtomically(options.drawHashPath, hashes); !written) {
            err << "dronesim play: cannot write the draw hashes: " << written.error() << "\n";
            return kExitBadData;
        }
    }

    if (!options.screenshotPath.empty()) {
        if (!shot) {
            err << "dronesim play: no frame was drawn, so there is no screenshot\n";
            return kExitBadData;
        }
        if (!*shot) {
            err << "dronesim play: " << shot->error() << "\n";
            return kExitBadData;
        }
    }
    return kExitSuccess;
}
