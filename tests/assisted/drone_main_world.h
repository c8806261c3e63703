#pragma once
#include <memory>
#include <string>

#include "assisted/drone_main_script.h"
#include "hud/drone_hud.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scene/display_msg.h"
#include "support/headless_world.h"

// A headless world for the assisted drone: physics, scripted input (with
// connected controllers when asked) and a message panel, on the fixed clock;
// the fixed step is 0.02 s, so frames of 0.02 s run one step each.
//
// The drone is a 1 kg flat box that gravity does not pull (useGravity off),
// so the change of its velocity over a step is the drone's own force: lift
// in weights = Δv.y / (g × step). Turbulence is off unless a test turns it on.
class DroneMainWorld : public HeadlessWorld {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr float kG = 9.81f;

    DroneMainWorld() { build(kStep); }

    // `controllers`: the connected controllers' names as a JSON list
    // ("[\"Pad\"]"); none when empty.
    void build(double frameSeconds, const std::string& controllers = "") {
        rebuildEngine(frameSeconds);
        engine().time().setFixedDeltaTime(kStep);
        DroneMainScript::current = nullptr;
        DroneHUD::current = nullptr;
        physics = engine().addService(std::make_unique<PhysicsWorld>());
        input = engine().addService(std::make_unique<Input>(engine().log()));
        if (!controllers.empty()) {
            auto made = ScriptedInput::fromJson(R"({"events": [], "controllers": )" + controllers + "}", "test");
            script = input->addDevice(std::move(made.value()));
        } else {
            script = input->addDevice(std::make_unique<ScriptedInput>());
        }
        label = create("Console")->addComponent<Text>();
        create("Messages")->addComponent<DisplayMsg>([&](DisplayMsg& d) { d.msgTxt = label; });
    }

    // The drone on an object "Drone" under a parent "<name>Rig"; `tune` runs
    // before it wakes.
    template <class Tune>
    DroneMainScript* makeDrone(Tune tune, Vector3 position = {0, 10, 0}, Vector3 euler = {0, 0, 0},
                               const std::string& name = "Drone") {
        GameObject* rig = create(name + "Rig");
        GameObject* o = create(name, rig);
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        o->addComponent<BoxCollider>([](BoxCollider& c) { c.size = {0.5f, 0.1f, 0.5f}; });
        body = o->addComponent<Rigidbody>([](Rigidbody& b) {
            b.mass = 1;
            b.useGravity = false;
        });
        drone = o->addComponent<DroneMainScript>([&](DroneMainScript& d) {
            d.useTurbulence = false;
            tune(d);
        });
        return drone;
    }
    DroneMainScript* makeDrone() {
        return makeDrone([](DroneMainScript&) {});
    }

    // A display that the drone feeds; `setup` runs before it wakes.
    template <class Setup>
    DroneHUD* makeDisplay(Setup setup) {
        GameObject* panel = create("HUD");
        panel->addComponent<RectTransform>();
        return panel->addComponent<DroneHUD>(setup);
    }

    // A static box whose top face is at `top`.
    GameObject* makeFloor(float top, const std::string& name = "Floor") {
        GameObject* floor = create(name);
        floor->transform().setPosition({0, top - 0.5f, 0});
        floor->addComponent<BoxCollider>([](BoxCollider& c) { c.size = {20, 1, 20}; });
        return floor;
    }

    std::int64_t frame() { return engine().time().frameCount(); }
    void hold(KeyCode key) { script->press(key, frame()); }
    void releaseKey(KeyCode key) { script->release(key, frame()); }
    // Down for this frame only.
    void tap(KeyCode key) {
        script->press(key, frame());
        script->release(key, frame() + 1);
    }
    void setAxis(const std::string& name, float value) { script->setAxis(name, value, frame()); }
    const std::string& shown() const { return label->text; }

    PhysicsWorld* physics = nullptr;
    Input* input = nullptr;
    ScriptedInput* script = nullptr;
    Text* label = nullptr;
    Rigidbody* body = nullptr;
    DroneMainScript* drone = nullptr;
};
