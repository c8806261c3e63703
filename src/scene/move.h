#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Rigidbody;

// A walker on a small planet: the sticks turn it and walk it along its own
// axes, Space jumps, it stands upright on the planet every frame, and on or
// inside the surface it is held on it (losing any speed into the planet);
// above, an inverse-square pull (an impulse every frame, so its strength
// depends on the frame rate) brings it back down.
class Move : public Component {
public:
    DRONESIM_COMPONENT(Move)

    // scene-settable fields, in declared order
    Ref<GameObject> planet;
    float w = 30;          // turn rate at full stick, degrees per second
    float velocity = 5;    // walking speed, metres per second at full stick
    float radius = 11;     // planet surface radius, metres
    float jumpForce = 5;   // impulse along the walker's up axis, N·s
    float g = 10;          // pull strength: impulse g / distance² per frame
    bool jump = false;     // airborne
    // The walker's own body, fetched when it starts.
    Ref<Rigidbody> rigidbody;

    void start() override;
    void update() override;

private:
    void standUp();
    void holdOnGround();
};
