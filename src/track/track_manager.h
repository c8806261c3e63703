#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"

class AudioSource;
class GameObject;
class Light;
class Text;

// A multicast notification without arguments. Listeners run in the order they
// were added; one added or removed while it is raised counts from the next raise.
class TrackManagerStatus {
public:
    using Listener = std::function<void()>;

    // Returns an id for remove().
    int add(Listener listener);
    void remove(int id);
    bool hasSubscribers() const { return m_listeners && !m_listeners->empty(); }
    // Each listener runs as a handler of `source`: a throwing one is logged
    // with the track as context and the others still run.
    void raise(Component& source) const;

private:
    struct Entry {
        int id;
        Listener listener;
    };
    // Replaced whole by add and remove, never changed in place: a raise holds
    // the list it started with, so changes made by a listener wait for the
    // next raise, and raising (once a lap) copies nothing.
    std::shared_ptr<const std::vector<Entry>> m_listeners;
    int m_nextId = 1;
};

// Runs one race track: the gates are the track object's children, their child
// order is the race order. Exactly one gate is the current target, and only its
// "Detector" child is switched on, so a pass reported by a detector always
// belongs to the current gate. Passing gate 0 starts the lap clock; passing the
// last gate completes the lap, and a lap faster than the best so far is stored
// under kBestLapKey in the stored settings (saved at once, so a crash right
// after the lap keeps it).
//
// Gate layout, by exact child name: "NeonPipes" and "NeonPole" (mesh renderers
// recoloured through their own material instance), "Detector" (trigger box with
// a WaypointDetector), "lights" (each direct child carries a Light), optionally
// "sound" (AudioSource) and the path anchors "p0", "pm0", "p1". A missing part
// is skipped and reported once, as a warning.
//
// Main thread only: waking, the detector's contact call and the lap clock,
// which resumes at the end of every rendered frame.
class TrackManager : public Component {
public:
    DRONESIM_COMPONENT(TrackManager)

    static constexpr const char* kBestLapKey = "TRAVOLK";

    // ---- scene fields, in declared order

    // Switched on when a lap completes; never switched off here.
    Ref<GameObject> GameOver;
    // The gates, index i = child i; rebuilt by FindWayPoints.
    std::vector<Ref<GameObject>> waypointArray;
    Color inactiveWaypointColor{0.35f, 0.35f, 0.35f, 1};
    Color nextWaypointColor{1, 0.55f, 0, 1};
    Color activeWaypointColor{0, 1, 0.3f, 1};
    // Range (metres) LightRangeUpdate gives every gate light.
    float lightRange = 10;
    // Volume (0..1) WaypointSoundLevel gives every gate sound.
    float waypointSound = 0.2f;
    // Seconds; the stored best replaces it on waking when there is one.
    float bestLapTime = 999;
    // Seconds of the running lap; keeps a completed lap's value until the next starts.
    float lapTime = 0;
    Ref<Text> bestLapTime_UI;
    Ref<Text> lapTime_UI;
    // Gate template for CreateWaypoint.
    Ref<GameObject> waypointPrefab;

    // Raised once per completed lap, before anything else of the completion.
    // Class-wide: a scene script subscribes once, whichever track runs.
    static TrackManagerStatus onTrackManagerFinished;

    // ---- operations

    // Advances the track by one gate. `gate` is not consulted: only the current
    // gate's detector is switched on, so the caller is the current gate.
    void PassedThroughThisPoint(GameObject* gate);
    // Removes the stored best lap (and saves at once). bestLapTime and its label
    // keep their values until the scene is loaded again.
    void DeleteBestLapTime();
    // Rebuilds waypointArray from the current children.
    void FindWayPoints();
    // Every gate light's range ← lightRange.
    void LightRangeUpdate();
    // Every gate sound's volume ← waypointSound.
    void WaypointSoundLevel();
    // LightRangeUpdate then WaypointSoundLevel, with the gates' parts looked
    // up once, and skipped while neither the parts nor lightRange and
    // waypointSound changed since its last push: it runs every frame, and
    // nothing else in the game writes a gate light's range or a gate sound's
    // volume, so the values pushed stay.
    void pushGateSettings();
    // A copy of waypointPrefab as the new last gate (local position zero, world
    // rotation identity, detector off until the gate is current); null, with
    // an error logged, without a template. It races once FindWayPoints runs.
    GameObject* CreateWaypoint();

    // The index of the current target gate.
    int waypointCounter() const { return m_waypointCounter; }
    // The label text of a time: "83.07 sec".
    static std::string lapTimeText(float seconds);

    void awake() override;
    void start() override;
    // The path anchors of every gate as red spheres (authoring view).
    void drawGizmos(GizmoDrawer& draw) override;

private:
    void DisableTriggers();
    void ActivateNextWayPoint();
    void ActivateSecondNextWayPoint();
    void DeactivateCurrentWayPoint();
    void LapTimerMethod();
    Routine TrackLapTime();

    GameObject* gateAt(int index) const;
    void paint(GameObject& gate, bool isDetectorOn, Color color);
    // Logs a scene fault once per text, so per-frame callers stay quiet.
    void reportOnce(const std::string& text, bool isWarning = true);

    // The lights and sounds of the gates in waypointArray, found again only
    // when the gate list or the tree under the gates changes (LightRangeUpdate
    // and WaypointSoundLevel run every frame).
    // The bits of lightRange and waypointSound pushGateSettings last gave
    // these parts.
    struct PushedSettings {
        bool isPushed = false;
        std::uint32_t range = 0;
        std::uint32_t volume = 0;
    };
    struct GateParts {
        // The track's subtree version while every gate is a child of the
        // track, else the scene's tree version.
        std::uint64_t treeKey = 0;
        bool areGatesOwn = true;
        bool isFound = false;
        std::vector<GameObject*> gates;
        std::vector<Light*> lights;
        std::vector<AudioSource*> sounds;
        PushedSettings pushed;
    };
    const GateParts& gateParts();
    void pushLightRange(const GateParts& parts) const;
    void pushSoundLevel(const GateParts& parts) const;

    GateParts m_gateParts;
    int m_waypointCounter = 0;
    RoutineHandle m_myMethod;
    std::vector<std::string> m_reported;
};
