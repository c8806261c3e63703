/*
 * Turns a lap's samples into evenly spaced ones, plays them back and stores them. Samples taken at
 * uneven moments go through resample, which blends them onto a fixed period; the constructor then
 * converts each rotation to a quaternion, and poseAt interpolates between those. Writing stores
 * one line per sample but not the period, so readGhostLap infers it from the sample count and the
 * lap time.
 */
#include "game/ghost_lap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/file_system.h"
#include "platform/math/mathf.h"
#include "recorder/flight_record_format.h"

namespace {

// `rotationA` and `rotationB` are the samples' rotations as quaternions.
DataReadingStructure blend(const DataReadingStructure& a, const DataReadingStructure& b, Quaternion rotationA,
                           Quaternion rotationB, float t) {
    // Copying the nearer sample whole gives the fields not mixed below a recorded value; at
    // exactly 0.5 the later sample is taken.
    DataReadingStructure out = t < 0.5f ? a : b;
    auto mix = [t](float x, float y) { return Mathf::lerpUnclamped(x, y, t); };
    out.Roll = mix(a.Roll, b.Roll);
    out.Pitch = mix(a.Pitch, b.Pitch);
    out.Yaw = mix(a.Yaw, b.Yaw);
    out.Throttle = mix(a.Throttle, b.Throttle);
    out.Position = Vector3::lerpUnclamped(a.Position, b.Position, t);
    // Blended as quaternions because mixing Euler angles directly would swing the long way round
    // where an angle wraps, such as from 359 to 1 degree.
    out.Rotation = Quaternion::slerp(rotationA, rotationB, t).eulerAngles();
    out.Velocity = Vector3::lerpUnclamped(a.Velocity, b.Velocity, t);
    out.AngularVelocity = Vector3::lerpUnclamped(a.AngularVelocity, b.AngularVelocity, t);
    out.Drag = mix(a.Drag, b.Drag);
    out.AngularDrag = mix(a.AngularDrag, b.AngularDrag);
    return out;
}

}  // namespace

GhostLap::GhostLap(std::vector<DataReadingStructure> samples, float periodSeconds)
    : m_samples(std::move(samples)), m_periodSeconds(periodSeconds) {
    // Reads the member, as the parameter has already been moved from; the two vectors stay
    // parallel, index for index.
    m_rotations.reserve(m_samples.size());
    for (const DataReadingStructure& sample : m_samples) m_rotations.push_back(Quaternion::euler(sample.Rotation));
}

// One sample per started period plus the one at 0: at a period of 0.05, a lap of 1 s gives 20 + 1
// = 21 and one of 1.02 s gives 21 + 1 = 22. The period must be above zero.
std::size_t GhostLap::sampleCountOf(float lapSeconds, float periodSeconds) {
    // The small allowance keeps a lap of whole periods from growing a last
    // sample out of rounding.
    return static_cast<std::size_t>(std::ceil(std::max(lapSeconds, 0.0f) / periodSeconds - 1e-3f)) + 1;
}

GhostLap GhostLap::resample(const std::vector<TimedSample>& taken, float lapSeconds) {
    if (taken.empty()) return GhostLap();
    const float end = std::max({lapSeconds, taken.back().lapSeconds, 0.0f});
    const std::size_t periods = sampleCountOf(end, kSampleSeconds) - 1;
    std::vector<DataReadingStructure> samples;
    samples.reserve(periods + 1);
    std::size_t next = 0;   // first taken sample later than the moment wanted
    // The rotations of the two taken samples last blended: neighbouring
    // periods mostly share them, and turning Euler angles costs the most here.
    std::size_t rotationsOf = 0;   // index of the later of the two; 0 = none yet
    Quaternion rotationA;
    Quaternion rotationB;
    for (std::size_t i = 0; i <= periods; ++i) {
        // The cap puts the last sample at the lap's end even when that falls inside a period.
        const float at = std::min(static_cast<float>(i) * kSampleSeconds, end);
        while (next < taken.size() && taken[next].lapSeconds <= at) ++next;
        if (next == 0) {
            samples.push_back(taken.front().sample);
        } else if (next == taken.size()) {
            samples.push_back(taken.back().sample);
        } else {
            const TimedSample& a = taken[next - 1];
            const TimedSample& b = taken[next];
            const float span = b.lapSeconds - a.lapSeconds;
            // Several periods can fall between the same two taken samples, and then both rotations
            // are reused. When the pair moves on by exactly one, the old later rotation becomes
            // the earlier one; a bigger jump converts both.
            if (rotationsOf != next) {
                const bool isStepOn = rotationsOf != 0 && rotationsOf + 1 == next;
                rotationA = isStepOn ? rotationB : Quaternion::euler(a.sample.Rotation);
                rotationB = Quaternion::euler(b.sample.Rotation);
                rotationsOf = next;
            }
            // Here a is at or before the moment and b after it: with a at 1.0 s, b at 1.5 s and
            // the moment at 1.125 s, t is 0.25.
            const float t = span > 0 ? (at - a.lapSeconds) / span : 0.0f;
            samples.push_back(blend(a.sample, b.sample, rotationA, rotationB, t));
        }
    }
    return GhostLap(std::move(samples));
}

float GhostLap::durationSeconds() const {
    return m_samples.empty() ? 0.0f : static_cast<float>(m_samples.size() - 1) * m_periodSeconds;
}

GhostPose GhostLap::poseAt(float lapSeconds) const {
    if (m_samples.empty()) return {};
    // At a period of 0.05, 0.12 s gives position 2.4, so samples 2 and 3 are blended with t = 0.4.
    // At the end index and next are both the last sample.
    const float position = Mathf::clamp(lapSeconds / m_periodSeconds, 0.0f, static_cast<float>(m_samples.size() - 1));
    const auto index = std::min(static_cast<std::size_t>(position), m_samples.size() - 1);
    const std::size_t next = std::min(index + 1, m_samples.size() - 1);
    const float t = position - static_cast<float>(index);
    return {Vector3::lerpUnclamped(m_samples[index].Position, m_samples[next].Position, t),
            Quaternion::slerp(m_rotations[index], m_rotations[next], t)};
}

Result<GhostLap> readGhostLap(const std::filesystem::path& file, float lapSeconds) {
    auto read = readFlightRecordFile(file);
    if (!read) return Result<GhostLap>::failure(read.error());
    if (read.value().empty()) return Result<GhostLap>::failure(std::string("'").append(file.string()) + "' holds no samples");
    const std::size_t count = read.value().size();
    // The finite check has to come first, since sampleCountOf would convert a NaN or infinite
    // count to an integer, which is undefined. When both periods give the same count, the current
    // one wins.
    const bool isEarlier = std::isfinite(lapSeconds) &&
                           count == GhostLap::sampleCountOf(lapSeconds, GhostLap::kEarlierSampleSeconds) &&
                           count != GhostLap::sampleCountOf(lapSeconds, GhostLap::kSampleSeconds);
    return GhostLap(std::move(read).value(), isEarlier ? GhostLap::kEarlierSampleSeconds : GhostLap::kSampleSeconds);
}

Status writeGhostLap(const std::filesystem::path& file, const GhostLap& lap) {
    if (Status made = createFolders(file.parent_path()); !made) return made;
    std::vector<std::string> lines;
    lines.reserve(lap.samples().size());
    for (const DataReadingStructure& sample : lap.samples()) lines.push_back(formatRecordLine(sample));
    return writeAllLines(file, lines);
}
