#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"

// A chase view for a drone that is not the quadcopter: trails `target` at
// `distance` behind and `height` above it, behind its heading only (pitch
// and roll leave the view level, so the horizon stays put while the drone
// tilts), and looks at a point `lookHeight` above it. The place eases
// towards its goal so a sudden turn swings the view round instead of
// jumping; the heading it trails is the target's, never the camera's own,
// so the view cannot wind up.
//
// Runs after the frame's updates, when the physics of the frame has moved
// the target. Game time only: a paused frame (deltaTime 0) leaves it still.
class ChaseCamera : public Component {
public:
    DRONESIM_COMPONENT(ChaseCamera)

    // ---- scene fields
    // Nothing moves while it is empty.
    Ref<GameObject> target;
    float distance = 4.5f;
    float height = 1.6f;
    float lookHeight = 0.3f;
    // Seconds to close about two thirds of the gap to the goal; 0 snaps.
    float followSeconds = 0.15f;

    // Puts the camera at its goal at once (scene start, a recovered drone).
    void snap();

    void start() override;
    void lateUpdate() override;

private:
    Vector3 goal() const;
    void lookAtTarget();
};
