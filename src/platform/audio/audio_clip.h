#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A mono sound: float samples in -1..1 at a sample rate. Immutable once made,
// so one clip is shared by every source that plays it (and by the back end's
// copy of it on the device) without copying.
class AudioClip {
public:
    // sampleRate in samples per second (> 0, asserted).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    const std::vector<float>& samples() const { return m_samples; }
    std::size_t sampleCount() const { return m_samples.size(); }
    double lengthSeconds() const { return static_cast<double>(m_samples.size()) / m_sampleRate; }

private:
    std::string m_name;
    int m_sampleRate;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, generated in code on first request and shared after
// (scenes name clips; nothing is read from disk). Generation is seeded, so
// every library makes the same samples. Main thread only.
//
// Loops ("motor_hum", "motor_whine", "air_rush") hold a whole number of
// periods of everything in them, so they wrap without a click; one-shots
// start and end at silence.
class AudioClipLibrary {
public:
    // The clip of that name; null for a name the library cannot make.
    AudioClipPtr find(const std::string& name);

    // Every name the library can make, in a fixed order.
    static const std::vector<std::string>& names();

private:
    std::map<std::string, AudioClipPtr> m_made;
};
