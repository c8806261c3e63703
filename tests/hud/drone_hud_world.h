#pragma once
#include <string>

#include "hud/drone_hud.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/headless_world.h"

// A head-up display tracking a plain object that a test moves step by step
// (the display's transform-only sampling), on the fixed clock: one frame of
// 0.02 s runs exactly one physics step of 0.02 s. The display wakes, is
// enabled and reset when add() builds it; labels and elements are made
// with label() / element() and wired into the display's fields before the
// first step.
class DroneHudWorld : public HeadlessWorld {
protected:
    static constexpr float kStep = 0.02f;

    DroneHudWorld() {
        rebuildEngine(kStep);
        engine().time().setFixedDeltaTime(kStep);
        DroneHUD::current = nullptr;
    }

    // The tracked object, created at the origin, level, facing +z.
    GameObject* tracked() {
        if (!m_tracked) m_tracked = create("Drone");
        return m_tracked;
    }

    // A display under a parent object of its own ("<name>Layout/<name>"),
    // tracking tracked(); `setup` runs before it wakes.
    template <class Setup>
    DroneHUD* add(const std::string& name, Setup setup) {
        GameObject* layout = create(name + "Layout");
        GameObject* panel = create(name, layout);
        panel->addComponent<RectTransform>();
        GameObject* aircraftObject = tracked();
        return panel->addComponent<DroneHUD>([&](DroneHUD& hud) {
            hud.aircraft = aircraftObject;
            setup(hud);
        });
    }
    DroneHUD* add(const std::string& name = "HUD") {
        return add(name, [](DroneHUD&) {});
    }

    Text* label(const std::string& name) { return element(name)->gameObject()->addComponent<Text>(); }
    RectTransform* element(const std::string& name) { return create(name)->addComponent<RectTransform>(); }

    // One physics step with the tracked object moved to `position` first.
    void stepTo(Vector3 position) {
        tracked()->transform().setPosition(position);
        stepFrames(1);
    }
    // Runs out the warm-up of every display without moving anything.
    void warmUp() { stepFrames(6); }

private:
    GameObject* m_tracked = nullptr;
};
