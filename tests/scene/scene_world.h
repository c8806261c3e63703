#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/headless_world.h"

// Notes what reaches it (enable, disable, "Trigger", "Receive" with its
// argument) as "<object> <event>" lines in the journal a test points it at,
// so a test can assert on the order in which an action record works.
class Probe : public Component {
public:
    DRONESIM_COMPONENT(Probe)

    static inline std::vector<std::string>* journal = nullptr;

    void Trigger() { note("Trigger"); }
    void Receive(const std::string& argument) { note("Receive(" + argument + ")"); }
    void onEnable() override { note("enabled"); }
    void onDisable() override { note("disabled"); }

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(name() + " " + what);
    }
};

inline const ComponentType& Probe::type() {
    static const ComponentType t = ComponentType::define<Probe, Component>("Probe")
                                       .method("Trigger", &Probe::Trigger)
                                       .method("Receive", &Probe::Receive);
    return t;
}

// A scene list whose scenes are empty: tests see which loads were asked for.
class ListCatalog : public SceneCatalog {
public:
    explicit ListCatalog(std::vector<std::string> names, std::vector<std::string>* built)
        : m_names(std::move(names)), m_built(built) {}
    std::optional<std::string> nameAt(int index) const override {
        if (index < 0 || static_cast<std::size_t>(index) >= m_names.size()) return std::nullopt;
        return m_names[static_cast<std::size_t>(index)];
    }
    Status build(Engine&, Scene&, const std::string& name) override {
        m_built->push_back(name);
        return Status::success();
    }

private:
    std::vector<std::string> m_names;
    std::vector<std::string>* m_built;
};

// A headless world with keys (scripted in code), touches (scripted as JSON),
// null audio and a journal for probes.
class SceneWorld : public HeadlessWorld {
protected:
    SceneWorld() { addServices(); }
    ~SceneWorld() override { Probe::journal = nullptr; }

    // After rebuildEngine: the services again.
    void addServices() {
        input = engine().addService(std::make_unique<Input>(engine().log()));
        keys = input->addDevice(std::make_unique<ScriptedInput>());
        audio = engine().addService(std::make_unique<NullAudio>());
        Probe::journal = &journal;
    }

    // The index of the frame the next stepFrames runs first.
    std::int64_t nextFrame() { return engine().time().frameCount(); }
    // Held during the next frame only (it goes down in that frame). A tap
    // right after another one continues the hold: leave a frame between.
    void tap(KeyCode key) {
        keys->press(key, nextFrame());
        keys->release(key, nextFrame());
    }
    // Held from the next frame on.
    void hold(KeyCode key) { keys->press(key, nextFrame()); }

    // Adds a script of touch events (JSON events list) as a second device.
    void addTouches(const std::string& eventsJson) {
        auto script = ScriptedInput::fromJson("{\"events\": " + eventsJson + "}", "touches.json");
        ASSERT_TRUE(script) << script.error();
        input->addDevice(std::move(script).value());
    }

    // Clip names of the sounds started so far, in order.
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> out;
        for (const NullAudio::Started& s : audio->started()) out.emplace_back(s.clipName);
        return out;
    }

    Input* input = nullptr;
    ScriptedInput* keys = nullptr;
    NullAudio* audio = nullptr;
    std::vector<std::string> journal;
};
