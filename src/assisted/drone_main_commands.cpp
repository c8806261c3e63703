// The assisted drone's public commands, for keys, controller buttons and
// the scene's buttons and sliders.
#include <algorithm>
#include <string>

#include "assisted/drone_main_script.h"
#include "hud/drone_hud.h"
#include "hud/flash_img.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "scene/snd_player.h"

namespace {
constexpr float kEmptyBattery = 0.01f;
constexpr float kEmergencyCharge = 0.05f;
constexpr float kMessageSeconds = 5;
}  // namespace

void DroneMainScript::recoverAttitude() {
    if (Rigidbody* body = rigidBody.get()) body->setVelocity({0, 0, 0});
    Transform& own = transform();
    own.setLocalEulerAngles({0, own.localEulerAngles().y, 0});
    // Both drags as they were before damage; they were saved when the drone
    // woke, so a drag of 0 comes back as 0 too.
    if (Rigidbody* body = rigidBody.get()) {
        body->drag = linearDrag;
        body->angularDrag = angDrag;
    }
    if (DroneHUD* hud = shownDisplay()) {
        if (hud->fuelTarget <= kEmptyBattery) {
            hud->fuelTarget = kEmergencyCharge;
            // A reading run down to exactly 0 counts as empty, and the frame
            // that recovers checks the battery right after: the charge must
            // show at once or the drone is blocked again before it flies.
            hud->fuel = std::max(hud->fuel, kEmergencyCharge * hud->fuelAmplitude);
        }
        hud->ResetHud();
    }
    isBlocked = false;
    if (FlashImg* button = recoverFlashImgBut.get()) button->isFlashing = false;
    SndPlayer::playClick();
    showAll("Drone Recovered", kMessageSeconds);
}

void DroneMainScript::toogleArcade() {
    mode = nextControlType(mode);
    SndPlayer::playClick();
    showAll(std::string(controlTypeName(mode)) + " Mode", kMessageSeconds);
}

void DroneMainScript::changeCamera() {
    const int count = static_cast<int>(cameras.size());
    while (count > 0) {
        cameraIndex = cameraIndex + 1 < count ? cameraIndex + 1 : 0;
        if (cameras[static_cast<std::size_t>(cameraIndex)]) {
            for (int i = 0; i < count; ++i)
                if (GameObject* camera = cameras[static_cast<std::size_t>(i)].get()) camera->setActive(i == cameraIndex);
            if (RectTransform* area = pitchArea.get()) area->gameObject()->setActive(cameraIndex == 0);
            SndPlayer::playClick();
            return;
        }
        // Missing entries are counted across calls and never reset by a
        // switch: once they add up to the list's length, this call gives up.
        if (camNull >= count) {
            camNull = 0;
            return;
        }
        ++camNull;
    }
}

void DroneMainScript::setBattery(float value, bool useFilter) {
    DroneHUD* hud = shownDisplay();
    if (!hud) return;
    hud->fuelTarget = Mathf::clamp01(value);
    if (!useFilter) hud->fuel = hud->fuelTarget * hud->fuelAmplitude;
}
