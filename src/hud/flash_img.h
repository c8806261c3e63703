#pragma once
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"

class UiImage;

// Pulses an image between `normalColor` and `flashColor`, for `seconds`
// (plus up to ± `secondsRand`) or until stopped, with a sound at the start,
// then fades back to `normalColor`. The pulse is the routine "flashCall",
// advanced once per rendered frame on the game clock. Disabling the
// component shows `normalColor` at once; without `disableOnDisable` the
// flash is still on and resumes at the next enable.
class FlashImg : public Component {
public:
    DRONESIM_COMPONENT(FlashImg)

    // scene-settable fields, in declared order
    // A flash is running; clearing it ends the flash (the image then fades back).
    bool isFlashing = false;
    bool flashOnEnable = true;
    // Disabling stops the flash for good.
    bool disableOnDisable = false;
    // The own image when the scene leaves it empty.
    Ref<UiImage> image;
    // Pulses per two seconds of game time, and the fade-back rate.
    float speed = 3;
    // Exactly -1: until stopped.
    float seconds = -1;
    // 0 or less: no spread.
    float secondsRand = -1;
    Color normalColor = Color::white();
    Color flashColor = Color::red();
    // A sound-player list index to play at the start; 0 plays flashSnd instead.
    int indexSnd = 0;
    // Scene data names the clip from the audio library; resolved when the
    // component wakes. Optional.
    AudioClipPtr flashSnd;
    float volume = 1;

    // Starts, or restarts from the beginning (new duration, new sound).
    void flash();
    // Ends the flash; the image fades back.
    void stopFlash() { isFlashing = false; }

    // Time flashed so far and this flash's random addition to `seconds`.
    float totalTime() const { return m_totalTime; }
    float randomTime() const { return m_randomTime; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine flashCall();

    std::string m_flashSndName;
    float m_totalTime = 0;
    float m_randomTime = 0;
};
