/*
 * Holds the settings of one sound source and passes its play and stop requests to the engine's
 * AudioSystem. A clip name from the scene becomes a clip in awake(), through findClip(), and
 * onEnable() needs that clip to start playing. Setters and scene fields store raw values and the
 * getters limit them, so code that uses a setting should read it through its getter. The system
 * may be null; then nothing sounds and the queries report silence.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"

const ComponentType& AudioSource::type() {
    static const ComponentType t = ComponentType::define<AudioSource, Component>("AudioSource")
                                       .field("clip", &AudioSource::m_clipName)
                                       .field("volume", &AudioSource::m_volume)
                                       .field("pitch", &AudioSource::m_pitch)
                                       .field("loop", &AudioSource::m_isLooping)
                                       .field("playOnAwake", &AudioSource::m_isPlayOnAwake)
                                       .field("spatialBlend", &AudioSource::m_spatialBlend)
                                       .field("minDistance", &AudioSource::m_minDistance)
                                       .field("maxDistance", &AudioSource::m_maxDistance)
                                       .state("isPlaying", &AudioSource::isPlaying);
    return t;
}

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// NaN fails every comparison, so it lands on `lo`.
float limited(float value, float lo, float hi) { return value >= lo ? std::min(value, hi) : lo; }

}  // namespace

void AudioSource::setClip(AudioClipPtr clip) {
    m_clip = std::move(clip);
    // The name follows the clip, so clipName() and the scene field match what was set; a null clip
    // clears it.
    m_clipName = m_clip ? m_clip->name() : std::string();
}

float AudioSource::volume() const { return limited(m_volume, 0, 1); }
float AudioSource::pitch() const { return std::isfinite(m_pitch) ? m_pitch : 1.0f; }
float AudioSource::spatialBlend() const { return limited(m_spatialBlend, 0, 1); }
float AudioSource::minDistance() const { return limited(m_minDistance, 0, kUnbounded); }
// A minDistance of 10 with a maxDistance of 5 reads back as 10 for both.
float AudioSource::maxDistance() const { return std::max(limited(m_maxDistance, 0, kUnbounded), minDistance()); }

AudioSystem* AudioSource::system() const {
    // Only a found system is remembered; after a null result the next call asks the engine again.
    if (!m_system) m_system = engine().service<AudioSystem>();
    return m_system;
}

void AudioSource::setClipName(std::string name) {
    m_clipName = std::move(name);
    // Dropped first, because findClip() returns early while a clip is held and would keep the old
    // one.
    m_clip = nullptr;
    // Before the object is live only the name is stored, and awake() does the lookup.
    if (gameObject() && gameObject()->isLive()) findClip();
}

void AudioSource::findClip() {
    // A clip handed over through setClip() before waking is kept, even if the library does not
    // know its name.
    if (m_clip || m_clipName.empty()) return;
    AudioSystem* audio = system();
    if (!audio) return;  // an engine without sound: nothing would play it anyway
    m_clip = audio->clips().find(m_clipName);
    if (!m_clip) log().warning("AudioSource: no clip named \"" + m_clipName + "\"; the source stays silent", gameObject());
}

void AudioSource::awake() { findClip(); }

void AudioSource::onEnable() {
    // The clip is checked here so that a source without one does not spend the single warning of
    // play() on being enabled.
    if (m_isPlayOnAwake && m_clip) play();
}

void AudioSource::onDisable() {
    if (AudioSystem* audio = system()) audio->stop(*this);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    if (!m_clip) {
        if (!m_hasWarnedNoClip) log().warning("AudioSource: play() without a clip", gameObject());
        m_hasWarnedNoClip = true;
        return;
    }
    if (AudioSystem* audio = system()) audio->play(*this);
}

void AudioSource::stop() {
    if (AudioSystem* audio = system()) audio->stop(*this);
}

bool AudioSource::isPlaying() const {
    if (!isActiveAndEnabled()) return false;
    AudioSystem* audio = system();
    return audio && audio->isPlaying(*this);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    // The scale has no upper limit: 2 stays 2, while -1 and NaN become 0.
    if (AudioSystem* audio = system()) audio->playOneShot(*this, std::move(clip), limited(volumeScale, 0, kUnbounded));
}

double AudioSource::playPositionSeconds() const {
    if (!isActiveAndEnabled()) return 0;
    AudioSystem* audio = system();
    return audio ? audio->playPositionSeconds(*this) : 0;
}
