#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "recorder/data_reading_structure.h"
#include "recorder/record_clock.h"

// A sample of the drone taken at a moment of the lap clock.
struct TimedSample {
    float lapSeconds = 0;
    DataReadingStructure sample;
};

// Where the ghost is at a moment of the lap.
struct GhostPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

// One lap as the ghost flies it: flight record samples one every
// kSampleSeconds of lap time, the first where the lap clock started and the
// last where the lap ended (at or less than one period after the one
// before). A fixed period, not one sample per rendered frame, keeps the
// ghost in step with the lap clock whatever the frame rate of the lap that
// made it and of the lap it is shown in; it is the flight records' own, so
// the record tools read a ghost file's duration right. Plain value.
class GhostLap {
public:
    static constexpr float kSampleSeconds = kRecordSampleSeconds;
    // The period of ghost files written by earlier versions of the game;
    // such a file still flies at its own period (see readGhostLap).
    static constexpr float kEarlierSampleSeconds = 0.05f;

    GhostLap() = default;
    // Samples already at a fixed period (a ghost file's).
    explicit GhostLap(std::vector<DataReadingStructure> samples, float periodSeconds = kSampleSeconds);

    // How many samples resample makes of a lap of `lapSeconds` at `periodSeconds`.
    static std::size_t sampleCountOf(float lapSeconds, float periodSeconds);
    float periodSeconds() const { return m_periodSeconds; }

    // The lap from samples taken at lap-clock moments in order (times not
    // decreasing, the first at or after 0), ending at `lapSeconds`; each
    // period's sample is blended between the two taken around it. Empty
    // when given no samples.
    static GhostLap resample(const std::vector<TimedSample>& taken, float lapSeconds);

    bool empty() const { return m_samples.empty(); }
    const std::vector<DataReadingStructure>& samples() const { return m_samples; }
    // Lap seconds of the last sample.
    float durationSeconds() const;
    // Blended between the samples around `lapSeconds` (position linearly,
    // rotation along the shorter arc); the first or last sample outside the
    // lap. The identity pose at the origin when empty.
    GhostPose poseAt(float lapSeconds) const;

private:
    std::vector<DataReadingStructure> m_samples;
    // Each sample's rotation as a quaternion: the lap is flown again and
    // again, so its Euler angles are turned once, not twice a frame.
    std::vector<Quaternion> m_rotations;
    float m_periodSeconds = kSampleSeconds;
};

// The file holds one flight record line per sample (flight_record_format.h).
// A missing file, an unreadable one, a bad line or no lines at all fail with
// the reason. The file has no clock: given the lap time it holds
// (`lapSeconds`, the stored setting), a file with the sample count of
// kEarlierSampleSeconds and not of kSampleSeconds is read at the earlier
// period; otherwise, or without a lap time (NaN), at kSampleSeconds.
Result<GhostLap> readGhostLap(const std::filesystem::path& file,
                              float lapSeconds = std::numeric_limits<float>::quiet_NaN());
// Replaces the file whole (a crash leaves the old file or the new one),
// creating its folder when missing.
Status writeGhostLap(const std::filesystem::path& file, const GhostLap& lap);
