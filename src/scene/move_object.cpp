/*
 * Eases or snaps one object onto a goal pose every frame, then works out whether it has arrived.
 * update() resolves the goal through target(), moves the object, and returns early in snap mode,
 * so the arrival test below is reached only when easing. On arrival hasFinished is latched and
 * control passes either to run(), which plays the actions, or straight to switching off the
 * mover's own object.
 */
#include "scene/move_object.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

const ComponentType& MoveObject::type() {
    using T = MoveObject;
    static const ComponentType t = ComponentType::define<T, Component>("MoveObject")
                                       .field("moveObj", &T::moveObj)
                                       .field("toObj", &T::toObj)
                                       .field("translate", &T::translate)
                                       .field("rotate", &T::rotate)
                                       .field("isMoving", &T::isMoving)
                                       .field("hasFinished", &T::hasFinished)
                                       .field("smoothLook", &T::smoothLook)
                                       .field("clampRotateFactor", &T::clampRotateFactor)
                                       .field("translateFactor", &T::translateFactor)
                                       .field("rotateFactor", &T::rotateFactor)
                                       .field("positionOffSet", &T::positionOffSet)
                                       .field("disableOnComplete", &T::disableOnComplete)
                                       .field("runActionOnComplete", &T::runActionOnComplete)
                                       .field("translateGap", &T::translateGap)
                                       .field("rotateAngle", &T::rotateAngle)
                                       .field("snapGap", &T::snapGap)
                                       .field("gap", &T::gap)
                                       .field("angle", &T::angle)
                                       .field("actions", &T::actions)
                                       .method("run", &T::run);
    return t;
}

// The fallback is written into toObj itself, so later frames and run() use the own object as the
// goal too.
GameObject& MoveObject::target() {
    if (!toObj) toObj = gameObject();
    return *toObj;
}

// The offset follows the mover's own axes, whatever way toObj faces: an offset of (0, 0, 2) aims 2
// units from toObj along this object's forward.
Vector3 MoveObject::targetPosition() {
    const Transform& own = transform();
    return target().transform().position() + positionOffSet.x * own.right() + positionOffSet.y * own.up() +
           positionOffSet.z * own.forward();
}

void MoveObject::awake() { target(); }

void MoveObject::onEnable() {
    if (gameObject()->activeInHierarchy() && gameObject()->activeSelf()) hasFinished = false;
}

void MoveObject::update() {
    GameObject* moved = moveObj.get();
    // With nothing to move, the mover resets its state and switches off its own object instead of
    // idling each frame.
    if (!moved) {
        isMoving = false;
        hasFinished = false;
        gameObject()->setActive(false);
        return;
    }
    Transform& goal = target().transform();
    if (!isMoving) return;

    Transform& m = moved->transform();
    if (!smoothLook) {
        if (translate) m.setPosition(targetPosition());
        if (rotate) m.setRotation(goal.rotation());
        return;
    }

    const float dt = time().deltaTime();
    if (translate) {
        // The factor times dt is the share of the remaining way covered this frame: factor 2 at dt
        // 0.02 covers 4 percent. The steps shrink as the goal nears, which is why arrival needs a
        // tolerance.
        if (translateFactor == -1)
            m.setPosition(targetPosition());
        else if (translateFactor != 0)
            m.setPosition(Vector3::lerp(m.position(), targetPosition(), translateFactor * dt));
    }
    if (rotate) {
        if (rotateFactor == -1) {
            m.setRotation(goal.rotation());
        } else if (rotateFactor != 0) {
            float t = rotateFactor * dt;
            // At factor 10 and dt 0.016 the blend 0.16 becomes 8 and is cut to 0.8; at factor 2
            // and dt 0.001 it becomes 0.1 and is raised to 0.2.
            if (clampRotateFactor) t = Mathf::clamp(t * 50, 0.2f, 0.8f);
            m.setRotation(Quaternion::slerp(m.rotation(), goal.rotation(), t));
        }
    }

    if (!disableOnComplete && !runActionOnComplete) return;
    const Transform& own = transform();
    // Measured before the latch is checked, so gap and angle stay current after arrival.
    gap = translateGap >= 0 ? Vector3::distance(m.position(), own.position()) : 0;
    angle = rotateAngle >= 0 ? Vector3::angle(m.forward(), own.forward()) : 0;
    if (hasFinished) return;
    // A switched-off test reads 0, and the comparison with 0 lets it pass; without that, 0 > -1
    // would block arrival for good.
    if ((gap != 0 && gap > translateGap) || (angle != 0 && angle > rotateAngle)) return;

    if (snapGap) {
        if (translateFactor > 0) m.setPosition(targetPosition());
        if (rotateFactor > 0) m.setRotation(goal.rotation());
    }
    // Latched before the actions run, so an action that enables the mover again can clear it
    // without being overwritten here.
    hasFinished = true;
    // With both flags set, run() decides, and what it switches off is toObj, which need not be the
    // mover's own object.
    if (runActionOnComplete)
        run();
    else if (disableOnComplete)
        gameObject()->setActive(false);
}

void MoveObject::run() {
    ActionRunGuard guard(m_isRunning, m_hasReportedLoop, log(), gameObject());
    if (!guard.entered()) return;
    GameObject& goal = target();
    // The callback's true stays set after this run, so later runs deactivate the goal as well.
    runActions(actions, &goal, [this] { disableOnComplete = true; });
    if (disableOnComplete) goal.setActive(false);
}
