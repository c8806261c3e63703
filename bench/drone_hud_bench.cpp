// The cost of the assisted drone's head-up display, which runs every physics
// step, against the physics step it rides on. The world is a drone body
// flying a climbing, banking circle over the ground (so every reading moves
// and most labels change every step: the dear case) with a display whose
// every block is on and whose every widget, label, slider and fill is wired,
// on a screen canvas as in the game.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bare_engine.h"
#include "hud/arrow_indicator.h"
#include "hud/compass_bar.h"
#include "hud/drone_hud.h"
#include "hud/flash_img.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace {

// Seconds per step, shared by the engine's clock, the time steer() adds and the physicsStep()
// calls made by hand. All three must agree, or the path steered and the path integrated would
// drift apart.
constexpr float kStep = 0.02f;

// One drone over a ground plane, with or without the display, so that both benchmarks fly the same
// path. The engine owns the services. steer() sets the motion and the caller then runs the steps
// by hand; after the constructor no whole engine frame is run, so per-frame work stays out of the
// timings.
struct AssistedWorld {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    Rigidbody* body = nullptr;
    DroneHUD* hud = nullptr;
    GameObject* panel = nullptr;
    // Seconds steered so far, the phase of every curve in steer(). The frame run by the
    // constructor doesn't advance it.
    float time = 0;

    // Without the display, hud and panel stay null; steer() checks hud for that reason, and
    // part(), rect(), gauge() and digits() are of use only once buildDisplay() has set panel.
    explicit AssistedWorld(bool withHud) {
        engine = bench::bareEngine(kStep);
        physics = engine->addService(std::make_unique<PhysicsWorld>());
        engine->addService(std::make_unique<NullRenderer>());
        engine->addService(std::make_unique<UiSystem>(*engine));
        Scene& scene = engine->scene();

        scene.createObject("Ground")->addComponent<PlaneCollider>();
        GameObject* drone = scene.createObject("Drone");
        drone->transform().setPosition({0, 20, 0});
        drone->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 0.15f, 0.5f}; });
        body = drone->addComponent<Rigidbody>([](Rigidbody& r) {
            r.mass = 1;
            // steer() dictates the velocity before each step, so gravity would only pull the body
            // off that course within the step.
            r.useGravity = false;
        });
        // Comes after the body exists, because the display is handed that pointer, and before the
        // first frame, so that its objects wake along with the rest.
        if (withHud) buildDisplay(scene, drone);
        engine->runFrame();   // wakes everything and builds the world
    }

    // Makes a new child of panel with a RectTransform and then the wanted component. Each call
    // creates another object, even when the name has been used before.
    template <class C>
    C* part(const std::string& name) {
        GameObject* o = engine->scene().createObject(name, panel);
        o->addComponent<RectTransform>();
        return o->addComponent<C>();
    }
    RectTransform* rect(const std::string& name) {
        GameObject* o = engine->scene().createObject(name, panel);
        return o->addComponent<RectTransform>();
    }
    // A widget on its own face, which is also the element it moves.
    template <class Widget>
    Widget* gauge(const std::string& name, Ref<RectTransform> Widget::*element) {
        // The face gets the widget, and the widget's own element field is pointed back at that
        // face. Two calls with one name give two separate objects: "Turn" yields two called
        // TurnFace, one with an ArrowIndicator and one with a PointerIndicator, so neither widget
        // moves the other's element.
        RectTransform* face = rect(name + "Face");
        return face->gameObject()->addComponent<Widget>([&](Widget& w) { w.*element = face; });
    }
    RollDigitIndicator* digits(const std::string& name) {
        // The image and the indicator that scrolls it sit on the same object: "Heading" gives
        // HeadingStrip with a RawImage and a RollDigitIndicator.
        auto* strip = part<RawImage>(name + "Strip");
        return strip->gameObject()->addComponent<RollDigitIndicator>([&](RollDigitIndicator& r) { r.rawImg = strip; });
    }

    void buildDisplay(Scene& scene, GameObject* drone) {
        GameObject* canvas = scene.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        // Must be set before the first part() or rect() below, which take it as the parent.
        panel = scene.createObject("MFD", canvas);
        panel->addComponent<RectTransform>();
        auto* tape = part<RawImage>("Tape");
        auto* compass = tape->gameObject()->addComponent<CompassBar>([&](CompassBar& c) { c.rawImg = tape; });
        std::vector<Ref<GameObject>> lights{rect("GearLight")->gameObject()};
        auto* flash = part<UiImage>("GearFlash")->gameObject()->addComponent<FlashImg>();
        // The display sits on the panel itself and its parts are the panel's children. They are
        // created while its fields are being filled in, so the callback adds objects to the scene
        // as it runs.
        hud = panel->addComponent<DroneHUD>([&](DroneHUD& h) {
            h.aircraft = drone;
            h.aircraftRB = body;
            h.horizonRoll = rect("Horizon");
            h.horizonRollTxt = part<Text>("BankTxt");
            h.horizonPitch = rect("Ladder");
            h.horizonPitchTxt = part<Text>("PitchTxt");
            h.compassHSI = rect("Rose");
            h.headingTxt = part<Text>("HeadingTxt");
            h.compassBar = compass;
            h.headingRollDigit = digits("Heading");
            h.turnRateTxt = part<Text>("TurnTxt");
            h.turnRateIndicator = gauge("Turn", &ArrowIndicator::arrow);
            h.turnRatePointer = gauge("Turn", &PointerIndicator::pointer);
            h.altitudeRollDigit = digits("Altitude");
            h.altitudePointer = gauge("Altitude", &PointerIndicator::pointer);
            h.altitudeTxt = part<Text>("AltitudeTxt");
            h.speedNeedle = gauge("Speed", &NeedleIndicator::needle);
            h.speedArrow = gauge("Speed", &ArrowIndicator::arrow);
            h.speedRollDigit = digits("Speed");
            h.speedPointer = gauge("Speed", &PointerIndicator::pointer);
            h.speedTxt = part<Text>("SpeedTxt");
            h.absSpeedTxt = part<Text>("AbsSpeedTxt");
            h.vvNeedle = gauge("VV", &NeedleIndicator::needle);
            h.vvArrow = gauge("VV", &ArrowIndicator::arrow);
            h.vvRollDigit = digits("VV");
            h.verticalSpeedTxt = part<Text>("VVTxt");
            h.hvNeedle = gauge("HV", &NeedleIndicator::needle);
            h.hvArrow = gauge("HV", &ArrowIndicator::arrow);
            h.horizontalSpeedTxt = part<Text>("HVTxt");
            h.gForceTxt = part<Text>("GTxt");
            h.maxGForceTxt = part<Text>("GMaxTxt");
            h.minGForceTxt = part<Text>("GMinTxt");
            h.alphaNeedle = gauge("Alpha", &NeedleIndicator::needle);
            h.alphaArrow = gauge("Alpha", &ArrowIndicator::arrow);
            h.alphaTxt = part<Text>("AlphaTxt");
            h.betaNeedle = gauge("Beta", &NeedleIndicator::needle);
            h.betaArrow = gauge("Beta", &ArrowIndicator::arrow);
            h.betaTxt = part<Text>("BetaTxt");
            h.glidePath = rect("GlidePath");
            h.enginePointer = gauge("Engine", &PointerIndicator::pointer);
            h.engineRollDigit = digits("Engine");
            h.engineSliderUI = part<Slider>("EngineBar");
            h.engineFillUI = part<UiImage>("EngineFill");
            h.engineTxt = part<Text>("EngineTxt");
            h.fuelPointer = gauge("Fuel", &PointerIndicator::pointer);
            h.fuelRollDigit = digits("Fuel");
            h.fuelSliderUI = part<Slider>("FuelBar");
            h.fuelFillUI = part<UiImage>("FuelFill");
            h.fuelTxt = part<Text>("FuelTxt");
            h.fuelFlowFillUI = part<UiImage>("FlowFill");
            h.fuelFlowTxt = part<Text>("FlowTxt");
            // Temperature, flaps and gear are switched on explicitly; the blocks above are wired
            // without touching any switch and so rely on DroneHUD's defaults.
            h.useTemperature = true;
            h.autoTemperature = true;
            h.temperatureRollDigit = digits("Temperature");
            h.temperaturePointer = gauge("Temperature", &PointerIndicator::pointer);
            h.temperatureSliderUI = part<Slider>("TemperatureBar");
            h.temperatureFillUI = part<UiImage>("TemperatureFill");
            h.temperatureTxt = part<Text>("TemperatureTxt");
            h.useFlaps = true;
            h.flapsSliderUI = part<Slider>("FlapsBar");
            h.flapsFillUI = part<UiImage>("FlapsFill");
            h.flapsTxt = part<Text>("FlapsTxt");
            h.useGear = true;
            h.gearLights = lights;
            h.gearFlashLights = {flash};
            h.gearTxt = part<Text>("GearTxt");
            h.fuelMaxTime = 1e6f;   // the battery lasts the whole benchmark
            h.fuelMinTime = 1e6f;
        });
    }

    // A banking circle of 8 m/s that climbs and sinks, turning at 0.4 rad/s.
    void steer() {
        // Only velocities are set, never the position, so the physics step that follows is what
        // moves the drone. Call this once before each step.
        time += kStep;
        const float heading = 0.4f * time;
        // The horizontal speed stays 8 m/s at any heading, which at 0.4 rad/s makes a circle of 8
        // / 0.4 = 20 m radius, closed in about 15.7 s or 785 steps. The climb rate swings between
        // -2 and 2 m/s; its integral runs from 0 to 2 * 2 / 0.3 = 13.3 m, so the drone stays
        // between about 20 and 33 m and clear of the ground.
        body->setVelocity({8 * std::sin(heading), 2 * std::sin(0.3f * time), 8 * std::cos(heading)});
        // The yaw rate matches the 0.4 rad/s of the heading above, so the nose turns with the
        // path, while the small pitch and roll rates keep the attitude changing.
        body->setAngularVelocity({0.1f * std::sin(time), 0.4f, 0.2f * std::cos(0.5f * time)});
        // Sweeps the target between 0.1 and 0.9, so the engine readings keep moving without
        // reaching either end.
        if (hud) hud->engineTarget = 0.5f + 0.4f * std::sin(0.2f * time);
    }
};

// The baseline. steer() is timed here as well as in the benchmark with the display, so the
// difference between the two results is the display's step.
void BM_AssistedPhysicsStep(benchmark::State& state) {
    AssistedWorld world(false);
    for (auto _ : state) {
        world.steer();
        world.physics->physicsStep(*world.engine, kStep);
    }
    benchmark::DoNotOptimize(world.body->velocity());
}
// Each of the nine repetitions calls the function again and so builds a fresh world; only the
// aggregates, such as mean and median, are printed.
BENCHMARK(BM_AssistedPhysicsStep)->Repetitions(9)->ReportAggregatesOnly(true);

// The same step with the display's own step before it, as the loop runs
// them (components' fixed handlers, then the physics).
void BM_AssistedPhysicsStepWithHud(benchmark::State& state) {
    AssistedWorld world(true);
    // Ten untimed steps, 0.2 s of flight.
    for (int i = 0; i < 10; ++i) {   // past the warm-up
        world.steer();
        world.hud->fixedUpdate();
        world.physics->physicsStep(*world.engine, kStep);
    }
    for (auto _ : state) {
        world.steer();
        // Called by hand because no engine frame runs here to call it. It comes after steer() and
        // before the physics, so the body already has this step's velocity but still its old
        // position.
        world.hud->fixedUpdate();
        world.physics->physicsStep(*world.engine, kStep);
    }
    benchmark::DoNotOptimize(world.hud->heading);
}
BENCHMARK(BM_AssistedPhysicsStepWithHud)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
