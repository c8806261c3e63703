/*
 * Plays one-shot sounds through whichever player the static `current` refers to. The static calls
 * forward to that player's methods, which check mute and then meet in fire(), where the index is
 * checked and the clip goes to the audio source; playClip() skips the list and goes to the source
 * directly. awake() must have filled the list before an index can play.
 */
#include "scene/snd_player.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"

const ComponentType& SndPlayer::type() {
    using T = SndPlayer;
    // The scene field "sounds" fills m_soundNames, not the clip list; awake() turns the one into
    // the other.
    static const ComponentType t = ComponentType::define<T, Component>("SndPlayer")
                                       .field("som", &T::som)
                                       .field("playOnEnable", &T::playOnEnable)
                                       .field("enableIndex", &T::enableIndex)
                                       .field("mute", &T::mute)
                                       .field("volume", &T::volume)
                                       .field("sounds", &T::m_soundNames)
                                       .method("indexSnd", &T::indexSnd)
                                       .method("enterGuiSnd", &T::enterGuiSnd)
                                       .method("clickGuiSnd", &T::clickGuiSnd)
                                       .method("effectSnd", &T::effectSnd);
    return t;
}

void SndPlayer::play(const AudioClipPtr& clip, float volumeScale) {
    if (SndPlayer* p = current.get()) p->playClip(clip, volumeScale);
}

void SndPlayer::play(int index) {
    if (SndPlayer* p = current.get()) p->indexSnd(index);
}

void SndPlayer::playHover() {
    if (SndPlayer* p = current.get()) p->enterGuiSnd();
}

void SndPlayer::playClick() {
    if (SndPlayer* p = current.get()) p->clickGuiSnd();
}

void SndPlayer::playEffect() {
    if (SndPlayer* p = current.get()) p->effectSnd();
}

void SndPlayer::playClip(const AudioClipPtr& clip, float volumeScale) {
    if (mute || !som) return;
    som->playOneShot(clip, volumeScale);
}

// Mute is read from this player, but list, source and volume come from the current one. The three
// methods below stay on this player throughout.
void SndPlayer::indexSnd(int index) {
    if (mute) return;
    if (SndPlayer* p = current.get()) fire(*p, index);
}

void SndPlayer::enterGuiSnd() {
    if (!mute) fire(*this, 0);
}

void SndPlayer::clickGuiSnd() {
    if (!mute) fire(*this, 1);
}

void SndPlayer::effectSnd() {
    if (!mute) fire(*this, 2);
}

void SndPlayer::fire(SndPlayer& owner, int index) {
    // The negative test comes first because the cast would turn -1 into a huge index. The range is
    // checked before the source, so a bad index is logged even by a player without one.
    if (index < 0 || static_cast<std::size_t>(index) >= owner.sounds.size()) {
        log().error("SndPlayer: sound index " + std::to_string(index) + " is outside the list of " +
                        std::to_string(owner.sounds.size()) + " sounds",
                    owner.gameObject());
        return;
    }
    if (owner.som) owner.som->playOneShot(owner.sounds[static_cast<std::size_t>(index)], owner.volume);
}

void SndPlayer::awake() {
    if (!som) som = gameObject()->getComponent<AudioSource>();
    if (!som) log().warning("SndPlayer has no audio source: it stays silent", gameObject());

    // Without names from the scene, a list filled from code is left as it is.
    if (m_soundNames.empty()) return;
    AudioSystem* audio = engine().service<AudioSystem>();
    sounds.clear();
    for (const std::string& name : m_soundNames) {
        AudioClipPtr clip = audio ? audio->clips().find(name) : nullptr;
        // Without an audio system every slot is empty, and no name is reported as unknown.
        if (audio && !clip && !name.empty())
            log().warning("SndPlayer: no audio clip named '" + name + "'", gameObject());
        sounds.push_back(std::move(clip));
    }
}

void SndPlayer::onEnable() {
    // Must come before the sound below: indexSnd() goes through `current` and would otherwise use
    // the previous player's list, or play nothing when there is none.
    if (gameObject()->activeInHierarchy()) current = this;
    if (playOnEnable) indexSnd(enableIndex);
}
