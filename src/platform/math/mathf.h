#pragma once
#include <cmath>
#include <limits>

// Scalar helpers with the classic engine's semantics (the game's components were
// written against them). Angles are in degrees unless a name says otherwise.
// Every function is pure and safe from any thread.
namespace Mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;
// Smallest positive normal float. Normal rather than denormal so it stays non-zero
// when a platform flushes denormals to zero.
inline constexpr float kEpsilon = std::numeric_limits<float>::min();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
constexpr int clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

// a + (b - a) * t with t clamped to 0..1.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// Steps current towards target by at most maxDelta; never overshoots. A negative
// maxDelta moves away from the target.
float moveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length) for any sign of t (never returns length itself, even
// when float rounding would). length must be > 0; otherwise returns 0.
float repeat(float t, float length);
// Goes 0 -> length -> 0 as t grows, period 2 * length; defined for negative t.
float pingPong(float t, float length);
// pingPong(t, 1): rises 0..1 over one unit, falls 1..0 over the next.
float triangleWave(float t);

// |b - a| < max(1e-6 * max(|a|, |b|), kEpsilon * 8): relative for large values,
// absolute (a few ulps of the smallest normal) near zero.
bool approximately(float a, float b);

// +1 for f >= 0 (zero and negative zero included), -1 otherwise (NaN gives -1).
constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
// Truncating remainder, sign of the dividend (std::fmod): truncRemainder(-7, 3) = -1.
float truncRemainder(float a, float b);
// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
// independent of the floating-point rounding mode.
float roundToEven(float f);
bool isNaN(float f);

// Shortest signed difference from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// Blends a towards b along the shorter way round: the gap is brought into
// -180..180 first; the result is NOT wrapped into 0..360 (lerpAngle(350, 10, 1) = 370).
float lerpAngle(float a, float b, float t);
// moveTowards for angles: takes the shorter way and lands exactly on target
// (unwrapped, as given) once within maxDelta.
float moveTowardsAngle(float current, float target, float maxDelta);

// Critically damped spring towards target (Game Programming Gems 4, ch. 1.10).
// velocity is carried between calls by the caller; smoothTime is roughly the time
// to reach the target (clamped to >= 1e-4); speed is limited to maxSpeed. Never
// overshoots the target. deltaTime is the step (the caller's, never the wall
// clock); deltaTime <= 0 returns current and leaves velocity untouched.
float smoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// The same with no speed limit. Note the argument order: the fifth argument here
// is the time step, not a speed.
float smoothDamp(float current, float target, float& velocity, float smoothTime,
                 float deltaTime);

}  // namespace Mathf
