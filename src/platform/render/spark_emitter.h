#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

// One spark, in world space.
struct Spark {
    Vector3 position;
    Vector3 velocity;   // m/s
    float age = 0;      // seconds since emitted
    float lifetime = 0;
};

// A burst of short-lived sparks: when the component starts it throws `count`
// sparks from its position into a cone about its forward axis; they fall,
// slow down, fade from startColor to endColor and vanish after their
// lifetime. The object itself stays until something destroys it (a spark
// template instance is removed by its owner). Simulated in the frame
// handler with the frame duration, so it is the same in headless runs; the
// spread comes from a generator of its own, not the engine's, so drawing
// sparks never changes what the game's random draws give.
//
// The object's world scale (its largest axis) scales speed and size.
class SparkEmitter : public Component {
public:
    DRONESIM_COMPONENT(SparkEmitter)

    // scene-settable fields
    int count = 24;
    float speed = 4;              // m/s at scale 1
    float speedSpread = 0.5f;     // each spark's speed is speed * (1 - spread .. 1)
    float coneAngle = 35;         // degrees from the forward axis
    float lifetime = 0.45f;       // seconds
    float lifetimeSpread = 0.4f;  // each spark's lifetime is lifetime * (1 - spread .. 1)
    float gravityScale = 1;       // of 9.81 m/s^2 downwards
    float drag = 2;               // per second
    float size = 0.03f;           // streak width in metres at scale 1
    float streakSeconds = 0.03f;  // streak length as the distance flown in this time
    Color startColor{1, 0.9f, 0.5f, 1};
    Color endColor{1, 0.25f, 0.05f, 0};
    bool playOnStart = true;

    // Throws `sparks` more now (the burst of start() calls this).
    void emit(int sparks);
    const std::vector<Spark>& sparks() const { return m_sparks; }
    // The colour of a spark at its age.
    Color colorOf(const Spark& spark) const;
    // World-space streak width of the sparks.
    float worldSize() const;

    void start() override;
    void update() override;

private:
    float uniform();   // 0..1

    std::vector<Spark> m_sparks;
    std::uint32_t m_seed = 0;
};
