/*
 * Keeps sounding voices as plain play positions and logs each start, with no audio output.
 * Starting a sound both adds or rewinds a voice and records the object's path, clip name and
 * frame; render() then moves the voices on and removes the finished ones. Log entries are views
 * into one shared text buffer, so the code that appends, trims and rebases must keep entries and
 * text in step.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace {

// Room for kKeptStarts paths of an ordinary scene's depth; a log with longer
// ones drops its older half sooner.
constexpr std::size_t kStartedTextBytes = 48 * NullAudio::kKeptStarts;

void appendPath(std::string& out, const GameObject& object) {
    if (const GameObject* parent = object.parent()) {
        appendPath(out, *parent);
        out += '/';
    }
    out += object.name();
}

// Must count exactly what appendPath() writes, since record() makes room by it: "Gate" under
// "Arena" gives 4 + 5 + 1 = 10 for "Arena/Gate".
std::size_t pathLength(const GameObject& object) {
    std::size_t length = object.name().size();
    for (const GameObject* o = object.parent(); o; o = o->parent()) length += o->name().size() + 1;
    return length;
}

}  // namespace

void NullAudio::dropOldestStarts() {
    // Rounds up, so a single entry is dropped too and the loop in record() ends: of 5 starts 3 go,
    // of 1 none stays.
    const std::size_t dropped = m_started.size() - m_started.size() / 2;
    // Texts lie back to back in start order, so the first kept path's offset is the number of
    // bytes to remove.
    const std::size_t textDropped = dropped < m_started.size()
                                        ? static_cast<std::size_t>(m_started[dropped].objectPath.data() -
                                                                   m_startedText.data())
                                        : m_startedText.size();
    m_started.erase(m_started.begin(), m_started.begin() + static_cast<std::ptrdiff_t>(dropped));
    m_startedText.erase(0, textDropped);
    // The kept text has slid to the front of the same buffer, so each view moves back by the same
    // distance.
    for (Started& s : m_started) {
        s.objectPath = {s.objectPath.data() - textDropped, s.objectPath.size()};
        s.clipName = {s.clipName.data() - textDropped, s.clipName.size()};
    }
}

void NullAudio::record(const AudioSource& source, const AudioClip& clip, float volumeScale, bool isOneShot) {
    if (m_started.capacity() < kKeptStarts) {
        m_started.reserve(kKeptStarts);
        m_startedText.reserve(kStartedTextBytes);
    }
    const GameObject& object = *source.gameObject();
    const std::size_t needed = pathLength(object) + clip.name().size();
    // Views into the text survive only while it keeps its buffer: drop old
    // starts until the new one fits (with none left nothing points into it).
    while (!m_started.empty() &&
           (m_started.size() == kKeptStarts || m_startedText.size() + needed > m_startedText.capacity()))
        dropOldestStarts();
    const std::size_t pathAt = m_startedText.size();
    appendPath(m_startedText, object);
    const std::size_t clipAt = m_startedText.size();
    m_startedText += clip.name();
    // Taken after both appends: a text larger than the emptied buffer makes it grow and move.
    const char* text = m_startedText.data();
    m_started.push_back({std::string_view(text + pathAt, clipAt - pathAt),
                         std::string_view(text + clipAt, clip.name().size()), volumeScale, isOneShot,
                         source.time().frameCount()});
}

void NullAudio::play(AudioSource& source) {
    auto own = std::find_if(m_voices.begin(), m_voices.end(),
                            [&](const Voice& v) { return v.owner == &source && !v.isOneShot; });
    // A source has at most one voice that is not a one-shot; playing again rewinds it in place.
    if (own == m_voices.end()) own = m_voices.insert(m_voices.end(), Voice{&source, nullptr, 0, false});
    own->clip = source.clip();
    own->positionSeconds = 0;
    record(source, *own->clip, 1, false);
}

void NullAudio::playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    // Comes before the push, which moves `clip` away.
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
        // A clip without length ends even when looping, as fmod by zero gives NaN.
        if (v.isOneShot || !v.owner->loop() || length <= 0) return true;
        // Keeps the overshoot, even past several rounds: 4.5 s into a 2 s loop continues at 0.5 s.
        v.positionSeconds = std::fmod(v.positionSeconds, length);
        return false;
    });
}
