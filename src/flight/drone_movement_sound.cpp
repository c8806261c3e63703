/*
 * Drives the drone's engine, angular and static sounds from its flight state. The lookup fills
 * three source fields, and the per-frame method sets pitch and volume on whichever of them are
 * set, using the conditioned stick values and the published angular velocity. An unset source is
 * skipped, so each sound works without the others.
 */
#include <cmath>
#include <string>

#include "flight/drone_movement_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void DroneMovementScript::FindDroneSoundComponent() {
    auto find = [this](Ref<AudioSource>& slot, const std::string& childName) {
        GameObject* child = gameObject()->findChild(childName);
        if (!child) {
            // Information, not a warning: a drone may well fly without a sound.
            log().info("No Sound Child GameObject -> " + gameObject()->path() + " has no direct child named \"" +
                              childName + "\"; the drone runs without that sound.",
                          gameObject());
            return;
        }
        if (auto* source = child->getComponent<AudioSource>()) {
            slot = source;
            return;
        }
        log().warning("Found " + childName + " but it has no AudioSource component.", child);
    };
    find(droneSound, "drone_sound");
    find(droneAngularSound, "drone_angularSound");
    find(droneStaticSound, "drone_staticSound");
}

void DroneMovementScript::DroneSound() {
    if (AudioSource* engineSound = droneSound.get()) {
        // With Horizontal_L and Horizontal_J both at 0.5 and no throttle, e is 1, so an amplifier
        // of 1 gives pitch 2. At rest, pitch is 1 and volume 0.
        const float e =
            std::fabs(Horizontal_L) + std::fabs(Horizontal_J) + std::fabs(Vertical_I) + std::fabs(Vertical_K);
        engineSound->setPitch(dronePitchAmplifier * e + 1);
        engineSound->setVolume(soundMultiplier * e);
    }
    if (AudioSource* angularSound = droneAngularSound.get()) {
        const float a =
            std::fabs(Horizontal_D) + std::fabs(Horizontal_A) + std::fabs(Vertical_W) + std::fabs(Vertical_S);
        angularSound->setVolume(angularSoundMultiplier * a);
    }
    // The angular velocity is a magnitude, so turning either way shifts the pitch alike.
    if (AudioSource* staticSound = droneStaticSound.get())
        staticSound->setPitch(staticSoundStartPos + staticSoundMultiplier * angularVelocity);
}
