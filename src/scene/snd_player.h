#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class AudioSource;

// The scene's shared player of short sounds (interface hovers and clicks,
// effects, alarms, contact sounds). Every sound is a one-shot on `som`, so
// sounds overlap and none can be stopped on its own. Other components play
// through the static operations, which go to the player enabled last and do
// nothing while there is none.
//
// Fixed slots of `sounds`: 0 hover, 1 click, 2 effect; other indices belong
// to their callers.
class SndPlayer : public Component {
public:
    DRONESIM_COMPONENT(SndPlayer)

    // The player enabled last; empty until one is enabled and once it is
    // destroyed. Disabling a player does not clear it.
    static inline Ref<SndPlayer> current;

    // scene-settable fields, in declared order
    // Plays every sound; when the scene leaves it empty, the audio source on
    // the own object (taken when the player wakes).
    Ref<AudioSource> som;
    // Play sounds[enableIndex] whenever the player is enabled.
    bool playOnEnable = false;
    int enableIndex = 0;
    // A muted player plays nothing at all.
    bool mute = false;
    // Volume scale of list sounds (not of playClip's clips).
    float volume = 1;
    // Scene data names the clips from the audio library; names are turned
    // into clips when the player wakes, an unknown name leaving a silent slot
    // (reported once) so the other indices keep their meaning.
    std::vector<AudioClipPtr> sounds;

    // Through `current`; each does nothing while it is empty.
    static void play(const AudioClipPtr& clip, float volume);
    static void play(int index);
    static void playHover();
    static void playClick();
    static void playEffect();

    bool checkIsMute() const { return mute; }
    // Fires `clip` at `volume` (this player's own volume field is not applied).
    void playClip(const AudioClipPtr& clip, float volume);
    // Fires sounds[index] of the current player on its source at its volume.
    // An index outside the list plays nothing and logs an error.
    void indexSnd(int index);
    // sounds[0], [1] and [2] of this player at its volume.
    void enterGuiSnd();
    void clickGuiSnd();
    void effectSnd();

    void awake() override;
    void onEnable() override;

private:
    // Fires sounds[index] of `owner` on owner's source, or logs the bad index.
    void fire(SndPlayer& owner, int index);

    std::vector<std::string> m_soundNames;
};
