#pragma once
#include <string>
#include <utility>

#include "platform/math/vector3.h"

class RecordType;

// One sample of the quadcopter, taken once per rendered frame while recording
// and replayed one per frame. Plain value; the field names are those of the
// flight record files' history.
struct DataReadingStructure {
    float Roll = 0;
    float Pitch = 0;
    float Yaw = 0;
    float Throttle = 0;
    Vector3 Position{0, 0, 0};
    Vector3 Rotation{0, 0, 0};          // Euler degrees, each 0 to below 360
    Vector3 Velocity{0, 0, 0};          // world m/s
    Vector3 AngularVelocity{0, 0, 0};   // world rad/s
    float Drag = 0;
    float AngularDrag = 0;
    std::string LeftHanded = "False";   // "True"/"False"; turned into a bool only on playback

    DataReadingStructure() = default;
    DataReadingStructure(float roll, float pitch, float yaw, float throttle, Vector3 position, Vector3 rotation,
                         Vector3 velocity, Vector3 angularVelocity, float drag, float angularDrag,
                         std::string leftHanded)
        : Roll(roll), Pitch(pitch), Yaw(yaw), Throttle(throttle), Position(position), Rotation(rotation),
          Velocity(velocity), AngularVelocity(angularVelocity), Drag(drag), AngularDrag(angularDrag),
          LeftHanded(std::move(leftHanded)) {}

    // Scene data (a Playback's samples) writes a sample as an object of the
    // fields above.
    static const RecordType& fieldTable();
};
