#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

void NullAudio::record(const AudioSource& source, const AudioClip& clip, float volumeScale, bool isOneShot) {
    m_started.push_back({source.gameObject()->path(), clip.name(), volumeScale, isOneShot, source.time().frameCount()});
}

void NullAudio::play(AudioSource& source) {
    auto own = std::find_if(m_voices.begin(), m_voices.end(),
                            [&](const Voice& v) { return v.owner == &source && !v.isOneShot; });
    if (own == m_voices.end()) own = m_voices.insert(m_voices.end(), Voice{&source, nullptr, 0, false});
    own->clip = source.clip();
    own->positionSeconds = 0;
    record(source, *own->clip, 1, false);
}

void NullAudio::playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    record(source, *clip, volumeScale, true);
    m_voices.push_back({&source, std::move(clip), 0, true});
}

void NullAudio::stop(AudioSource& source) {
    std::erase_if(m_voices, [&](const Voice& v) { return v.owner == &source; });
}

bool NullAudio::isPlaying(const AudioSource& source) const {
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.owner == &source; });
}

double NullAudio::playPositionSeconds(const AudioSource& source) const {
    for (const Voice& v : m_voices)
        if (v.owner == &source && !v.isOneShot) return v.positionSeconds;
    return 0;
}

void NullAudio::render(Engine& engine) {
    const double frameSeconds = engine.time().deltaTime();
    std::erase_if(m_voices, [&](Voice& v) {
        const double length = v.clip->lengthSeconds();
        v.positionSeconds += frameSeconds * std::max(v.owner->pitch(), AudioSource::kMinimumPitch);
        if (v.positionSeconds < length) return false;
        if (v.isOneShot || !v.owner->loop() || length <= 0) return true;
        v.positionSeconds = std::fmod(v.positionSeconds, length);
        return false;
    });
}
