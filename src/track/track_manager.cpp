#include "track/track_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/quaternion.h"
#include "platform/render/gizmo_drawer.h"
#include "platform/render/light.h"
#include "platform/render/renderable.h"
#include "platform/services/advertising.h"
#include "platform/ui/text.h"

// ------------------------------------------------------------------ notification

int TrackManagerStatus::add(Listener listener) {
    auto changed = m_listeners ? std::make_shared<std::vector<Entry>>(*m_listeners)
                               : std::make_shared<std::vector<Entry>>();
    changed->push_back({m_nextId, std::move(listener)});
    m_listeners = std::move(changed);
    return m_nextId++;
}

void TrackManagerStatus::remove(int id) {
    if (!m_listeners) return;
    auto changed = std::make_shared<std::vector<Entry>>(*m_listeners);
    std::erase_if(*changed, [id](const Entry& e) { return e.id == id; });
    m_listeners = std::move(changed);
}

void TrackManagerStatus::raise(Component& source) const {
    const std::shared_ptr<const std::vector<Entry>> listeners = m_listeners;
    if (!listeners) return;
    for (const Entry& entry : *listeners) source.engine().guarded(source, "onTrackManagerFinished", entry.listener);
}

// ------------------------------------------------------------------ type table

TrackManagerStatus TrackManager::onTrackManagerFinished;

const ComponentType& TrackManager::type() {
    using T = TrackManager;
    static const ComponentType t = [] {
        ComponentType d = ComponentType::define<T, Component>("TrackManager");
        d.field("GameOver", &T::GameOver)
            .state("waypointCounter", &T::waypointCounter)
            .field("waypointArray", &T::waypointArray)
            .field("inactiveWaypointColor", &T::inactiveWaypointColor)
            .field("nextWaypointColor", &T::nextWaypointColor)
            .field("activeWaypointColor", &T::activeWaypointColor)
            .field("lightRange", &T::lightRange)
            .field("waypointSound", &T::waypointSound)
            .field("bestLapTime", &T::bestLapTime)
            .field("lapTime", &T::lapTime)
            .field("bestLapTime_UI", &T::bestLapTime_UI)
            .field("lapTime_UI", &T::lapTime_UI)
            .field("waypointPrefab", &T::waypointPrefab);
        d.method("DeleteBestLapTime", &T::DeleteBestLapTime)
            .method("FindWayPoints", &T::FindWayPoints)
            .method("LightRangeUpdate", &T::LightRangeUpdate)
            .method("WaypointSoundLevel", &T::WaypointSoundLevel)
            .method("CreateWaypoint", &T::CreateWaypoint);
        return d;
    }();
    return t;
}

std::string TrackManager::lapTimeText(float seconds) { return formatNumber(seconds, "f2") + " sec"; }

// ------------------------------------------------------------------ lifecycle

void TrackManager::awake() {
    // A track without gates has nothing to arm; switched off it never starts.
    if (gameObject()->childCount() == 0) gameObject()->setActive(false);

    SettingsStore& settings = engine().settings();
    if (!settings.hasKey(kBestLapKey)) return;
    const float stored = settings.getFloat(kBestLapKey, std::numeric_limits<float>::quiet_NaN());
    // A value that is not a lap time (another type, zero, negative: a damaged or
    // hand-edited file) would make every real lap look slower; it is ignored
    // here and replaced by the next completed lap.
    if (!std::isfinite(stored) || stored <= 0) {
        settings.markUnusable(kBestLapKey);   // the file is copied aside before the next lap replaces it
        log().warning(std::string("Stored best lap \"") + kBestLapKey +
                          "\" is not a lap time in seconds; it is ignored until a lap replaces it",
                      gameObject());
        return;
    }
    bestLapTime = stored;
    if (Text* label = bestLapTime_UI.get()) label->text = lapTimeText(bestLapTime);
}

void TrackManager::start() {
    FindWayPoints();
    // Every gate gets its own material instances now, while the scene loads,
    // rather than at its first recolour in the middle of a lap.
    for (const Ref<GameObject>& slot : waypointArray)
        if (GameObject* gate = slot.get())
            for (const char* name : {"NeonPipes", "NeonPole"})
                if (GameObject* part = gate->findChild(name))
                    if (Renderable* renderer = part->getComponent<Renderable>()) (void)renderer->material();
    DisableTriggers();
}

// ------------------------------------------------------------------ operations

void TrackManager::FindWayPoints() {
    const GameObject& track = *gameObject();
    waypointArray.resize(track.childCount());
    for (std::size_t i = 0; i < waypointArray.size(); ++i)
        if (waypointArray[i].get() != track.child(i)) waypointArray[i] = track.child(i);
}

void TrackManager::PassedThroughThisPoint(GameObject* gate) {
    (void)gate;
    if (waypointArray.empty()) return;
    DeactivateCurrentWayPoint();
    // ">=" rather than "==": gates removed since the last FindWayPoints may
    // leave the counter past the end; it wraps like the last gate.
    const int last = static_cast<int>(waypointArray.size()) - 1;
    m_waypointCounter = m_waypointCounter >= last ? 0 : m_waypointCounter + 1;
    LapTimerMethod();
    ActivateNextWayPoint();
}

void TrackManager::DeleteBestLapTime() {
    SettingsStore& settings = engine().settings();
    if (!settings.hasKey(kBestLapKey)) return;
    settings.deleteKey(kBestLapKey);
    (void)settings.save();   // a failure is logged by the store, which retries on the next save
}

const TrackManager::GateParts& TrackManager::gateParts() {
    GateParts& parts = m_gateParts;
    // Everything reached from a child of the track lies under the track, so
    // changes elsewhere in the scene (sparks coming and going in a pack of
    // drones, most frames) leave the parts found; a gate listed from
    // elsewhere (waypointArray is a scene field) makes any change count.
    const GameObject& track = *gameObject();
    auto treeKey = [&] { return parts.areGatesOwn ? track.subtreeVersion() : scene().treeVersion(); };
    bool isCurrent = parts.isFound && parts.treeKey == treeKey() && parts.gates.size() == waypointArray.size();
    for (std::size_t i = 0; isCurrent && i < waypointArray.size(); ++i)
        isCurrent = parts.gates[i] == waypointArray[i].get();
    if (isCurrent) return parts;
    static const std::string kLights = "lights";
    static const std::string kSound = "sound";
    // Every object and component reached here outlives the key: removing
    // one changes it.
    parts.gates.clear();
    parts.lights.clear();
    parts.sounds.clear();
    parts.pushed = {};
    parts.areGatesOwn = true;
    for (const Ref<GameObject>& slot : waypointArray) {
        GameObject* gate = slot.get();
        parts.gates.push_back(gate);
        if (!gate) continue;
        if (gate->parent() != &track) parts.areGatesOwn = false;
        if (GameObject* lights = gate->findChild(kLights))
            for (std::size_t k = 0; k < lights->childCount(); ++k)
                if (Light* light = lights->child(k)->getComponent<Light>()) parts.lights.push_back(light);
        GameObject* sound = gate->findChild(kSound);
        if (AudioSource* source = sound ? sound->getComponent<AudioSource>() : nullptr) parts.sounds.push_back(source);
    }
    parts.treeKey = treeKey();
    parts.isFound = true;
    return parts;
}

void TrackManager::LightRangeUpdate() { pushLightRange(gateParts()); }

void TrackManager::WaypointSoundLevel() { pushSoundLevel(gateParts()); }

void TrackManager::pushGateSettings() {
    const GateParts& parts = gateParts();
    // Compared bit for bit: a range of -0 is pushed over one of 0.
    const auto range = std::bit_cast<std::uint32_t>(lightRange);
    const auto volume = std::bit_cast<std::uint32_t>(waypointSound);
    PushedSettings& pushed = m_gateParts.pushed;
    if (pushed.isPushed && pushed.range == range && pushed.volume == volume) return;
    pushLightRange(parts);
    pushSoundLevel(parts);
    pushed = {true, range, volume};
}

void TrackManager::pushLightRange(const GateParts& parts) const {
    // Copied first: a light's range could otherwise be this very field, to
    // the compiler, and be read again for every light.
    const float range = lightRange;
    for (Light* light : parts.lights) light->range = range;
}

void TrackManager::pushSoundLevel(const GateParts& parts) const {
    const float volume = waypointSound;
    for (AudioSource* source : parts.sounds) source->setVolume(volume);
}

GameObject* TrackManager::CreateWaypoint() {
    GameObject* prefab = waypointPrefab.get();
    if (!prefab) {
        log().error("TrackManager: CreateWaypoint needs a waypointPrefab (gate template)", gameObject());
        return nullptr;
    }
    // Placed before it wakes, so its handlers see the final pose; the local
    // position is then written exactly (the world round trip may leave dust).
    GameObject* gate = scene().instantiate(*prefab, transform().position(), Quaternion::identity(), gameObject());
    gate->transform().setLocalPosition({0, 0, 0});
    // Only the current gate's detector may be on; a template's is, and a gate
    // added while racing would otherwise count a pass out of turn. The track
    // arms it when the gate becomes the current one.
    if (GameObject* detector = gate->findChild("Detector")) detector->setActive(false);
    return gate;
}

void TrackManager::drawGizmos(GizmoDrawer& draw) {
    static const char* const kAnchors[] = {"p0", "pm0", "p1"};
    for (const Ref<GameObject>& slot : waypointArray) {
        GameObject* gate = slot.get();
        if (!gate) continue;
        for (const char* name : kAnchors) {
            GameObject* anchor = gate->findChild(name);
            if (!anchor) {
                reportOnce("Gate '" + gate->path() + "' has no anchor \"" + name +
                               "\"; its anchors from there on are not drawn",
                           false);
                break;
            }
            if (!anchor->activeSelf()) continue;
            draw.color = Color{1, 0, 0, 0.6f};
            draw.drawSphere(anchor->transform().position(), 0.5f);
        }
    }
}

// ------------------------------------------------------------------ gate steps

GameObject* TrackManager::gateAt(int index) const {
    if (index < 0 || index >= static_cast<int>(waypointArray.size())) return nullptr;
    return waypointArray[static_cast<std::size_t>(index)].get();
}

void TrackManager::DisableTriggers() {
    for (const Ref<GameObject>& slot : waypointArray)
        if (GameObject* gate = slot.get())
            if (GameObject* detector = gate->findChild("Detector")) detector->setActive(false);
    ActivateNextWayPoint();
}

void TrackManager::ActivateNextWayPoint() {
    if (GameObject* gate = gateAt(m_waypointCounter)) paint(*gate, true, activeWaypointColor);
    ActivateSecondNextWayPoint();
}

void TrackManager::ActivateSecondNextWayPoint() {
    const int count = static_cast<int>(waypointArray.size());
    if (count == 0) return;
    const int next = m_waypointCounter + 1 >= count ? 0 : m_waypointCounter + 1;
    if (GameObject* gate = gateAt(next)) paint(*gate, false, nextWaypointColor);
}

void TrackManager::DeactivateCurrentWayPoint() {
    if (GameObject* gate = gateAt(m_waypointCounter)) paint(*gate, false, inactiveWaypointColor);
}

void TrackManager::paint(GameObject& gate, bool isDetectorOn, Color color) {
    GameObject* pipes = gate.findChild("NeonPipes");
    GameObject* pole = gate.findChild("NeonPole");
    GameObject* detector = gate.findChild("Detector");
    GameObject* lights = gate.findChild("lights");
    auto missing = [&](const char* what) {
        reportOnce("Gate '" + gate.path() + "' has no " + what + "; that part of the gate is skipped");
    };

    if (detector)
        detector->setActive(isDetectorOn);
    else
        missing("child \"Detector\"");

    auto recolour = [&](GameObject* part, const char* name) {
        if (!part) return missing((std::string("child \"") + name + "\"").c_str());
        Renderable* renderer = part->getComponent<Renderable>();
        // material(): the renderer's own instance, so gates sharing a material
        // asset are coloured one by one.
        Material* material = renderer ? renderer->material() : nullptr;
        if (!material) return missing((std::string("renderer on \"") + name + "\"").c_str());
        material->setColor("_Color", color);
        material->setColor("_EmissionColor", color);
    };
    recolour(pipes, "NeonPipes");
    recolour(pole, "NeonPole");

    if (!lights) return missing("child \"lights\"");
    // By index: children() copies the list, and this runs at every gate pass.
    for (std::size_t k = 0; k < lights->childCount(); ++k) {
        GameObject* holder = lights->child(k);
        if (Light* light = holder->getComponent<Light>())
            light->color = color;
        else
            missing(("Light on \"lights/" + holder->name() + "\"").c_str());
    }
}

void TrackManager::reportOnce(const std::string& text, bool isWarning) {
    if (std::find(m_reported.begin(), m_reported.end(), text) != m_reported.end()) return;
    m_reported.push_back(text);
    if (isWarning)
        log().warning(text, gameObject());
    else
        log().info(text, gameObject());
}

// ------------------------------------------------------------------ lap clock

void TrackManager::LapTimerMethod() {
    if (m_waypointCounter == 0) {
        if (onTrackManagerFinished.hasSubscribers()) onTrackManagerFinished.raise(*this);
        if (GameObject* shown = GameOver.get()) shown->setActive(true);
        if (auto* ads = engine().service<AdvertisingService>()) ads->requestInterstitial();
        stopRoutine(m_myMethod);
        m_myMethod = {};
        // A lap that took no rendered frame (both passes inside the fixed steps
        // of one frame) measured nothing; stored, it could never be beaten.
        if (lapTime > 0 && lapTime < bestLapTime) {
            bestLapTime = lapTime;
            SettingsStore& settings = engine().settings();
            settings.setFloat(kBestLapKey, lapTime);
            (void)settings.save();   // now, not at exit: a crash must not lose the new best
            if (Text* label = bestLapTime_UI.get()) label->text = lapTimeText(lapTime);
        }
    } else if (m_waypointCounter == 1) {
        // One clock at a time, whoever called PassedThroughThisPoint.
        stopRoutine(m_myMethod);
        m_myMethod = startRoutine("TrackLapTime", TrackLapTime());
    }
}

Routine TrackManager::TrackLapTime() {
    lapTime = 0;
    for (;;) {
        co_await Wait::endOfFrame();
        lapTime += time().deltaTime();
        if (Text* label = lapTime_UI.get()) label->text = lapTimeText(lapTime);
    }
}
