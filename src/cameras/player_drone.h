#pragma once
#include "platform/core/component.h"
#include "platform/core/component_type.h"

class GameObject;

// The seam between the drone the player flies and the camera that follows
// it, so neither needs the other's concrete class. Every drone model a
// camera may follow (the quadcopter's flight model, the assisted drone)
// derives from PlayerDrone; a follow camera derives from DroneFollower. The
// follower's choice is the one record of which drone is the player's: a
// drone reads the player's keys only while the camera it answers to follows
// it. Header only, so the drone models need no camera code to link.
// Main thread only.
class PlayerDrone : public Component {
public:
    // Whether a recorded flight puppets the drone; a camera searching for the
    // player's drone prefers one that flies live.
    virtual bool isPlaybackPuppet() const = 0;
    // The object a first-person camera rides on (the drone's body), or null
    // while the drone has none.
    virtual GameObject* cockpitObject() const = 0;
};

class DroneFollower : public Component {
public:
    // Named as scene authors know the follow camera, for the loader's
    // "'X' has no CameraScript" when a drone's camera field names an object
    // without one. Never registered: scenes place the concrete cameras.
    static const ComponentType& type() {
        static const ComponentType t = ComponentType::define<DroneFollower, Component>("CameraScript");
        return t;
    }

    // The drone object followed now, or null while none is (or it was destroyed).
    virtual GameObject* followedDrone() const = 0;
};
