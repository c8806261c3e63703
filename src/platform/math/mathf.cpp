/*
 * Implements the scalar helpers that need more than a one-line constexpr: stepping, wrapping,
 * rounding, angle arithmetic and a damped spring. The angle functions rest on deltaAngle, which in
 * turn rests on repeat, so a change to the wrapping rule reaches them all. Nothing is stored
 * between calls; the spring's velocity lives with the caller.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace Mathf {

float moveTowards(float current, float target, float maxDelta) {
    // This also covers current == target, where sign(0) is +1 and the step below would leave the
    // target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 0.0f)) return 0.0f;
    // floor rather than truncation keeps negative t in range: repeat(-90, 360) is -90 - (-1 * 360)
    // = 270.
    float r = t - std::floor(t / length) * length;
    // Float rounding can land on length itself (repeat(-1e-9, 360)); the contract
    // is [0, length), so that is folded back to 0.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float pingPong(float t, float length) {
    // With length 2, t = 3 stays 3 within the period of 4, and 2 - |3 - 2| gives 1, on the way
    // down.
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float triangleWave(float t) { return pingPong(t, 1.0f); }

bool approximately(float a, float b) {
    // The comparison is strict, so the kEpsilon term is what lets 0 equal 0.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

float truncRemainder(float a, float b) { return std::fmod(a, b); }

float roundToEven(float f) {
    float nearest = std::round(f);   // halves away from zero
    // Halving first makes the result even: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(f - std::trunc(f)) == 0.5f) nearest = 2.0f * std::round(f * 0.5f);
    return nearest;
}

bool isNaN(float f) { return std::isnan(f); }

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped gap is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so 350 towards 10 by 5 heads for 370 and gives 355.
    return moveTowards(current, current + delta, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    // The spring aims at a goal no further than maxChange away, which limits the speed; the real
    // target is kept for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Land on the target rather than pass it; the spring would otherwise swing back.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime,
                 float deltaTime) {
    return smoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

}  // namespace Mathf
