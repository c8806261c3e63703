#pragma once
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

class AudioSystem;

// Plays clips from its object: one voice of its own (play/stop, optionally
// looping) plus any number of overlapping one-shots. Values are read by the
// audio back end every rendered frame, so changing volume or pitch of a
// playing loop takes effect at once, without a restart, and a 3-D source
// follows its object. Disabling the component or its object silences it; with
// playOnAwake it starts again when it is next enabled.
//
// Scene fields: clip (by library name), volume, pitch, loop, playOnAwake,
// spatialBlend, minDistance, maxDistance. Out-of-range scene values read back
// limited, as if set through the setters.
class AudioSource : public Component {
public:
    DRONESIM_COMPONENT(AudioSource)

    const AudioClipPtr& clip() const { return m_clip; }
    // Takes effect at the next play(); a voice that sounds keeps its clip.
    void setClip(AudioClipPtr clip);
    // The library name of the clip, as scene data names it. Looked up in the
    // audio system's library when the source wakes, or at once when it is
    // already on a live object; an unknown name logs a warning and leaves
    // the source without a clip.
    const std::string& clipName() const { return m_clipName; }
    void setClipName(std::string name);

    // 0..1; values outside are limited to the range (NaN reads as 0).
    float volume() const;
    void setVolume(float volume) { m_volume = volume; }
    // Playback speed and tone together: 2 plays twice as fast, an octave up.
    // Reads back as set (NaN and infinities read as 1); playback never goes
    // slower than kMinimumPitch, as there is no reverse play.
    float pitch() const;
    void setPitch(float pitch) { m_pitch = pitch; }
    static constexpr float kMinimumPitch = 0.01f;

    // Whether the own voice starts over at the end of its clip. A change
    // applies to a voice that sounds.
    bool loop() const { return m_isLooping; }
    void setLoop(bool isLooping) { m_isLooping = isLooping; }
    // Play the clip whenever the source is enabled (on waking included).
    bool playOnAwake() const { return m_isPlayOnAwake; }
    void setPlayOnAwake(bool isPlayOnAwake) { m_isPlayOnAwake = isPlayOnAwake; }

    // 0 = 2-D (same level in both ears wherever the object is), 1 = 3-D
    // (placed at the object, quieter with distance); limited to 0..1.
    float spatialBlend() const;
    void setSpatialBlend(float blend) { m_spatialBlend = blend; }
    // 3-D level: full up to minDistance metres, then falling as minDistance /
    // distance, no further beyond maxDistance. Negative values read as 0, and
    // maxDistance never reads below minDistance.
    float minDistance() const;
    void setMinDistance(float metres) { m_minDistance = metres; }
    float maxDistance() const;
    void setMaxDistance(float metres) { m_maxDistance = metres; }

    // Starts the clip from its beginning (restarts it if it plays). Does
    // nothing while the source is not active and enabled; without a clip it
    // logs a warning once.
    void play();
    // Silences the own voice and every one-shot of this source.
    void stop();
    // The own voice or any one-shot still sounds.
    bool isPlaying() const;
    // Fires `clip` once at volume() × volumeScale (negative scales read as 0),
    // beside the own voice and earlier one-shots; only stop() ends it early.
    // Ignored like play() while not active and enabled, and for a null clip.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1);
    // Seconds into the clip of the own voice (pitch-scaled play time, wrapped
    // when looping); 0 when it is silent.
    double playPositionSeconds() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* system() const;
    void findClip();

    AudioClipPtr m_clip;
    std::string m_clipName;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_isLooping = false;
    bool m_isPlayOnAwake = true;
    float m_spatialBlend = 0;
    float m_minDistance = 1;
    float m_maxDistance = 500;
    mutable AudioSystem* m_system = nullptr;
    bool m_hasWarnedNoClip = false;
};
