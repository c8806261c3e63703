#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/ui/pointer_handler.h"

// An on-screen stick for touch screens: the component sits on the knob, a
// UI element on a screen-space canvas (world units are screen pixels, which
// the arithmetic below relies on). Dragging the knob gives one value per
// screen axis; each value is routed every frame into one of the six
// class-wide channels the assisted drone reads. The mouse drives it like a
// finger, and several fingers hold several sticks at once.
//
// A stick follows one pointer at a time, the earliest of those holding it:
// a second finger on the same knob counts in `total` but steers only once
// the first one lifts. A stick that is disabled gives up the pointers that
// hold it (its release never comes), so `total` keeps counting only
// pointers that are really held on sticks.
//
// The travel is `maxDelta` times the length of the knob's world scale taken
// as a 3-vector (√3 for scale 1): D = 15 × √3 ≈ 25.98 pixels by default.
// Values run from −factor to +factor over it. `maxDelta` 0 freezes the
// values (the knob still follows, pinned to the centre); a negative one
// counts by its size.
class DroneInputMobile : public Component, public PointerHandler {
public:
    DRONESIM_COMPONENT(DroneInputMobile)

    // The channel an axis feeds.
    enum class AxisInput { None, Pitch, Roll, Yaw, Throttle, ThrustForward, ThrustLateral };
    // Where an axis springs back to on release; Top is the positive end
    // (right for x, up for y), Bottom the negative one.
    enum class AxisReturnTo { None, Center, Bottom, Top };
    // Where an axis that does not spring back starts.
    enum class AxisStartPos { Center, Bottom, Top };

    // Class-wide, shared by every stick. The channels keep the last values
    // routed into them until a stick routes new ones or any stick is
    // disabled (which zeroes all six). All of them, and `total`, start from
    // zero again once the last stick of a scene is gone.
    // Pointers held down on sticks now; free-touch mode tells stick touches
    // from free ones by it.
    static inline int total = 0;
    static inline float pitchInput = 0;
    static inline float rollInput = 0;
    static inline float yawInput = 0;
    static inline float throttleInput = 0;
    static inline float thrustForwardInput = 0;
    static inline float thrustLateralInput = 0;

    // scene-settable fields, in declared order
    bool allowX = true;
    float xFactor = 1;
    AxisInput inputX_Axis = AxisInput::None;
    AxisReturnTo returnX = AxisReturnTo::Center;
    // Used only while returnX is None.
    AxisStartPos startX = AxisStartPos::Center;
    bool allowY = true;
    float yFactor = 1;
    AxisInput inputY_Axis = AxisInput::None;
    AxisReturnTo returnY = AxisReturnTo::Center;
    AxisStartPos startY = AxisStartPos::Center;
    // A finger anywhere that holds no stick steers the axes by its movement
    // per frame: values are the movement times the factor, limited to
    // ±maxDelta, not divided by the travel.
    bool freeTouchMode = false;
    // The knob jumps to the pointer instead of following it from where it was pressed.
    bool hatMode = false;
    // Move the knob with the pointer; otherwise only the values change.
    bool allowDrag = false;
    // Knob travel from the centre, in canvas units before the knob's scale.
    float maxDelta = 15;
    // Marks the stick's centre; without it the knob's own position at each
    // press is the centre, so a knob that stays where it is dropped makes
    // that place the new centre.
    Ref<GameObject> centerBackground;

    // Reads the centre again; with `goToCenter` each axis that springs back
    // is put at its rest place and given its rest value.
    void updateCenterPos(bool goToCenter);
    // Puts each axis that does not spring back at its start place, with its start value.
    void updateStartPos();

    // The stick's current (x, y) values.
    Vector2 inputTarget() const { return m_inputTarget; }
    // The finger free-touch mode follows; -1 = none.
    int touchDragger() const { return m_touchDragger; }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

private:
    struct HeldPointer {
        int id;
        Vector2 position;
    };

    Routine placeAfterFirstFrame();
    // The pointer at `position` starts steering: a press, or a hand-over.
    void grab(Vector2 position);
    void calculateInput(Vector2 pointer);
    void freeTouch();
    void releaseTouchDragger();
    void route() const;
    void printInput() const;
    // The travel in screen units: maxDelta times the length of the knob's world scale.
    float travel() const;
    Vector3 knobPosition() const;
    void setKnobPosition(Vector3 position);
    bool returnsAnyAxis() const { return returnX != AxisReturnTo::None || returnY != AxisReturnTo::None; }

    // Working state; the inspector shows it under these names.
    Vector2 m_inputTarget{0, 0};
    float m_deltaX = 0;
    float m_deltaY = 0;
    Vector3 m_centerPos{0, 0, 0};
    Vector2 m_offSet{0, 0};
    // Logs the values while dragging (diagnostics).
    bool m_printInputTarget = false;
    bool m_returnAxis = true;
    bool m_firstTime = true;
    bool m_hasStarted = false;
    float m_delta = 0;
    int m_touchDragger = -1;
    // In press order; the front one steers.
    std::vector<HeldPointer> m_held;

    // Every pointer held on a stick of the scene, one entry per hold: a
    // free touch is never one of these, even when it began in the same
    // frame as a touch on a stick.
    static inline std::vector<int> s_heldPointers;
    // Sticks that woke and are not yet destroyed.
    static inline int s_liveSticks = 0;
};
