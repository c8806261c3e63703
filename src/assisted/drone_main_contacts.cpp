// The assisted drone's contacts: bumps and propeller damage.
#include "assisted/drone_main_script.h"
#include "hud/flash_img.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "scene/snd_player.h"

namespace {
// The race gates' pass detectors are triggers the drone must fly through.
constexpr const char* kGateDetector = "Detector";
constexpr float kDamagedDrag = 0.25f;
constexpr float kBumpSpeed = 0.1f;
constexpr float kHitSpeed = 2;
constexpr float kBumpMessageSeconds = 0.75f;
}  // namespace

void DroneMainScript::onTriggerEnter(Collider& other) {
    if (!allowDamage || isBlocked) return;
    const GameObject* otherObject = other.gameObject();
    if (otherObject->name() == kGateDetector) return;
    if (otherObject == gameObject() || otherObject->parent() == gameObject()) return;

    isBlocked = true;
    if (FlashImg* button = recoverFlashImgBut.get()) button->flash();
    showAll(damageMSG, 0);
    SndPlayer::play(damageSND, 1);
    Rigidbody* body = rigidBody.get();
    if (!body) return;
    // Damaged propellers flail: the drone tumbles in a thicker air until
    // recovered, which puts both drags back.
    linearDrag = body->drag;
    body->drag = kDamagedDrag;
    angDrag = body->angularDrag;
    body->angularDrag = kDamagedDrag;
    const PhysicsWorld* world = physics();
    const float g = world ? world->gravity().length() : 0;
    const float mass = body->mass;
    const Vector3 velocity = body->velocity();
    body->addForceAtPosition(-velocity * (mass * g / 5), transform().position(), ForceMode::Impulse);
    // The world velocity taken as a torque in body axes: the kick is the
    // game's own, whatever the drone's heading.
    body->addRelativeTorque(-velocity * (mass * g / 2), ForceMode::Impulse);
}

void DroneMainScript::onCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeVelocity.length();
    if (speed < kBumpSpeed) return;
    if (speed < kHitSpeed)
        bump(touchSND, touchMSG);
    else
        bump(hitSND, hitMSG);
}

void DroneMainScript::bump(const AudioClipPtr& clip, const std::string& msg) {
    if (!msg.empty() && !isBlocked) showAll(msg, kBumpMessageSeconds);
    if (clip) SndPlayer::play(clip, 1);
}
