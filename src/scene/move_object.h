#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector3.h"
#include "scene/actions.h"

// Carries `moveObj` to the pose of `toObj` every frame, by snapping or by
// easing, and on arrival runs its actions or switches its own object off.
// Arrival is measured against the mover's own object (not against toObj or
// the offset target) and latches in hasFinished until the mover is enabled
// again; snap mode never arrives.
class MoveObject : public Component {
public:
    DRONESIM_COMPONENT(MoveObject)

    // scene-settable fields, in declared order
    Ref<GameObject> moveObj;
    // Empty means the mover's own object.
    Ref<GameObject> toObj;
    bool translate = true;
    bool rotate = true;
    // Master switch: false freezes the mover.
    bool isMoving = true;
    bool hasFinished = false;
    // Ease (true) or snap every frame (false).
    bool smoothLook = false;
    // Bounds the per-frame rotation blend to 0.2..0.8 (after scaling by 50).
    bool clampRotateFactor = false;
    // Easing rates per second; -1 snaps, 0 leaves that part alone.
    float translateFactor = 2;
    float rotateFactor = 10;
    // Offset from toObj along the mover's own right, up and forward axes.
    Vector3 positionOffSet;
    bool disableOnComplete = false;
    bool runActionOnComplete = false;
    // Arrival distance (metres) and angle (degrees); negative turns a test off.
    float translateGap = 0.025f;
    float rotateAngle = 0.05f;
    // On arrival, put moveObj exactly on the target (parts with a factor > 0).
    bool snapGap = false;
    // Last measured distance and angle to the own object.
    float gap = 0;
    float angle = 0;
    Actions actions;

    // The record, comparing disableObjs against toObj: finding it there sets
    // disableOnComplete, and then toObj is deactivated at the end.
    void run();

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    // toObj, falling back to the own object.
    GameObject& target();
    Vector3 targetPosition();

    bool m_isRunning = false;
    bool m_hasReportedLoop = false;
};
