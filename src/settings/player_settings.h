#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "flight/profile.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "settings/settings_model.h"
#include "settings/sky_look.h"

class CameraScript;
class Click;
class DisplayMode;
class DroneMovementScript;
class Light;
class MeshRenderer;

// The player's settings of camera, rates, sound, video and sky in one scene:
// applied when the scene starts (so they hold from the next start on) and
// again the moment a settings control changes one. Scenes that fly carry
// one; the menu carries one for its sky picker.
//
// Only stored settings are applied: a player who never changed a setting
// sees and flies exactly what the scene sets. Headless runs apply them the
// same way; what a headless run cannot change (full screen) is still stored.
class PlayerSettings : public Component {
public:
    DRONESIM_COMPONENT(PlayerSettings)

    // ---- scene fields

    // The looks of the menu's skies, by the picker's index.
    std::vector<SkyLook> skies;
    // The sun that a sky's light sets; none leaves the light alone.
    Ref<Light> sun;
    // The ground that a sky's ground colour tints (its own material copy).
    Ref<MeshRenderer> ground;
    // The menu's sky picker, lit at the stored sky when the menu opens.
    Ref<Click> skyPicker;

    // ---- operations

    // See SettingsModel; the chase distance not yet stored reads as the
    // follow camera's.
    float value(std::string_view key) const;
    bool isStored(std::string_view key) const;
    // Stores the value (within its range) and applies it at once.
    void set(std::string_view key, float value);

    // The profile's rates (0 advanced, 1 intermediate, 2 beginner) back to
    // the shipped values.
    void ResetProfile(int profile);
    // Stores and shows sky `index` of `skies` (the menu's picker calls it).
    void SetSky(int index);

    // The rate curve as the page plots it: the profile's pitch stick curve,
    // through the stored expo and times the stored factor (or, with
    // `isShipped`, as the scene set it). Stick deflection 0..1 in; 0 without
    // a drone.
    float rateCurve(int profile, float deflection, bool isShipped = false) const;

    void awake() override;
    void start() override;
    // The settings screen also opens from the pause panel.
    bool runsWhilePaused() const override { return true; }
    void update() override;

private:
    struct ShippedDrone {
        Ref<DroneMovementScript> drone;
        std::array<Profile, 3> profiles;
    };
    void apply(std::string_view key);
    void applyRates(int profile);
    void applySky();
    void applyChaseDistance();
    float chaseDistance() const;

    std::unique_ptr<SettingsModel> m_model;
    // The follow camera whose chase distance is kept, and the window (none headless).
    Ref<CameraScript> m_followCamera;
    DisplayMode* m_display = nullptr;
    std::vector<ShippedDrone> m_shipped;
    // The chase zoom as last applied or stored, to notice the mouse wheel's.
    float m_knownChaseDistance = -1;
    // The window's full-screen state as last seen (-1: not yet), likewise.
    int m_knownFullscreen = -1;
    bool m_isPickerLit = false;
};
