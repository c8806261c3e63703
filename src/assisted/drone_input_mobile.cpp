#include "assisted/drone_input_mobile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"

namespace {

using AxisInput = DroneInputMobile::AxisInput;
using AxisReturnTo = DroneInputMobile::AxisReturnTo;
using AxisStartPos = DroneInputMobile::AxisStartPos;

// The channel an axis names; null for None.
float* channel(AxisInput axis) {
    switch (axis) {
        case AxisInput::None: return nullptr;
        case AxisInput::Pitch: return &DroneInputMobile::pitchInput;
        case AxisInput::Roll: return &DroneInputMobile::rollInput;
        case AxisInput::Yaw: return &DroneInputMobile::yawInput;
        case AxisInput::Throttle: return &DroneInputMobile::throttleInput;
        case AxisInput::ThrustForward: return &DroneInputMobile::thrustForwardInput;
        case AxisInput::ThrustLateral: return &DroneInputMobile::thrustLateralInput;
    }
    return nullptr;
}

void zeroChannels() {
    for (AxisInput axis : {AxisInput::Pitch, AxisInput::Roll, AxisInput::Yaw, AxisInput::Throttle,
                           AxisInput::ThrustForward, AxisInput::ThrustLateral})
        *channel(axis) = 0;
}

// Which end of its travel an axis rests at: +1 the positive end, -1 the negative one.
float endOf(AxisReturnTo to) {
    return to == AxisReturnTo::Top ? 1.0f : (to == AxisReturnTo::Bottom ? -1.0f : 0.0f);
}
float endOf(AxisStartPos from) {
    return from == AxisStartPos::Top ? 1.0f : (from == AxisStartPos::Bottom ? -1.0f : 0.0f);
}

// UI elements are read through their rectangles, which run a stale layout
// pass first; the Transform alone may still hold the place of the last one.
Vector3 worldPosition(const GameObject& object) {
    if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->position();
    return object.transform().position();
}

// By its size: a negative travel would give the clamp an empty range and
// pin both values to its ends. One that cannot divide (zero, or a knob
// scaled to infinity) counts as none, so the values stay as they are
// instead of turning into NaN that the drone would fly on.
float usableTravel(float travel) { return std::isfinite(travel) ? std::fabs(travel) : 0.0f; }

const EnumNames<AxisInput> kAxisInputNames = {
    {"None", AxisInput::None},         {"Pitch", AxisInput::Pitch},
    {"Roll", AxisInput::Roll},         {"Yaw", AxisInput::Yaw},
    {"Throttle", AxisInput::Throttle}, {"ThrustForward", AxisInput::ThrustForward},
    {"ThrustLateral", AxisInput::ThrustLateral}};
const EnumNames<AxisReturnTo> kReturnNames = {{"None", AxisReturnTo::None},
                                              {"Center", AxisReturnTo::Center},
                                              {"Bottom", AxisReturnTo::Bottom},
                                              {"Top", AxisReturnTo::Top}};
const EnumNames<AxisStartPos> kStartNames = {
    {"Center", AxisStartPos::Center}, {"Bottom", AxisStartPos::Bottom}, {"Top", AxisStartPos::Top}};

}  // namespace

const ComponentType& DroneInputMobile::type() {
    using T = DroneInputMobile;
    static const ComponentType t = ComponentType::define<T, Component>("DroneInputMobile")
                                       .field("allowX", &T::allowX)
                                       .field("xFactor", &T::xFactor)
                                       .enumField("inputX_Axis", &T::inputX_Axis, kAxisInputNames)
                                       .enumField("returnX", &T::returnX, kReturnNames)
                                       .enumField("startX", &T::startX, kStartNames)
                                       .field("allowY", &T::allowY)
                                       .field("yFactor", &T::yFactor)
                                       .enumField("inputY_Axis", &T::inputY_Axis, kAxisInputNames)
                                       .enumField("returnY", &T::returnY, kReturnNames)
                                       .enumField("startY", &T::startY, kStartNames)
                                       .field("freeTouchMode", &T::freeTouchMode)
                                       .field("hatMode", &T::hatMode)
                                       .field("allowDrag", &T::allowDrag)
                                       .field("maxDelta", &T::maxDelta)
                                       .field("centerBackground", &T::centerBackground)
                                       .field("printInputTarget", &T::m_printInputTarget)
                                       .state("inputTarget", &T::m_inputTarget)
                                       .state("deltaX", &T::m_deltaX)
                                       .state("deltaY", &T::m_deltaY)
                                       .state("centerPos", &T::m_centerPos)
                                       .state("offSet", &T::m_offSet)
                                       .state("returnAxis", &T::m_returnAxis)
                                       .state("firstTime", &T::m_firstTime)
                                       .state("delta", &T::m_delta)
                                       .state("touchDragger", &T::m_touchDragger)
                                       .method("updateCenterPos", &T::updateCenterPos)
                                       .method("updateStartPos", &T::updateStartPos);
    return t;
}

// ------------------------------------------------------------- lifecycle

void DroneInputMobile::awake() { ++s_liveSticks; }

void DroneInputMobile::onDestroy() {
    // The last stick of a scene takes the class-wide state with it, so the
    // next scene starts from rest whatever this one left behind.
    if (--s_liveSticks > 0) return;
    s_liveSticks = 0;
    total = 0;
    s_heldPointers.clear();
    zeroChannels();
}

void DroneInputMobile::start() {
    m_hasStarted = true;
    m_returnAxis = returnsAnyAxis();
    startRoutine(placeAfterFirstFrame());
}

Routine DroneInputMobile::placeAfterFirstFrame() {
    // The canvas has placed every element by then, so the centre is where it shows.
    co_await Wait::endOfFrame();
    updateCenterPos(true);
    updateStartPos();
    m_firstTime = false;
}

void DroneInputMobile::onEnable() {
    if (m_firstTime) {
        // Deactivating the object stops its routines: one that went away
        // before its first frame ended would leave the knob unplaced for good.
        if (m_hasStarted) startRoutine(placeAfterFirstFrame());
        return;
    }
    m_returnAxis = returnsAnyAxis();
    updateCenterPos(m_returnAxis);
    updateStartPos();
}

void DroneInputMobile::onDisable() {
    // A disabled stick hears no release of the pointers holding it.
    for (const HeldPointer& held : m_held) {
        if (auto it = std::find(s_heldPointers.begin(), s_heldPointers.end(), held.id); it != s_heldPointers.end())
            s_heldPointers.erase(it);
        if (total > 0) --total;
    }
    m_held.clear();
    m_inputTarget = {0, 0};
    zeroChannels();
}

void DroneInputMobile::update() {
    if (freeTouchMode) freeTouch();
    route();
}

// ------------------------------------------------------------- placement

float DroneInputMobile::travel() const {
    const GameObject& knob = *gameObject();
    const RectTransform* rect = knob.getComponent<RectTransform>();
    const Vector3 scale = rect ? rect->lossyScale() : knob.transform().lossyScale();
    return maxDelta * scale.length();
}

Vector3 DroneInputMobile::knobPosition() const { return worldPosition(*gameObject()); }

void DroneInputMobile::setKnobPosition(Vector3 position) {
    if (RectTransform* rect = gameObject()->getComponent<RectTransform>())
        rect->setPosition(position);
    else
        transform().setPosition(position);
}

void DroneInputMobile::updateCenterPos(bool goToCenter) {
    const GameObject* background = centerBackground.get();
    m_centerPos = background ? worldPosition(*background) : knobPosition();
    if (!goToCenter) return;
    const float d = usableTravel(travel());
    if (returnX != AxisReturnTo::None) {
        const float e = endOf(returnX);
        setKnobPosition({m_centerPos.x + e * d, knobPosition().y, 0});
        m_inputTarget.x = e * xFactor;
    }
    if (returnY != AxisReturnTo::None) {
        const float e = endOf(returnY);
        setKnobPosition({knobPosition().x, m_centerPos.y + e * d, 0});
        m_inputTarget.y = e * yFactor;
    }
}

void DroneInputMobile::updateStartPos() {
    const float d = usableTravel(travel());
    if (returnX == AxisReturnTo::None) {
        const float e = endOf(startX);
        setKnobPosition({m_centerPos.x + e * d, knobPosition().y, 0});
        m_inputTarget.x = e * xFactor;
    }
    if (returnY == AxisReturnTo::None) {
        const float e = endOf(startY);
        setKnobPosition({knobPosition().x, m_centerPos.y + e * d, 0});
        m_inputTarget.y = e * yFactor;
    }
}

// --------------------------------------------------------------- pointers

void DroneInputMobile::onPointerDown(const PointerEvent& event) {
    ++total;
    s_heldPointers.push_back(event.pointerId);
    m_held.push_back({event.pointerId, event.position});
    if (m_held.size() == 1) grab(event.position);
}

void DroneInputMobile::grab(Vector2 position) {
    updateCenterPos(false);
    const Vector3 knob = knobPosition();
    m_offSet = {position.x - knob.x, position.y - knob.y};
    if (hatMode) calculateInput(position);
}

void DroneInputMobile::onDrag(const PointerEvent& event) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [&](const HeldPointer& h) { return h.id == event.pointerId; });
    // A pointer pressed before the stick was last disabled is no longer its own.
    if (it == m_held.end()) return;
    it->position = event.position;
    if (it != m_held.begin()) return;
    calculateInput(event.position);
    printInput();
}

void DroneInputMobile::onPointerUp(const PointerEvent& event) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [&](const HeldPointer& h) { return h.id == event.pointerId; });
    if (it == m_held.end()) return;
    const bool wasSteering = it == m_held.begin();
    m_held.erase(it);
    if (auto held = std::find(s_heldPointers.begin(), s_heldPointers.end(), event.pointerId);
        held != s_heldPointers.end())
        s_heldPointers.erase(held);
    if (total > 0) --total;
    if (!wasSteering) return;
    updateCenterPos(m_returnAxis);
    if (!m_held.empty()) grab(m_held.front().position);
}

void DroneInputMobile::calculateInput(Vector2 pointer) {
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y)) return;
    m_delta = travel();
    const float d = usableTravel(m_delta);
    const Vector2 from = hatMode ? Vector2{0, 0} : m_offSet;
    m_deltaX = allowX ? Mathf::clamp(pointer.x - from.x - m_centerPos.x, -d, d) : 0.0f;
    m_deltaY = allowY ? Mathf::clamp(pointer.y - from.y - m_centerPos.y, -d, d) : 0.0f;
    if (allowDrag) setKnobPosition({m_centerPos.x + m_deltaX, m_centerPos.y + m_deltaY, m_centerPos.z});
    if (maxDelta == 0 || d == 0) return;
    if (allowX) m_inputTarget.x = xFactor * m_deltaX / d;
    if (allowY) m_inputTarget.y = yFactor * m_deltaY / d;
}

void DroneInputMobile::printInput() const {
    if (!m_printInputTarget) return;
    log().info("Android inputTarget  X = " + formatFloat(m_inputTarget.x) + " Y = " + formatFloat(m_inputTarget.y),
               gameObject());
}

// ------------------------------------------------------------- free touch

void DroneInputMobile::freeTouch() {
    const Input* input = engine().service<Input>();
    if (!input) return;
    const std::vector<Touch>& touches = input->touches();
    if (touches.empty()) {
        // A finger can vanish without an end (a lost window); it steers no more.
        if (m_touchDragger != -1) releaseTouchDragger();
        total = 0;
        return;
    }
    const int touchCount = static_cast<int>(touches.size());
    const float limit = usableTravel(maxDelta);
    for (const Touch& touch : touches) {
        const bool isDragger = touch.fingerId == m_touchDragger;
        switch (touch.phase) {
            case TouchPhase::Began: {
                // A finger that pressed a stick in this same frame is counted
                // in `total` already; without asking which fingers those are,
                // whichever began first would be picked up.
                const bool isOnStick = std::find(s_heldPointers.begin(), s_heldPointers.end(), touch.fingerId) !=
                                       s_heldPointers.end();
                if (total < touchCount && m_touchDragger == -1 && !isOnStick) m_touchDragger = touch.fingerId;
                break;
            }
            case TouchPhase::Moved:
                if (isDragger) {
                    m_delta = maxDelta;
                    m_deltaX = allowX ? Mathf::clamp(xFactor * touch.deltaPosition.x, -limit, limit) : 0.0f;
                    m_deltaY = allowY ? Mathf::clamp(yFactor * touch.deltaPosition.y, -limit, limit) : 0.0f;
                    if (maxDelta != 0) {
                        if (allowX) m_inputTarget.x = m_deltaX;
                        if (allowY) m_inputTarget.y = m_deltaY;
                    }
                }
                printInput();
                break;
            case TouchPhase::Stationary:
                if (isDragger && m_returnAxis) m_inputTarget = {0, 0};
                break;
            // A cancelled finger (the system took the touch) lifts as surely
            // as an ended one; kept, it would steer on at its last rate.
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (isDragger) releaseTouchDragger();
                break;
        }
    }
    if (m_touchDragger != -1 &&
        std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == m_touchDragger; }))
        releaseTouchDragger();
}

void DroneInputMobile::releaseTouchDragger() {
    m_touchDragger = -1;
    if (m_returnAxis) m_inputTarget = {0, 0};
}

void DroneInputMobile::route() const {
    if (float* x = channel(inputX_Axis)) *x = m_inputTarget.x;
    // Both axes on one channel: y wins.
    if (float* y = channel(inputY_Axis)) *y = m_inputTarget.y;
}
