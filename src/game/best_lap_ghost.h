#pragma once
#include <filesystem>
#include <vector>

#include "game/ghost_lap.h"
#include "game/ghost_lap_writer.h"
#include "platform/core/component.h"
#include "platform/core/kept_component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"

class DroneMovementScript;
class GameObject;
class Rigidbody;
class TrackManager;

// The ghost of the best lap: a see-through copy of the raced drone that flies
// the fastest lap so far in step with the lap clock, so the player races
// their own best.
//
// Every lap of the track is sampled (after the frame handlers, at the lap
// clock's reading). When a lap becomes the track's new best lap, its samples
// replace the ghost file kFileName in the stored-settings folder, in the
// flight record format at GhostLap's fixed period, and the lap's time goes
// to the setting kLapKey. The file is written beside the game (not in the
// frame the lap ends), the setting after it has been written; the file is
// replaced whole, so a crash leaves the old ghost or the new one; a ghost whose kLapKey differs from the stored
// best lap (a crash between the two saves, or the best lap was cleared) is
// not shown, so the ghost is never another lap than the best.
//
// While a lap runs, the ghost shows at the best lap's pose for the lap
// clock's time, and disappears when the best lap would have ended. The
// setting kShowKey = 0 hides it (the best lap's samples are still kept, so
// switching it back on shows the best lap). A ghost file that cannot be read
// is ignored with one warning and replaced by the next best lap.
//
// Main thread only.
class BestLapGhost : public Component {
public:
    DRONESIM_COMPONENT(BestLapGhost)

    static constexpr const char* kFileName = "best_lap_ghost.txt";
    // int: 0 hides the ghost, anything else (or no value) shows it.
    static constexpr const char* kShowKey = "ghost";
    // float: the lap time (seconds) of the lap in the ghost file.
    static constexpr const char* kLapKey = "ghostLap";

    BestLapGhost() = default;
    // A copy (a template instance) takes the scene values only.
    BestLapGhost(const BestLapGhost& other);

    // ---- scene fields, in declared order

    // The track raced; the one on this object, else the scene's first, when unset.
    Ref<TrackManager> track;
    // The raced drone; the active object tagged "Player" when unset. Its
    // rigid body (else its transform) is sampled, its mesh shown as the ghost.
    Ref<GameObject> drone;
    // The ghost's colour; an alpha under 1 makes it see-through.
    Color ghostColor{0.55f, 0.85f, 1, 0.35f};

    // ---- operations

    // Stores kShowKey (saved at once) and shows or hides the ghost from now on.
    void ShowGhost(bool isShown);
    // The ghost key: flips kShowKey and says which way on the scene's message panels.
    void ToggleGhost();

    // Whether a ghost lap is loaded (from the file or from a lap of this run).
    bool hasGhost() const { return !m_ghost.empty(); }
    const GhostLap& ghost() const { return m_ghost; }
    // The copy of the drone that flies the ghost lap; null before start.
    GameObject* ghostObject() const { return m_ghostObject.get(); }
    std::filesystem::path ghostFile() const;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void bind();
    void makeGhostObject();
    void loadGhost();
    void finishLap(TrackManager& raced, float lapSeconds);
    void storeGhost(GhostLap lap, float lapSeconds);
    // The write started by storeGhost has ended: its lap time is stored, or
    // its failure logged. In lockstep runs at the frame after the lap, so
    // they stay repeatable; otherwise once the write is done.
    void collectStored(bool wait);
    void applyStored(const GhostLapWriter::Outcome& written);
    bool isShown() const;
    void sampleDrone(float lapSeconds);
    void placeGhost(TrackManager& raced);

    GhostLap m_ghost;
    Ref<GameObject> m_ghostObject;
    // The raced drone's body and flight model.
    KeptComponent<Rigidbody> m_racedBody;
    KeptComponent<DroneMovementScript> m_racedFlight;
    std::vector<TimedSample> m_taken;
    bool m_isLapRunning = false;
    // The lap is still worth sampling: slower than the best it cannot replace it.
    bool m_isSampling = false;
    float m_bestAtLapStart = 0;
    // The track stood at its first gate when last looked at (or has just
    // completed a lap): a pass from here starts a lap.
    bool m_isAtFirstGate = false;
    bool m_hasCompletion = false;
    float m_completedLapSeconds = 0;
    int m_finishedListener = 0;
    bool m_isStarted = false;
    GhostLapWriter m_writer;
};
