#pragma once
#include "recorder/data_reading_structure.h"

// Flight records are sampled on a fixed clock of game time, not once per
// rendered frame: a flight then replays at the speed it was flown whatever
// the frame rates of the run that recorded it and of the one that plays it,
// and a file's duration is its sample count over kRecordSamplesPerSecond
// (what `record info` reports). The file format itself has no clock; old
// records, taken at one sample per frame of a 60 Hz game, read the same.
inline constexpr int kRecordSamplesPerSecond = 60;
// In float, as frame durations come. At a frame duration of exactly this a
// recording takes one sample per frame, at the frame's end, and a playback
// moves one sample per frame: the very samples and poses that per-frame
// sampling gave.
inline constexpr float kRecordSampleSeconds = 1.0f / kRecordSamplesPerSecond;

// Game time since a recording or playback began, advanced frame by frame
// and read in sample periods. Kept in double, where sums of float frame
// durations are exact for any real flight length, so frames of exactly
// kRecordSampleSeconds land exactly on whole periods and never drift off.
class RecordClock {
public:
    // Moves on by one frame's duration; a negative one counts as 0.
    void advance(float frameSeconds) {
        if (frameSeconds > 0) m_seconds += frameSeconds;
    }
    // Sample periods since the start: exactly k after k frames of one
    // period. Within a ten-thousandth of a whole number (under two
    // microseconds) it is that number: frame durations come as floats, and
    // 1/50 s is not 1.2 float periods exactly, which would otherwise put a
    // sample due at a frame's end a whole frame late.
    double periods() const;

private:
    double m_seconds = 0;
};

// The state a fraction `t` of the way from `a` to `b`: `a` itself at t <= 0
// and `b` itself at t >= 1 (bit for bit, so whole periods reproduce the
// samples they fall on). Between, sticks, position, velocities and drags
// are blended linearly and the rotation along the shorter arc; the stick
// layout is `b`'s.
DataReadingStructure interpolateSamples(const DataReadingStructure& a, const DataReadingStructure& b, float t);
