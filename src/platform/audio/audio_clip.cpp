/*
 * Builds clips by name on first request and keeps them in a map, so later requests share the same
 * samples.
 */
#include "platform/audio/audio_clip.h"

#include <cassert>

#include "platform/audio/procedural_clips.h"

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_samples(std::move(samples)) {
    // lengthSeconds() divides by this rate.
    assert(sampleRate > 0);
}

AudioClipPtr AudioClipLibrary::find(const std::string& name) {
    if (auto made = m_made.find(name); made != m_made.end()) return made->second;
    AudioClipPtr clip = generateProceduralClip(name);
    // Failures are not stored, so an unknown name goes to the generator again at each request.
    if (clip) m_made.emplace(name, clip);
    return clip;
}

const std::vector<std::string>& AudioClipLibrary::names() { return proceduralClipNames(); }
