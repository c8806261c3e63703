/*
 * Carries stored settings into the live scene and picks up changes made outside the settings page.
 * start() first copies the drones' profiles and finds the camera and window, then applies each
 * stored key through apply(), which picks the target by key. A change through set() is stored
 * first and then applied from the model, while update() goes the other way, comparing the chase
 * distance and full-screen state with those last seen and storing what changed. Rates are computed
 * from the copied profiles, so those must be taken before anything is applied.
 */
#include "settings/player_settings.h"

#include <cmath>
#include <string>

#include "cameras/camera_script.h"
#include "flight/drone_movement_script.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/fields/field_codec.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/render/display_mode.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scene/click.h"

using namespace setting_keys;

const ComponentType& PlayerSettings::type() {
    using T = PlayerSettings;
    static const ComponentType t = ComponentType::define<T, Component>("PlayerSettings")
                                       .field("skies", &T::skies)
                                       .field("sun", &T::sun)
                                       .field("ground", &T::ground)
                                       .field("skyPicker", &T::skyPicker)
                                       .method("ResetProfile", &T::ResetProfile)
                                       .method("SetSky", &T::SetSky);
    return t;
}

namespace {

// The stick-curve slot the page plots; pitch and roll share their shape in
// the shipped profiles.
const CurveRef& plottedCurve(const Profile& p) { return p.inputPitchThrottleCurve; }

// The direction in which the zoom moves the camera: height and depth change in the ratio of the
// two sensitivities.
Vector3 zoomStep(const CameraScript& camera) {
    return {0, camera.yScrollAmountSensitivity, camera.zScrollAmountSensitivity};
}

}  // namespace

// Until this has run there is no model: value() gives 0 and set(), ResetProfile() and SetSky() do
// nothing.
void PlayerSettings::awake() { m_model = std::make_unique<SettingsModel>(engine().settings(), log()); }

void PlayerSettings::start() {
    // These copies must be taken before the loop below applies any rates, or already changed
    // curves would pass for the shipped ones.
    for (DroneMovementScript* drone : scene().findObjectsOfType<DroneMovementScript>(true))
        m_shipped.push_back({Ref<DroneMovementScript>(drone), drone->profiles});
    // Found once: the frame handler below must not search the scene each frame.
    m_followCamera = Ref<CameraScript>(scene().findObjectOfType<CameraScript>(true));
    m_display = engine().service<DisplayMode>();
    for (const SettingDefinition& definition : settingTable())
        if (m_model->isStored(definition.key)) apply(definition.key);
    // Sets the starting point, so the first update() does not take the scene's own distance for a
    // turn of the wheel.
    m_knownChaseDistance = chaseDistance();
}

void PlayerSettings::update() {
    if (!m_isPickerLit) {
        // After the picker's own start, which finds its button images.
        m_isPickerLit = true;
        if (Click* picker = skyPicker.get(); picker && m_model->isStored(kSky)) {
            const int lit = static_cast<int>(m_model->value(kSky));
            // Every button is set, not just the lit one; a stored index beyond the list leaves all
            // of them off.
            for (int k = 0; k < static_cast<int>(skies.size()); ++k)
                if (k == lit)
                    picker->LightUp(k);
                else
                    picker->LightOff(k);
        }
    }
    // The mouse wheel changes the chase distance on the camera itself; the
    // new distance is kept as the player left it.
    const float distance = chaseDistance();
    // A negative distance means there is no camera to compare. A step from 5 to 5.4 is stored, one
    // from 5 to 5.0004 is not. It goes straight to the model because the camera already stands
    // there and needs no apply().
    if (distance >= 0 && m_knownChaseDistance >= 0 && std::fabs(distance - m_knownChaseDistance) > 1e-3f)
        m_model->set(kChaseDistance, distance);
    m_knownChaseDistance = distance;
    // F11 switches full screen in the window itself; the switch is kept too.
    if (m_display) {
        const int isFullscreen = m_display->isFullscreen() ? 1 : 0;
        // On the first frame the known state is still -1, so the state the window opened in is
        // only noted and does not become a stored choice.
        if (m_knownFullscreen >= 0 && isFullscreen != m_knownFullscreen)
            m_model->set(kFullscreen, static_cast<float>(isFullscreen));
        m_knownFullscreen = isFullscreen;
    }
}

float PlayerSettings::value(std::string_view key) const {
    if (!m_model) return 0;
    // Until the player sets it, the chase distance is the scene's own (with
    // what the wheel did), which the table's default only stands for.
    if (key == kChaseDistance && !m_model->isStored(key))
        if (const float distance = chaseDistance(); distance >= 0) return distance;
    return m_model->value(key);
}
bool PlayerSettings::isStored(std::string_view key) const { return m_model && m_model->isStored(key); }

// apply() reads the value back from the model, so the scene gets what was stored and not the raw
// argument.
void PlayerSettings::set(std::string_view key, float value) {
    if (!m_model) return;
    m_model->set(key, value);
    apply(key);
}

void PlayerSettings::ResetProfile(int profile) {
    // An empty key marks an index that is no profile; the check also keeps applyRates() from
    // indexing past the array.
    if (!m_model || rateFactorKey(profile).empty()) return;
    m_model->reset(rateFactorKey(profile));
    m_model->reset(rateExpoKey(profile));
    applyRates(profile);
}

void PlayerSettings::SetSky(int index) {
    // Checked before storing, so an index outside the list never replaces the stored sky.
    if (!m_model || index < 0 || index >= static_cast<int>(skies.size())) return;
    m_model->set(kSky, static_cast<float>(index));
    applySky();
}

// Plots from the first drone's copy, not its live profile, whose curve may already carry the
// player's rates and would have them counted twice.
float PlayerSettings::rateCurve(int profile, float deflection, bool isShipped) const {
    if (m_shipped.empty() || rateFactorKey(profile).empty()) return 0;
    const Profile& shipped = m_shipped.front().profiles[static_cast<std::size_t>(profile)];
    const CurveRef& curve = plottedCurve(shipped);
    if (!curve) return 0;
    if (isShipped) return curve->evaluate(deflection);
    // The expo bends the stick before the curve is read, and the factor scales the result: if the
    // curve gives 0.3 at the bent stick, a factor of 2 plots 0.6.
    return value(rateFactorKey(profile)) * curve->evaluate(expoStick(deflection, value(rateExpoKey(profile))));
}

// ---------------------------------------------------------------- applying

void PlayerSettings::apply(std::string_view key) {
    if (key == kCameraFov || key == kCameraUptilt) {
        for (CameraScript* camera : scene().findObjectsOfType<CameraScript>(true)) {
            if (key == kCameraUptilt) {
                // The sign flips: an uptilt of 25 becomes an x rotation of -25.
                camera->rotationInsideDrone.x = -value(kCameraUptilt);
            } else if (Camera* view = camera->gameObject()->getComponent<Camera>()) {
                view->fieldOfView = value(kCameraFov);
            }
        }
    } else if (key == kChaseDistance) {
        applyChaseDistance();
    } else if (key == kSoundVolume || key == kSoundMute) {
        if (AudioSystem* audio = engine().service<AudioSystem>()) {
            // Either key sends both values, so volume and mute always reach the audio system as a
            // pair.
            audio->setMasterVolume(value(kSoundVolume));
            audio->setMuted(value(kSoundMute) > 0);
        }
    } else if (key == kFullscreen) {
        if (DisplayMode* display = engine().service<DisplayMode>()) display->setFullscreen(value(kFullscreen) > 0);
    } else if (key == kVsync) {
        engine().time().setVSyncCount(value(kVsync) > 0 ? 1 : 0);
    } else if (key == kFrameRateCap) {
        const int cap = static_cast<int>(value(kFrameRateCap));
        // A cap of 60 is passed on as 60; 0 or less becomes -1, which stands for no cap.
        engine().time().setTargetFrameRate(cap > 0 ? cap : -1);
    } else if (key == kSky) {
        applySky();
    } else {
        // What remains is matched against each profile's two rate keys; a key that belongs to none
        // changes nothing.
        for (int p = 0; p < kRateProfileCount; ++p)
            if (key == rateFactorKey(p) || key == rateExpoKey(p)) applyRates(p);
    }
}

void PlayerSettings::applyRates(int profile) {
    const auto slot = static_cast<std::size_t>(profile);
    for (ShippedDrone& shipped : m_shipped) {
        DroneMovementScript* drone = shipped.drone.get();
        // A drone may have been destroyed since start() listed it.
        if (!drone) continue;
        // Always derived from the shipped copy, so moving a control from 1 to 2 and back ends
        // where it began instead of piling one change on another.
        drone->profiles[slot] =
            shipped.profiles[slot].withRates(value(rateFactorKey(profile)), value(rateExpoKey(profile)));
        // Only the profile being flown has to be reloaded into the drone; for another, the new
        // rates just wait in its slot.
        if (drone->_profileIndex == profile) drone->UpdateValuesFromEditor();
    }
}

void PlayerSettings::applySky() {
    const int index = static_cast<int>(value(kSky));
    // Needed although SetSky() checks too: start() applies a stored index, and this scene may list
    // fewer skies than the one it was chosen in.
    if (index < 0 || index >= static_cast<int>(skies.size())) return;
    const SkyLook& look = skies[static_cast<std::size_t>(index)];
    RenderSettings* render = RenderSettings::find(scene());
    // A scene without render settings gets them on this object, so the colours below have
    // somewhere to go.
    if (!render) render = gameObject()->addComponent<RenderSettings>();
    // A look without a sky of its own keeps the present skybox but still sets the colours.
    if (look.sky) render->skybox = look.sky;
    render->ambientSkyColor = look.ambientSkyColor;
    render->ambientGroundColor = look.ambientGroundColor;
    render->fogColor = look.fogColor;
    if (Light* light = sun.get()) {
        light->color = look.sunColor;
        light->intensity = look.sunIntensity;
    }
    if (MeshRenderer* field = ground.get())
        if (Material* material = field->material()) material->setColor("_Color", look.groundColor);
}

// ------------------------------------------------------------ chase camera

float PlayerSettings::chaseDistance() const {
    const CameraScript* camera = m_followCamera.get();
    if (!camera) return -1;
    return (camera->positionBehindDrone + Vector3{0, camera->yScrollValue, camera->zScrollValue}).length();
}

void PlayerSettings::applyChaseDistance() {
    const float wanted = value(kChaseDistance);
    for (CameraScript* camera : scene().findObjectsOfType<CameraScript>(true)) {
        // The zoom moves the offset along one direction (the wheel's step),
        // so the stored distance is reached by the amount of zoom that gives
        // it nearest the scene's own offset; a distance nearer than that line
        // passes the drone becomes the closest the line comes.
        const Vector3 o = camera->positionBehindDrone;
        const Vector3 s = zoomStep(*camera);
        const float a = Vector3::dot(s, s);
        // A zoom step of zero cannot change the distance and would divide by zero below.
        if (!(a > 0)) continue;
        const float b = Vector3::dot(o, s);
        // Solves |o + u*s| = wanted for u, with b as half the usual linear term. For o = (0, 0,
        // -4), s = (0, 0, 2) and wanted 6, a is 4, b is -8 and disc is 144, so u is 5 or -1.
        const float disc = b * b - a * (Vector3::dot(o, o) - wanted * wanted);
        float u = -b / a;
        if (disc >= 0) {
            const float root = std::sqrt(disc);
            const float nearOut = (-b + root) / a;
            const float nearIn = (-b - root) / a;
            // Both roots give the wanted distance, on opposite sides of the line's nearest point.
            // In the example -1 wins and moves the camera back from -4 to -6, where 5 would carry
            // it past the drone to +6.
            u = std::fabs(nearOut) < std::fabs(nearIn) ? nearOut : nearIn;
        }
        // Assigned, not added, because u was solved from the offset without any zoom.
        camera->zScrollValue = u * s.z;
        camera->yScrollValue = u * s.y;
    }
    // Noted here so that the next update() does not mistake this move for the wheel and store the
    // reached distance over the wanted one.
    m_knownChaseDistance = chaseDistance();
}
