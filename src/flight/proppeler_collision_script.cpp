/*
 * Links a propeller's collider to a drone and one of its motors, then passes hits on to that
 * motor. At start the search climbs the parents for a DroneMovement and, once found, picks the
 * nearest entry in its propeller list. ProppelerHitObject relies on both results and does nothing
 * until they are set.
 */
#include "flight/proppeler_collision_script.h"

#include <cstddef>

#include "flight/drone_movement.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"

const ComponentType& ProppelerCollisionScript::type() {
    using T = ProppelerCollisionScript;
    static const ComponentType t = ComponentType::define<T, Component>("ProppelerCollisionScript")
                                       .state("drone", &T::drone)
                                       .state("shortestDistance_index", &T::shortestDistance_index)
                                       .method("ProppelerHitObject", &T::ProppelerHitObject);
    return t;
}

void ProppelerCollisionScript::start() { FindingMyDroneComponent(); }

void ProppelerCollisionScript::FindingMyDroneComponent() {
    constexpr int kMaxAncestors = 20;
    GameObject* ancestor = gameObject()->parent();
    for (int n = 0; ancestor && n < kMaxAncestors; ++n, ancestor = ancestor->parent()) {
        if (auto* found = ancestor->getComponent<DroneMovement>()) {
            drone = found;
            FindMyProppeler();
            return;
        }
    }
}

void ProppelerCollisionScript::FindMyProppeler() {
    // Reset first, so a search that finds nothing leaves no index from an earlier run.
    shortestDistance_index = -1;
    const DroneMovement* owner = drone.get();
    if (!owner) return;
    float best = 999.99f;
    const Vector3 here = transform().position();
    for (std::size_t i = 0; i < owner->proppelers.size(); ++i) {
        const GameObject* propeller = owner->proppelers[i].get();
        // Empty slots are skipped but still counted, so the stored index remains the position in
        // the drone's list.
        if (!propeller) continue;
        const float d = Vector3::distance(here, propeller->transform().position());
        // Strictly less, so with distances 0.4, 0.1 and 0.1 index 1 is kept.
        if (d < best) {
            shortestDistance_index = static_cast<int>(i);
            best = d;
        }
    }
}

void ProppelerCollisionScript::ProppelerHitObject() {
    DroneMovement* owner = drone.get();
    // The list searched may hold more than four entries, so an index above 3 is turned away here
    // too.
    if (!owner || shortestDistance_index < 0 || shortestDistance_index > 3) return;
    owner->SlowdownThisProppelerSpeed(gameObject(), shortestDistance_index);
}
