#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flight/flight_world.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/settings_store.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/advertising.h"
#include "platform/ui/text.h"
#include "track/track_manager.h"
#include "track/waypoint_detector.h"

// Colours a scene would give the track, and the one its gate material starts with.
inline constexpr Color kActive{0, 1, 0, 1};
inline constexpr Color kNext{1, 1, 0, 1};
inline constexpr Color kInactive{0.2f, 0.2f, 0.2f, 1};
inline constexpr Color kAsAuthored{0.5f, 0, 1, 1};

// Anchor offsets inside a gate. p0 is off the previous gate's p1, so a line that
// wrongly used it would show.
inline constexpr Vector3 kP0{-1, 0.5f, -3};
inline constexpr Vector3 kPm0{2, 1, 0};
inline constexpr Vector3 kP1{0, 0, 3};

struct TrackOptions {
    int gates = 4;
    float spacing = 10;          // metres between gates along +z
    bool hasLabels = true;
    bool hasAnchors = true;
    std::vector<int> withoutSound{};   // gate indices without a "sound" child
};

struct TestTrack {
    TrackManager* manager = nullptr;
    GameObject* root = nullptr;
    std::vector<GameObject*> gates;
    GameObject* gameOver = nullptr;
    Text* bestLabel = nullptr;
    Text* lapLabel = nullptr;
    // The one material asset every gate's pipes and pole are authored with.
    std::shared_ptr<Material> gateMaterial;
};

// Fills `gate` as the race scenes do: NeonPipes, NeonPole, Detector (trigger box
// 4 × 4 × 1 with a WaypointDetector), lights (two lights), optionally sound
// (the gate chime), then the path anchors.
inline void fillGate(Scene& scene, GameObject* gate, const std::shared_ptr<Material>& material, bool hasSound,
                     bool hasAnchors) {
    for (const char* part : {"NeonPipes", "NeonPole"})
        scene.createObject(part, gate)->addComponent<MeshRenderer>([&](MeshRenderer& r) { r.setSharedMaterial(material); });
    GameObject* detector = scene.createObject("Detector", gate);
    detector->addComponent<BoxCollider>([](BoxCollider& b) { b.size = {4, 4, 1}; });
    detector->addComponent<WaypointDetector>();
    GameObject* lights = scene.createObject("lights", gate);
    for (const char* light : {"Left", "Right"})
        scene.createObject(light, lights)->addComponent<Light>([](Light& l) { l.range = 3; });
    if (hasSound)
        scene.createObject("sound", gate)->addComponent<AudioSource>([](AudioSource& s) {
            s.setClip(generateProceduralClip("gate_chime"));
            s.setPlayOnAwake(false);
        });
    if (hasAnchors) {
        scene.createObject("p0", gate)->transform().setLocalPosition(kP0);
        scene.createObject("pm0", gate)->transform().setLocalPosition(kPm0);
        scene.createObject("p1", gate)->transform().setLocalPosition(kP1);
    }
}

// The quadcopter world plus what a race scene needs: sound (null back end) and
// the advertising service with the silent provider. Tracks are built switched
// off and switched on whole, so they wake in tree order as a loaded scene does.
class TrackWorld : public FlightWorld {
protected:
    void SetUp() override { restart(); }

    // A fresh engine over the same data folder, as after quitting the game.
    // Frames of 0.02 s run one fixed step each; longer ones run several.
    void restart(double frameSeconds = 0.02, bool hasAdvertising = true) {
        rebuildEngine(frameSeconds);
        physics = engine().addService(std::make_unique<PhysicsWorld>());
        input = engine().addService(std::make_unique<Input>(engine().log()));
        script = input->addDevice(std::make_unique<ScriptedInput>());
        audio = engine().addService(std::make_unique<NullAudio>());
        ads = hasAdvertising ? engine().addService(std::make_unique<AdvertisingService>(engine())) : nullptr;
        track = {};
    }

    TestTrack& buildTrack(const TrackOptions& options = {}) {
        GameObject* root = create("Track");
        root->setActive(false);
        root->transform().setPosition({0, 10, 0});
        track.root = root;
        track.gateMaterial = std::make_shared<Material>(ShaderKind::Standard, "Gate");
        track.gateMaterial->setColor("_Color", kAsAuthored);
        for (int i = 0; i < options.gates; ++i) {
            bool hasSound = std::find(options.withoutSound.begin(), options.withoutSound.end(), i) ==
                            options.withoutSound.end();
            GameObject* gate = create("Gate" + std::to_string(i), root);
            fillGate(scene(), gate, track.gateMaterial, hasSound, options.hasAnchors);
            gate->transform().setLocalPosition({0, 0, options.spacing * static_cast<float>(i)});
            track.gates.push_back(gate);
        }
        track.gameOver = create("GameOver");
        track.gameOver->setActive(false);
        if (options.hasLabels) {
            track.bestLabel = create("BestLap")->addComponent<Text>();
            track.lapLabel = create("LapTime")->addComponent<Text>();
        }
        track.manager = root->addComponent<TrackManager>([&](TrackManager& m) {
            m.GameOver = track.gameOver;
            m.activeWaypointColor = kActive;
            m.nextWaypointColor = kNext;
            m.inactiveWaypointColor = kInactive;
            m.bestLapTime_UI = track.bestLabel;
            m.lapTime_UI = track.lapLabel;
        });
        root->setActive(true);
        return track;
    }

    // The quadcopter hovering on its custom feed, well before the first gate.
    void makePlayerDrone() { makeDrone(hoverOnFeed, {0, 10, -20}); }

    // Puts the drone's body in gate `index` (still) and runs one frame, whose
    // fixed step reports the entry.
    void flyInto(int index) {
        body->setPosition(track.gates[static_cast<std::size_t>(index)]->transform().position());
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        stepFrames(1);
    }
    // Flies gates 0 .. last in order, `framesBetween` frames spent between two
    // gates besides the frame of each pass. The lap takes (gates − 1) ×
    // (framesBetween + 1) frames of 0.02 s: the frame that passes gate 0 counts,
    // the one that passes the last gate does not.
    void flyLap(int framesBetween = 0) {
        for (std::size_t i = 0; i < track.gates.size(); ++i) {
            if (i > 0) stepFrames(framesBetween);
            flyInto(static_cast<int>(i));
        }
    }

    static GameObject* part(GameObject* gate, const std::string& name) { return gate->findChild(name); }
    static bool isArmed(GameObject* gate) { return part(gate, "Detector")->activeSelf(); }
    static Color colourOf(GameObject* gate, const std::string& partName, const char* property = "_Color") {
        return part(gate, partName)->getComponent<MeshRenderer>()->sharedMaterial()->getColor(property);
    }
    static const Light& lightOf(GameObject* gate, std::size_t index) {
        return *part(gate, "lights")->child(index)->getComponent<Light>();
    }
    SettingsStore& settings() { return engine().settings(); }
    // Times the gate chime of this gate has been started.
    int chimesOf(GameObject* gate) const {
        int n = 0;
        for (const auto& s : audio->started()) n += s.objectPath == gate->path() + "/sound";
        return n;
    }

    NullAudio* audio = nullptr;
    AdvertisingService* ads = nullptr;
    TestTrack track;
};

// Subscribes to the class-wide completion notification for the life of the
// object, so one test's listener never reaches another test.
class FinishedListener {
public:
    explicit FinishedListener(TrackManagerStatus::Listener listener)
        : m_id(TrackManager::onTrackManagerFinished.add(std::move(listener))) {}
    ~FinishedListener() { TrackManager::onTrackManagerFinished.remove(m_id); }
    FinishedListener(const FinishedListener&) = delete;
    FinishedListener& operator=(const FinishedListener&) = delete;

private:
    int m_id;
};
