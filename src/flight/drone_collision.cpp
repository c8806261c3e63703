#include "flight/drone_collision.h"

#include "flight/proppeler_collision_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace {

// Hosts a spark's clean-up routine on the spark itself: a routine ends with
// its host, and the drone may go away before its sparks do.
class SparksCleanerHost : public Component {
public:
    DRONESIM_COMPONENT(SparksCleanerHost)
};

const ComponentType& SparksCleanerHost::type() {
    static const ComponentType t = ComponentType::define<SparksCleanerHost, Component>("SparksCleanerHost");
    return t;
}

}  // namespace

const ComponentType& DroneCollision::type() {
    static const ComponentType t =
        ComponentType::define<DroneCollision, Component>("DroneCollision").field("sparks", &DroneCollision::sparks);
    return t;
}

void DroneCollision::awake() {
    if (!sparks) log().warning("Missing sparks particle prefab!", gameObject());
}

void DroneCollision::onCollisionEnter(const Collision& collision) { handleContact(collision); }
void DroneCollision::onCollisionStay(const Collision& collision) { handleContact(collision); }

void DroneCollision::handleContact(const Collision& collision) {
    if (collision.contacts.empty()) return;
    const Collider* own = collision.contacts.front().thisCollider;
    if (!own) return;
    auto* propeller = own->gameObject()->getComponent<ProppelerCollisionScript>();
    if (!propeller) return;
    propeller->ProppelerHitObject();
    SparkCreator(collision);
}

void DroneCollision::SparkCreator(const Collision& collision) {
    if (!collision.gameObject || collision.contacts.empty()) return;
    const GameObject* effect = sparks.get();
    if (!effect) {
        log().error("You did not assign a spark prefab effect, default is located in Vornak/Prefabs/...", gameObject());
        return;
    }
    const auto& contact = collision.contacts.front();
    // Up turned onto the normal, then −90° about x: the effect's forward axis
    // (its emission direction) ends up along the normal, away from what was hit.
    const Quaternion orientation =
        Quaternion::fromToRotation(Vector3::up(), contact.normal) * Quaternion::euler(-90, 0, 0);
    GameObject* spark = scene().instantiate(*effect, contact.point, orientation);
    const Vector3 scale = transform().localScale() * 2.0f;
    spark->transform().setLocalScale(scale);
    for (GameObject* child : spark->children()) child->transform().setLocalScale(scale);

    Component* host = spark->addComponent<SparksCleanerHost>();
    // A copy of an inactive template cannot host a routine; the drone does.
    if (!host->isActiveAndEnabled()) host = this;
    host->startRoutine("SparksCleaner", SparksCleaner(spark));
}

Routine DroneCollision::SparksCleaner(Ref<GameObject> spark) {
    co_await Wait::seconds(1);
    if (GameObject* placed = spark.get()) placed->destroy();
}
