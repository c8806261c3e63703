#pragma once
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "flight/drone_movement_script.h"
#include "flight/force_workers.h"
#include "flight/profile.h"

// The one list of the flight model's members that are copied elsewhere: from
// the selected flight profile (UpdateValuesFromEditor) and into the three
// workers' inputs (published at the end of each fixed step and frame). A new
// tuning value or worker input is one entry here plus its declarations; the
// scene field tables stay next to their classes.
//
// Each entry names a DroneMovementScript member and, where it has them, the
// Profile member it is copied from and the worker input members it is
// published to (a stick value may feed two workers).
template <class V>
struct FlightMember {
    using Drone = DroneMovementScript;
    V Drone::*drone;
    V Profile::*profile = nullptr;
    V MotorsCycleInputs::*motors = nullptr;
    V DragCycleInputs::*drag = nullptr;
    V RotationCycleInputs::*rotation = nullptr;

    constexpr FlightMember fromProfile(V Profile::*m) const { return with(&FlightMember::profile, m); }
    constexpr FlightMember toMotors(V MotorsCycleInputs::*m) const { return with(&FlightMember::motors, m); }
    constexpr FlightMember toDrag(V DragCycleInputs::*m) const { return with(&FlightMember::drag, m); }
    constexpr FlightMember toRotation(V RotationCycleInputs::*m) const { return with(&FlightMember::rotation, m); }

private:
    template <class Slot, class M>
    constexpr FlightMember with(Slot slot, M m) const {
        FlightMember copy = *this;
        copy.*slot = m;
        return copy;
    }
};

template <class V>
constexpr FlightMember<V> flightMember(V DroneMovementScript::*m) {
    return FlightMember<V>{m};
}

namespace flight_members_detail {
using D = DroneMovementScript;
using P = Profile;
using M = MotorsCycleInputs;
using G = DragCycleInputs;
using R = RotationCycleInputs;
}  // namespace flight_members_detail

inline constexpr auto kFlightMembers = [] {
    using namespace flight_members_detail;
    return std::tuple{
        // ---- flight profile tuning
        flightMember(&D::maxSpeed).fromProfile(&P::maxSpeed).toDrag(&G::maxSpeed),
        flightMember(&D::maxThrottleForce).fromProfile(&P::maxThrottleForce).toMotors(&M::maxThrottleForce),
        flightMember(&D::maxPitchForce).fromProfile(&P::maxPitchForce).toRotation(&R::maxPitchForce),
        flightMember(&D::maxRollForce).fromProfile(&P::maxRollForce).toRotation(&R::maxRollForce),
        flightMember(&D::maxRotateForce).fromProfile(&P::maxRotateForce).toRotation(&R::maxRotateForce),
        flightMember(&D::angleLocked).fromProfile(&P::angleLocked).toRotation(&R::angleLocked),
        flightMember(&D::angleLimit).fromProfile(&P::angleLimit).toRotation(&R::angleLimit),
        flightMember(&D::dronePitchAmplifier).fromProfile(&P::dronePitchAmplifier),
        flightMember(&D::soundMultiplier).fromProfile(&P::soundMultiplier),
        flightMember(&D::angularSoundMultiplier).fromProfile(&P::angularSoundMultiplier),
        flightMember(&D::staticSoundMultiplier).fromProfile(&P::staticSoundMultiplier),
        flightMember(&D::staticSoundStartPos).fromProfile(&P::staticSoundStartPos),
        flightMember(&D::minDrag).fromProfile(&P::minDrag).toDrag(&G::minDrag),
        flightMember(&D::maxDrag).fromProfile(&P::maxDrag).toDrag(&G::maxDrag),
        flightMember(&D::dragValueCurve).fromProfile(&P::speedValueCurve).toDrag(&G::dragValueCurve),
        flightMember(&D::inputThrottleCurve).fromProfile(&P::inputThrottleCurve),
        flightMember(&D::inputPitchThrottleCurve)
            .fromProfile(&P::inputPitchThrottleCurve)
            .toRotation(&R::inputPitchThrottleCurve),
        flightMember(&D::inputYawThrottleCurve)
            .fromProfile(&P::inputYawThrottleCurve)
            .toRotation(&R::inputYawThrottleCurve),
        flightMember(&D::inputRollThrottleCurve)
            .fromProfile(&P::inputRollThrottleCurve)
            .toRotation(&R::inputRollThrottleCurve),
        flightMember(&D::maxAngularDrag).fromProfile(&P::maxAngularDrag),
        flightMember(&D::minAngularDrag).fromProfile(&P::minAngularDrag),
        flightMember(&D::angularDragZeroingTime).fromProfile(&P::angularDragZeroingTime),
        flightMember(&D::rotationSlowDown).fromProfile(&P::rotationSlowDown),
        // ---- per-step inputs of the workers
        flightMember(&D::maxPercentageOfForceDrop).toMotors(&M::maxPercentageOfForceDrop),
        flightMember(&D::throttleForce).toMotors(&M::throttleForce),
        flightMember(&D::joystick_turned_on).toRotation(&R::joystick_turned_on),
        flightMember(&D::customFeed).toRotation(&R::customFeed),
        flightMember(&D::Vertical_W).toMotors(&M::Vertical_W).toRotation(&R::Vertical_W),
        flightMember(&D::Vertical_S).toRotation(&R::Vertical_S),
        flightMember(&D::Horizontal_D).toMotors(&M::Horizontal_D).toRotation(&R::Horizontal_D),
        flightMember(&D::Horizontal_A).toRotation(&R::Horizontal_A),
        flightMember(&D::Horizontal_J).toRotation(&R::Horizontal_J),
        flightMember(&D::Horizontal_L).toMotors(&M::Horizontal_L).toRotation(&R::Horizontal_L),
        flightMember(&D::velocity).toDrag(&G::velocity),
        flightMember(&D::deltaTime).toDrag(&G::deltaTime),
        flightMember(&D::fixedDeltaTime).toMotors(&M::fixedDeltaTime).toRotation(&R::fixedDeltaTime),
        flightMember(&D::ourDroneTransformUp).toRotation(&R::ourDroneTransformUp),
        flightMember(&D::ourDroneTransformRight).toRotation(&R::ourDroneTransformRight),
        flightMember(&D::ourDroneTransformForward).toRotation(&R::ourDroneTransformForward),
        flightMember(&D::ourDroneRotation).toRotation(&R::ourDroneRotation),
    };
}();

// Calls `visit(entry)` for every entry, in list order.
template <class Visit>
constexpr void forEachFlightMember(Visit&& visit) {
    std::apply([&](const auto&... entry) { (visit(entry), ...); }, kFlightMembers);
}

// One entry of the list as a compile-time constant of its own type.
template <std::size_t I>
struct FlightMemberAt {
    static constexpr auto entry = std::get<I>(kFlightMembers);
};

// Calls `visit(FlightMemberAt<I>{})` for every entry, in list order. Where a
// copy runs every step: the visitor reads the entry as a constant
// (std::remove_cvref_t<decltype(at)>::entry), so its member pointers and
// their checks fold into plain field copies.
template <class Visit>
constexpr void forEachFlightMemberAt(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(FlightMemberAt<I>{}), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(kFlightMembers)>>>{});
}

namespace flight_members_detail {

// Converts to anything: counts an aggregate's members by how many of these
// its brace initialiser takes.
struct AnyValue {
    template <class T>
    operator T() const;
};

template <class T, class... Taken>
constexpr std::size_t memberCount() {
    if constexpr (requires { T{Taken{}..., AnyValue{}}; })
        return memberCount<T, Taken..., AnyValue>();
    else
        return sizeof...(Taken);
}

template <class Has>
constexpr std::size_t entryCount(Has has) {
    std::size_t n = 0;
    forEachFlightMember([&](const auto& e) { n += has(e) ? 1 : 0; });
    return n;
}

}  // namespace flight_members_detail

// A member added to a profile or a worker's inputs without an entry above
// would silently stay at its default; these make it a build error instead.
static_assert(flight_members_detail::entryCount([](const auto& e) { return e.profile != nullptr; }) ==
                  flight_members_detail::memberCount<Profile>(),
              "every Profile member needs an entry in kFlightMembers");
static_assert(flight_members_detail::entryCount([](const auto& e) { return e.motors != nullptr; }) ==
                  flight_members_detail::memberCount<MotorsCycleInputs>(),
              "every MotorsCycleInputs member needs an entry in kFlightMembers");
static_assert(flight_members_detail::entryCount([](const auto& e) { return e.drag != nullptr; }) ==
                  flight_members_detail::memberCount<DragCycleInputs>(),
              "every DragCycleInputs member needs an entry in kFlightMembers");
static_assert(flight_members_detail::entryCount([](const auto& e) { return e.rotation != nullptr; }) ==
                  flight_members_detail::memberCount<RotationCycleInputs>(),
              "every RotationCycleInputs member needs an entry in kFlightMembers");
