#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "flight/drone_movement.h"
#include "flight/flight_components.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_loader.h"
#include "platform/ui/rect_transform.h"
#include "support/headless_world.h"
#include "support/scene_text.h"
#include "telemetry/telemetry_components.h"

// Builds a scene from a text, as scene files are loaded: the way to reach
// the panels' private scene fields.
class TelemetrySceneText : public SceneText {
public:
    explicit TelemetrySceneText(std::string text)
        : SceneText(std::move(text), {registerPlatformComponents, registerFlightComponents,
                                      registerTelemetryComponents}) {}
};

// A headless world with scripted keys and a quadcopter that holds still: its
// DroneMovement is switched off, so the state a test writes into it stays
// until the panels have read it.
class TelemetryWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        Input* input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
    }

    DroneMovement* makeStillDrone() {
        GameObject* o = create("Drone");
        return o->addComponent<DroneMovement>([](DroneMovement& d) { d.setEnabled(false); });
    }
    // The drone of a loaded scene (an object "Drone").
    DroneMovement* sceneDrone() { return scene().find("Drone")->getComponent<DroneMovement>(); }

    // A UI element of the given size (the point anchors make it its rectangle).
    GameObject* element(const std::string& name, Vector2 size = {100, 100}) {
        GameObject* o = create(name);
        o->addComponent<RectTransform>([&](RectTransform& r) { r.setSizeDelta(size); });
        return o;
    }

    Status loadScene(const std::string& text) {
        engine().setSceneCatalog(std::make_unique<TelemetrySceneText>(text));
        return engine().loadSceneNow("telemetry");
    }

    // Goes down in the next frame stepped, up in the one after.
    void tap(KeyCode key) {
        const std::int64_t frame = engine().time().frameCount();
        script->press(key, frame);
        script->release(key, frame + 1);
    }

    ScriptedInput* script = nullptr;
};
