/*
 * Runs a timed colour pulse on an image as a routine, with an optional sound at its start.
 * Enabling the component or calling flash() starts the routine, which loops while isFlashing is
 * true and then fades the image back. That flag is the shared state: clearing it from outside, or
 * running out of time, ends the loop at its next check. The clip is looked up by name in awake(),
 * before a flash can use it.
 */
#include "hud/flash_img.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_image.h"
#include "scene/snd_player.h"

namespace {
// The routine's name: flash() stops the one running before it starts anew.
constexpr const char* kFlashCall = "flashCall";
}  // namespace

const ComponentType& FlashImg::type() {
    using T = FlashImg;
    // The scene's "flashSnd" entry binds to the name string, not to the clip pointer, which
    // awake() fills from that name.
    static const ComponentType t = ComponentType::define<T, Component>("FlashImg")
                                       .field("isFlashing", &T::isFlashing)
                                       .field("flashOnEnable", &T::flashOnEnable)
                                       .field("disableOnDisable", &T::disableOnDisable)
                                       .field("image", &T::image)
                                       .field("speed", &T::speed)
                                       .field("seconds", &T::seconds)
                                       .field("secondsRand", &T::secondsRand)
                                       .field("normalColor", &T::normalColor)
                                       .field("flashColor", &T::flashColor)
                                       .field("indexSnd", &T::indexSnd)
                                       .field("flashSnd", &T::m_flashSndName)
                                       .field("volume", &T::volume)
                                       .state("totalTime", &T::totalTime)
                                       .state("randomTime", &T::randomTime)
                                       .method("flash", &T::flash)
                                       .method("stopFlash", &T::stopFlash);
    return t;
}

void FlashImg::awake() {
    if (!image) image = gameObject()->getComponent<UiImage>();
    if (m_flashSndName.empty()) return;
    AudioSystem* audio = engine().service<AudioSystem>();
    if (!audio) return;
    flashSnd = audio->clips().find(m_flashSndName);
    if (!flashSnd) log().warning("FlashImg: no audio clip named '" + m_flashSndName + "'", gameObject());
}

// isFlashing is tested too, so a flash left on by a disable without disableOnDisable starts again
// here, with its elapsed time back at 0.
void FlashImg::onEnable() {
    if ((isFlashing || flashOnEnable) && gameObject()->activeInHierarchy() && gameObject()->activeSelf()) flash();
}

void FlashImg::onDisable() {
    if (disableOnDisable) {
        stopRoutines(kFlashCall);
        isFlashing = false;
    }
    // The colour is reset after the routine is stopped, so no later step of it can tint the image
    // again.
    if (UiImage* i = image.get()) i->color = normalColor;
}

void FlashImg::flash() {
    stopRoutines(kFlashCall);
    if (gameObject()->activeInHierarchy()) startRoutine(kFlashCall, flashCall());
}

Routine FlashImg::flashCall() {
    m_totalTime = 0;
    m_randomTime = 0;
    // With seconds 2 and secondsRand 0.5 the flash lasts between 1.5 and 2.5 seconds.
    if (secondsRand > 0) m_randomTime = secondsRand * engine().random().range(-1.0f, 1.0f);
    isFlashing = true;
    // The flag is already set during this wait, so a stopFlash() in that frame skips the pulse
    // loop, though the sound still plays.
    co_await Wait::nextFrame();

    if (indexSnd != 0)
        SndPlayer::play(indexSnd);
    else if (flashSnd)
        SndPlayer::play(flashSnd, volume);

    while (isFlashing) {
        if (UiImage* i = image.get())
            i->color = Color::lerp(normalColor, flashColor, Mathf::triangleWave(time().time() * speed));
        if (seconds != -1) {
            m_totalTime += time().deltaTime();
            if (m_totalTime >= seconds + m_randomTime) isFlashing = false;
        }
        co_await Wait::nextFrame();
    }

    // Without an image there is nothing to fade, and the loop would never end.
    for (UiImage* i = image.get(); i && !Color::approximately(i->color, normalColor); i = image.get()) {
        // Each frame closes a share of the remaining gap: at speed 3 and a 0.02 s frame, 6%. The
        // approach slows as it nears normalColor, hence the approximate test that ends it.
        i->color = Color::lerp(i->color, normalColor, time().deltaTime() * speed);
        co_await Wait::nextFrame();
    }
    isFlashing = false;
}
