#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

class AudioSource;

// The audio back end behind every AudioSource: it owns the voices that sound,
// the clip library scenes name their clips from, and (at loop step 6) moves
// the listener to the camera tagged "MainCamera" and brings each playing voice
// up to its source's current volume, pitch, looping and position, so those
// change every frame without a restart. Components reach it through
// engine().service<AudioSystem>(); main thread only.
class AudioSystem : public EngineService {
public:
    AudioClipLibrary& clips() { return m_clips; }

    // The player's master volume (0..1, clamped) and mute over every voice,
    // from the next frame on. A source's own volume is unchanged by them, so
    // what game code sets and reads stays the same.
    void setMasterVolume(float volume) { m_masterVolume = volume > 1 ? 1.0f : (volume > 0 ? volume : 0.0f); }
    float masterVolume() const { return m_masterVolume; }
    void setMuted(bool isMuted) { m_isMuted = isMuted; }
    bool isMuted() const { return m_isMuted; }
    // What every voice is multiplied by: 0 while muted.
    float masterGain() const { return m_isMuted ? 0.0f : m_masterVolume; }

protected:
    friend class AudioSource;

    // The source's own voice starts its clip from the beginning (restarting
    // it if it sounds). The source runs and has a clip (it checks both).
    virtual void play(AudioSource& source) = 0;
    // A voice of its own for `clip`, at the source's volume times
    // `volumeScale` (>= 0), following the source's pitch and position.
    virtual void playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) = 0;
    // Silences the source's voice and all its one-shots.
    virtual void stop(AudioSource& source) = 0;
    // Its voice or any of its one-shots still sounds.
    virtual bool isPlaying(const AudioSource& source) const = 0;
    // Seconds into the clip of the source's own voice; 0 when it is silent.
    virtual double playPositionSeconds(const AudioSource& source) const = 0;

private:
    AudioClipLibrary m_clips;
    float m_masterVolume = 1;
    bool m_isMuted = false;
};

// The twin without a device, for headless runs and tests: voices are kept as
// play positions that advance by the frame's game time times the pitch, so a
// clip that does not loop ends after its length, exactly and repeatably.
class NullAudio : public AudioSystem {
public:
    // One started sound (play or one-shot), kept so tests can assert on what
    // game code fired. The texts live in the log's own storage: they stay
    // valid until the next sound starts.
    struct Started {
        std::string_view objectPath;
        std::string_view clipName;
        float volumeScale = 1;   // 1 for play()
        bool isOneShot = false;
        std::int64_t frame = 0;
    };
    // The sounds started, in order: every one, up to the last kKeptStarts;
    // past that the oldest half is dropped, so a long headless run neither
    // grows without end nor allocates per sound once the log has its size.
    static constexpr std::size_t kKeptStarts = 1024;
    const std::vector<Started>& started() const { return m_started; }

    void render(Engine& engine) override;

protected:
    void play(AudioSource& source) override;
    void playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    double playPositionSeconds(const AudioSource& source) const override;

private:
    struct Voice {
        AudioSource* owner = nullptr;
        AudioClipPtr clip;
        double positionSeconds = 0;
        bool isOneShot = false;
    };
    void record(const AudioSource& source, const AudioClip& clip, float volumeScale, bool isOneShot);

    void dropOldestStarts();

    std::vector<Voice> m_voices;
    std::vector<Started> m_started;
    std::string m_startedText;   // every kept start's path and clip name, in order
};
