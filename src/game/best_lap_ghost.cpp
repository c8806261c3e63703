#include "game/best_lap_ghost.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "flight/drone_movement_script.h"
#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scene/display_msg.h"
#include "track/track_manager.h"

namespace {

// Stored lap times go through the settings file as text; two readings of the
// same lap agree far closer than this, two different laps hardly ever do.
constexpr float kSameLapSeconds = 1e-4f;

// Two minutes of frames at 60 per second.
constexpr std::size_t kReservedSamples = 120 * 60;

// The settings read every frame of a lap, keyed by text made once instead of
// once a lookup.
const std::string kShowKeyText = BestLapGhost::kShowKey;
const std::string kBestLapKeyText = TrackManager::kBestLapKey;

}  // namespace

const ComponentType& BestLapGhost::type() {
    using T = BestLapGhost;
    static const ComponentType t = ComponentType::define<T, Component>("BestLapGhost")
                                       .field("track", &T::track)
                                       .field("drone", &T::drone)
                                       .field("ghostColor", &T::ghostColor)
                                       .state("hasGhost", &T::hasGhost)
                                       .method("ShowGhost", &T::ShowGhost)
                                       .method("ToggleGhost", &T::ToggleGhost);
    return t;
}

BestLapGhost::BestLapGhost(const BestLapGhost& other)
    : Component(other), track(other.track), drone(other.drone), ghostColor(other.ghostColor) {}

std::filesystem::path BestLapGhost::ghostFile() const { return joinPath(engine().folders().data, kFileName); }

// ------------------------------------------------------------------ lifecycle

void BestLapGhost::start() {
    m_isStarted = true;
    // Room for a long lap at a usual frame rate, made while the scene loads:
    // the samples of later laps then fit without an allocation mid-lap.
    m_taken.reserve(kReservedSamples);
    bind();
    makeGhostObject();
    loadGhost();
}

void BestLapGhost::onEnable() {
    Ref<BestLapGhost> self(this);
    // Class-wide: any track's completion arrives here; only one that leaves
    // our track back at its first gate is ours.
    m_finishedListener = TrackManager::onTrackManagerFinished.add([self] {
        BestLapGhost* ghost = self.get();
        TrackManager* raced = ghost ? ghost->track.get() : nullptr;
        if (!raced || raced->waypointCounter() != 0) return;
        ghost->m_hasCompletion = true;
        ghost->m_completedLapSeconds = raced->lapTime;
    });
}

void BestLapGhost::onDisable() {
    collectStored(true);   // the scene may be ending: the lap time goes with its file
    TrackManager::onTrackManagerFinished.remove(m_finishedListener);
    m_finishedListener = 0;
    // A lap half seen cannot be judged; the next one starts afresh.
    m_isLapRunning = false;
    m_hasCompletion = false;
    m_taken.clear();
    if (GameObject* ghost = m_ghostObject.get()) ghost->setActive(false);
}

void BestLapGhost::onDestroy() {
    collectStored(true);
    if (GameObject* ghost = m_ghostObject.get()) ghost->destroy();
}

void BestLapGhost::bind() {
    if (!track) track = gameObject()->getComponent<TrackManager>();
    if (!track) track = scene().findObjectOfType<TrackManager>();
    if (!drone) drone = scene().findWithTag("Player");
    if (!track) log().warning("BestLapGhost finds no TrackManager to race; no ghost is shown", gameObject());
    if (!drone) log().warning("BestLapGhost finds no drone (no object tagged \"Player\"); no ghost is shown", gameObject());
}

void BestLapGhost::makeGhostObject() {
    GameObject* raced = drone.get();
    if (!raced) return;
    // The drone's body mesh, where the drone carries it: the first
    // quadcopter mesh, else its first mesh of any kind.
    MeshRenderer* look = nullptr;
    for (MeshRenderer* r : raced->getComponentsInChildren<MeshRenderer>(true))
        if (r->mesh == PrimitiveMesh::Quadcopter) {
            look = r;
            break;
        }
    if (!look) look = raced->getComponentInChildren<MeshRenderer>(true);

    GameObject* ghost = scene().createObject("BestLapGhost");
    ghost->setActive(false);
    m_ghostObject = ghost;
    GameObject* body = scene().createObject("Body", ghost);
    const Transform& from = raced->transform();
    if (look) {
        const Transform& part = look->transform();
        const Quaternion toLocal = Quaternion::inverse(from.rotation());
        body->transform().setLocalPosition(toLocal * (part.position() - from.position()));
        body->transform().setLocalRotation(toLocal * part.rotation());
        body->transform().setLocalScale(part.lossyScale());
    } else {
        body->transform().setLocalScale(from.lossyScale());
    }
    auto material = std::make_shared<Material>(ShaderKind::Standard, "BestLapGhost");
    material->setColor(ghostColor);
    material->setColor("_EmissionColor", Color{ghostColor.r, ghostColor.g, ghostColor.b, 1} * 0.5f);
    const PrimitiveMesh mesh = look ? look->mesh : PrimitiveMesh::Quadcopter;
    body->addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.setSharedMaterial(material);
    });
}

void BestLapGhost::loadGhost() {
    const std::filesystem::path file = ghostFile();
    if (!fileExists(file)) return;
    const float storedLap = engine().settings().getFloat(kLapKey, std::numeric_limits<float>::quiet_NaN());
    Result<GhostLap> read = readGhostLap(file, storedLap);
    if (!read) {
        log().warning("The best lap ghost '" + file.string() + "' cannot be read (" + read.error() +
                          "); it is ignored until a new best lap replaces it",
                      gameObject());
        return;
    }
    const SettingsStore& settings = engine().settings();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float best = settings.getFloat(TrackManager::kBestLapKey, nan);
    const float ghostLap = settings.getFloat(kLapKey, nan);
    if (!(std::fabs(best - ghostLap) <= kSameLapSeconds)) {
        log().info("The best lap ghost is not of the stored best lap; it is not shown until a new best lap "
                   "replaces it",
                   gameObject());
        return;
    }
    m_ghost = std::move(read).value();
}

// ------------------------------------------------------------------ operations

void BestLapGhost::ShowGhost(bool isShown) {
    SettingsStore& settings = engine().settings();
    settings.setInt(kShowKey, isShown ? 1 : 0);
    (void)settings.save();   // a failure is logged by the store, which retries on the next save
}

void BestLapGhost::ToggleGhost() {
    const bool isNowShown = !isShown();
    ShowGhost(isNowShown);
    DisplayMsg::showAll(scene(), isNowShown ? "Best-lap ghost on" : "Best-lap ghost off", 3);
}

bool BestLapGhost::isShown() const {
    // Either number type counts: a hand-edited file may hold 0.0. The float
    // reading covers both, as it reads a whole number too (and an int is 0
    // exactly when its float is).
    return engine().settings().getFloat(kShowKeyText, 1) != 0;
}

// ------------------------------------------------------------------ laps

void BestLapGhost::lateUpdate() {
    if (!m_isStarted) return;
    collectStored(engine().workerMode() == WorkerMode::Lockstep);
    TrackManager* raced = track.get();
    if (!raced) return;
    // Clearing the best lap clears its ghost with it.
    if (!m_ghost.empty() && !engine().settings().hasKey(kBestLapKeyText)) m_ghost = GhostLap();

    if (m_hasCompletion) {
        m_hasCompletion = false;
        if (m_isLapRunning) finishLap(*raced, m_completedLapSeconds);
        m_isLapRunning = false;
        // The next lap may have started in the same frame.
        m_isAtFirstGate = true;
    }
    // A lap starts when the first gate is passed; the lap clock reads 0 in
    // that frame. One already running when this component came is not
    // sampled: its beginning is missing.
    if (!m_isLapRunning && raced->waypointCounter() != 0 && m_isAtFirstGate) {
        m_isLapRunning = true;
        m_isSampling = true;
        m_bestAtLapStart = raced->bestLapTime;
        m_taken.clear();
    }
    m_isAtFirstGate = raced->waypointCounter() == 0;

    if (m_isLapRunning && m_isSampling) {
        if (raced->lapTime < m_bestAtLapStart) {
            sampleDrone(raced->lapTime);
        } else {
            m_isSampling = false;
            m_taken.clear();
        }
    }
    placeGhost(*raced);
}

void BestLapGhost::finishLap(TrackManager& raced, float lapSeconds) {
    if (!m_isSampling || m_taken.empty()) return;
    sampleDrone(lapSeconds);
    // The track has just decided; a lap it took as its best lowered bestLapTime to exactly this lap's time.
    const bool isNewBest = lapSeconds > 0 && lapSeconds < m_bestAtLapStart && raced.bestLapTime == lapSeconds;
    if (isNewBest) {
        m_ghost = GhostLap::resample(m_taken, lapSeconds);
        storeGhost(m_ghost, lapSeconds);
    }
    m_taken.clear();
}

void BestLapGhost::storeGhost(GhostLap lap, float lapSeconds) {
    if (auto previous = m_writer.start(ghostFile(), std::move(lap), lapSeconds)) applyStored(*previous);
}

void BestLapGhost::collectStored(bool wait) {
    if (!m_writer.isPending()) return;
    if (auto written = m_writer.collect(wait)) applyStored(*written);
}

void BestLapGhost::applyStored(const GhostLapWriter::Outcome& written) {
    if (!written.status) {
        log().error("The best lap ghost was not saved (" + written.status.error() +
                        "); it is shown until the scene ends",
                    gameObject());
        return;
    }
    // After the file: a crash between the two leaves a ghost that no longer
    // matches, which is then not shown, rather than a wrong one that is.
    SettingsStore& settings = engine().settings();
    settings.setFloat(kLapKey, written.lapSeconds);
    (void)settings.save();   // a failure is logged by the store, which retries on the next save
}

void BestLapGhost::sampleDrone(float lapSeconds) {
    GameObject* raced = drone.get();
    if (!raced) return;
    // Taken in place: a sample carries a string, and the lap's room is kept.
    TimedSample& taken = m_taken.emplace_back();
    taken.lapSeconds = lapSeconds;
    DataReadingStructure& s = taken.sample;
    DroneMovementScript* d = m_racedFlight.on(*raced);
    Rigidbody* body = m_racedBody.on(*raced);
    if (body) {
        s.Position = body->position();
        // The body's rotation is its object's: the drone has mostly converted it already.
        s.Rotation = d ? d->eulerAngles() : body->rotation().eulerAngles();
        s.Velocity = body->velocity();
        s.AngularVelocity = body->angularVelocity();
        s.Drag = body->drag;
        s.AngularDrag = body->angularDrag;
    } else {
        s.Position = raced->transform().position();
        s.Rotation = d ? d->eulerAngles() : raced->transform().eulerAngles();
    }
    if (d) {
        s.Roll = d->CustomFeed_roll;
        s.Pitch = d->CustomFeed_pitch;
        s.Yaw = d->CustomFeed_yaw;
        s.Throttle = d->CustomFeed_throttle;
        s.LeftHanded = formatBool(d->LeftHanded());
    }
}

void BestLapGhost::placeGhost(TrackManager& raced) {
    GameObject* ghost = m_ghostObject.get();
    if (!ghost) return;
    const bool isFlying = m_isLapRunning && !m_ghost.empty() && isShown() &&
                          raced.lapTime <= m_ghost.durationSeconds();
    if (isFlying) {
        const GhostPose pose = m_ghost.poseAt(raced.lapTime);
        ghost->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
    if (ghost->activeSelf() != isFlying) ghost->setActive(isFlying);
}
