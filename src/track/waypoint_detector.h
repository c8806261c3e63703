#pragma once
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class AudioSource;
class BoxCollider;
class TrackManager;

// The trigger volume of one gate: sits on the gate's "Detector" child next to
// a BoxCollider, which it makes a trigger on waking. Hierarchy: track object
// (TrackManager) → gate → "Detector"; the gate's optional "sound" child is its
// sibling. The track switches this object on only while its gate is the
// current target, so every pass it reports is a pass of the current gate.
//
// A collider counts as the player when the topmost ancestor of its object is
// tagged "Player": colliders anywhere in the drone's hierarchy pass the gate,
// a "Player"-tagged part of something else does not. Main thread only.
class WaypointDetector : public Component {
public:
    DRONESIM_COMPONENT(WaypointDetector)

    // The TrackManager on the detector's grandparent, bound on waking; empty
    // when the grandparent has none (a pass then only plays the sound).
    Ref<TrackManager> trackManager;

    void awake() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<BoxCollider> m_thisCollider;
    Ref<AudioSource> m_passSound;
};
