/*
 * Turns a player's entry into a gate's box into a pass sound and a call to the track. Waking
 * climbs two parents to bind the track, looks among the detector's siblings for the sound and
 * makes the box a trigger. A later contact works from those stored references and skips whichever
 * is empty.
 */
#include "track/waypoint_detector.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/physics/box_collider.h"
#include "track/track_manager.h"

const ComponentType& WaypointDetector::type() {
    static const ComponentType t =
        ComponentType::define<WaypointDetector, Component>("WaypointDetector")
            .field("trackManager", &WaypointDetector::trackManager);
    return t;
}

void WaypointDetector::awake() {
    // Each step is tried even when an earlier one failed.
    GameObject* gate = gameObject()->parent();
    GameObject* track = gate ? gate->parent() : nullptr;
    // A missing gate leaves track null as well, so this one test covers both breaks in the chain.
    // The message tells them apart: without a gate it names the parent, with a gate at the top of
    // the hierarchy the grandparent.
    if (!track) {
        log().error("Did not found TrackManager by name, try checking your track manager name. ->" +
                        std::string("'") + gameObject()->path() + "' has no " + (gate ? "grandparent" : "parent") +
                        " to carry the TrackManager",
                    gameObject());
    } else {
        trackManager = track->getComponent<TrackManager>();
    }

    GameObject* sound = gate ? gate->findChild("sound") : nullptr;
    if (!sound) {
        const std::string failure = gate ? std::string("'").append(gate->path()) + "' has no child named \"sound\""
                                         : std::string("'").append(gameObject()->path()) + "' has no parent gate";
        log().error("Did not found sound gameobject. -> " + failure, gameObject());
    } else {
        m_passSound = sound->getComponent<AudioSource>();
    }

    m_thisCollider = gameObject()->getComponent<BoxCollider>();
    // Set here, so the gate does not depend on the flag stored with the collider.
    if (BoxCollider* collider = m_thisCollider.get())
        collider->isTrigger = true;
    else
        log().warning("WaypointDetector on '" + gameObject()->path() +
                          "' has no BoxCollider: nothing can pass this gate",
                      gameObject());
}

void WaypointDetector::onTriggerEnter(Collider& other) {
    GameObject* root = other.gameObject()->root();
    if (!root->compareTag("Player")) return;
    // An empty reference skips only its own step: a gate without a sound still advances the track.
    if (AudioSource* sound = m_passSound.get()) sound->play();
    // The track switches this detector off during the call, so a second
    // collider of the drone entering in the same step gets no report.
    if (TrackManager* track = trackManager.get()) track->PassedThroughThisPoint(gameObject()->parent());
}
