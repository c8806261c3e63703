#pragma once
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/input/key_code.h"

class AudioSource;
class FlashImg;
class GameObject;
class PointerIndicator;
class RollDigitIndicator;
class Slider;
class Text;
class UiImage;

// The scene fields of the head-up display's systems page: engine, battery,
// temperature, flaps and gear, their settings and keys. Unlike the flight
// instruments these blocks keep state of their own, and the assisted drone
// reads and writes several fields directly: the display is where the
// drone's battery charge (`fuelTarget`, 0..1) and engine command
// (`engineTarget`, 0..1) live. The battery's fields carry the word fuel.
//
// A plain record that DroneHUD derives from (see DroneHudFlightFields);
// the blocks' code is drone_hud_systems.cpp.
struct DroneHudSystemsFields {
    // ---- engine
    bool useEngine = true;
    float engineAmplitude = 100;   // reading at full target
    float engineOffSet = 0;
    float engineFilterFactor = 0.05f;
    Ref<PointerIndicator> enginePointer;
    Ref<RollDigitIndicator> engineRollDigit;
    Ref<Slider> engineSliderUI;
    Ref<UiImage> engineFillUI;
    Ref<Text> engineTxt;

    // ---- battery; the switch also makes the engine depend on the charge
    bool useFuel = true;
    float fuelAmplitude = 100;   // reading at full charge
    float fuelFilterFactor = 0.0125f;
    Ref<PointerIndicator> fuelPointer;
    Ref<RollDigitIndicator> fuelRollDigit;
    Ref<Slider> fuelSliderUI;
    Ref<UiImage> fuelFillUI;
    Ref<Text> fuelTxt;
    float fuelFlowAmplitude = 1;
    Ref<UiImage> fuelFlowFillUI;
    Ref<Text> fuelFlowTxt;

    // ---- temperature
    bool useTemperature = false;
    float temperatureAmplitude = 120;   // reading at normalised temperature 1
    float temperatureOffSet = 0;
    float temperatureFilterFactor = 0.25f;
    Ref<RollDigitIndicator> temperatureRollDigit;
    // Takes the reading over maxTemperature (0..1), unlike the engine and
    // battery pointers, which take the raw reading; scenes are built so.
    Ref<PointerIndicator> temperaturePointer;
    Ref<Slider> temperatureSliderUI;
    Ref<UiImage> temperatureFillUI;
    Ref<Text> temperatureTxt;

    // ---- flaps
    bool useFlaps = false;
    float flapsFilterFactor = 0.05f;
    Ref<Slider> flapsSliderUI;
    Ref<UiImage> flapsFillUI;
    Ref<Text> flapsTxt;

    // ---- gear and the flap command
    bool useGear = false;
    std::vector<Ref<GameObject>> gearLights;       // shown while the gear is down
    std::vector<Ref<FlashImg>> gearFlashLights;    // flashed on every change
    Ref<Text> gearTxt;
    bool gearDown = false;   // the command
    int flapsIndex = 0;      // the command: an entry of `flaps`
    // Labels of the flap settings; at least one entry.
    std::vector<std::string> flaps{"0", "10", "15", "25"};

    // ---- system settings
    bool autoRPM = true;   // the drone writes engineTarget every frame
    float maxEngine = 100;
    float maxSpeed = 100;   // declared scale; nothing reads it
    float engineTarget = 0.75f;
    float idleEngine = 25;   // read by the drone's engine formula
    float criticalEngine = 90;   // engine reading from which the temperature climbs
    Ref<AudioSource> EngineAS;
    float minPitch = 0.25f;   // engine sound pitch at level 0 ...
    float maxPitch = 2;       // ... and at level 1
    // Off: temperatureTarget is taken as set from outside.
    bool autoTemperature = false;
    float maxTemperature = 120;
    float temperatureTarget = 0.5f;   // normalised, 0..1
    float idleTemperature = 35;
    float tempFlow = 1;
    bool autoFuel = true;
    float maxFuel = 100;
    float fuelTarget = 0.8f;   // the battery charge, 0..1
    float fuelMaxTime = 8;     // minutes a full charge lasts at engine level 0 ...
    float fuelMinTime = 1.6666666f;   // ... and at level 1

    // ---- keys, read each frame while the display is active
    bool useKeys = true;
    KeyCode gearKey = KeyCode::G;
    KeyCode flapsUpKey = KeyCode::PageUp;
    KeyCode flapsDownKey = KeyCode::PageDown;
    KeyCode resetKey = KeyCode::T;

    // ---- readings
    int flap = 0;   // the flap index last shown; -1: redraw without a sound
    float currentFlap = 0;   // smoothed flap position, 0 first setting .. 1 last
    // Shown gear position: 0 up, 1 down, 0.5 not shown yet (redraw silently).
    float gear = 0;
    float engine = 0;
    float fuel = 0;       // the battery reading that follows fuelTarget slowly
    float fuelFlow = 0;   // charge used in the last step
    float temperature = 0;

    // ---- working values, the engine and battery readings back on 0..1
    float engineReNormalized = 0;
    float fuelReNormalized = 0;
};
