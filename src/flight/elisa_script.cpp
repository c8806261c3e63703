/*
 * Spins the drone's propeller blades by writing their local rotations from one accumulated angle.
 * Each update first picks the moving or idle speed from the pilot's commands, then advances the
 * angle by that speed and poses the blades. The base type holds the state and both steps, while
 * the derived type's update runs them in that order. Without a drone component on the same game
 * object, the blades turn at the idle speed.
 */
#include "flight/elisa_script.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "flight/drone_movement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"

const ComponentType& ElisaScript::type() {
    using T = ElisaScript;
    static const ComponentType t = ComponentType::define<T, Component>("ElisaScript")
                                       .field("elisa", &T::elisa)
                                       .field("idleRotationSpeed", &T::idleRotationSpeed)
                                       .field("movingRotationSpeed", &T::movingRotationSpeed)
                                       .field("elisaAngle", &T::elisaAngle)
                                       .field("spinDifference", &T::spinDifference)
                                       .field("currentYRotation", &T::currentYRotation)
                                       .field("rotationSpeed", &T::rotationSpeed)
                                       .state("droneMovementScript", &T::droneMovementScript);
    return t;
}

const ComponentType& DronePropelers::type() {
    static const ComponentType t = ComponentType::define<DronePropelers, ElisaScript>("DronePropelers");
    return t;
}

void ElisaScript::awake() { droneMovementScript = gameObject()->getComponent<DroneMovement>(); }

void ElisaScript::RotationInputs() {
    bool isCommanded = false;
    if (const DroneMovement* drone = droneMovementScript.get()) {
        // Without an input service the keys are passed over and the conditioned values alone
        // decide.
        if (const Input* in = m_input.get(engine()))
            for (KeyCode key : {drone->forward, drone->downward, drone->downButton, drone->leftward, drone->rightward,
                                drone->upward})
                isCommanded = isCommanded || in->getKey(key);
        // The comparison is exact, so even a tiny non-zero value selects the moving speed.
        isCommanded = isCommanded || drone->Vertical_W != 0 || drone->Horizontal_D != 0 || drone->Vertical_I != 0 ||
                      drone->Horizontal_L != 0;
    }
    rotationSpeed = isCommanded ? movingRotationSpeed : idleRotationSpeed;
}

void ElisaScript::RotationDifferentials() {
    // Scaling by frame time keeps the spin independent of frame rate: a speed of 300 over 0.02 s
    // adds 6.
    currentYRotation += time().deltaTime() * rotationSpeed;
    // Bits, not values: -0 turns the blades by other bits than 0.
    if (!m_sweep || std::bit_cast<std::uint32_t>(m_sweep->xDegrees()) != std::bit_cast<std::uint32_t>(elisaAngle))
        m_sweep.emplace(elisaAngle, 0.0f);
    // The blades share two turns (one each way), worked out together, once,
    // when the first blade takes one.
    std::optional<Quaternion::YawSweep::BothWays> turns;
    for (std::size_t i = 0; i < elisa.size(); ++i) {
        GameObject* blade = elisa[i].get();
        // An empty slot still uses up its index, so the blades after it keep their direction.
        if (!blade) continue;
        if (!turns) {
            // Without spinDifference the second turn stays at its default, which is never read
            // because isReversed is then false.
            turns = spinDifference ? m_sweep->atBothWays(currentYRotation)
                                   : Quaternion::YawSweep::BothWays{m_sweep->at(currentYRotation), {}};
        }
        // With four blades, 1 and 3 take the reversed turn, 0 and 2 the other.
        const bool isReversed = spinDifference && i % 2 == 1;
        blade->transform().setLocalRotation(isReversed ? turns->reversed : turns->turned);
    }
}

void DronePropelers::awake() { ElisaScript::awake(); }

void DronePropelers::update() {
    RotationInputs();
    RotationDifferentials();
}
