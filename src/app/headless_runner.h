#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/run_setup.h"

// One `dronesim run --headless` invocation. The folders it leaves empty are
// fresh temporary ones, removed afterwards: a run neither depends on nor
// changes the player's files, so two runs of the same arguments report the
// same.
struct HeadlessRunOptions : SceneRunOptions {
    int frames = 0;
    // Every frame lasts exactly this long (game seconds), within the range below.
    double frameSeconds = 1.0 / 60.0;
    // Where the report goes; empty or "-" = the `out` stream.
    std::string reportPath;
    // Where the trace goes (see runHeadless); empty = no trace.
    std::string tracePath;
    std::uint64_t seed = 1;
    // Log lines also go to standard error as they happen.
    bool logToConsole = true;
};

// The documented ranges of the command line. Shorter frames stall the clock
// (a float frame duration rounds to 0), longer ones run thousands of physics
// steps a frame; a seed is a 32-bit number, refused outside that rather than
// wrapped.
inline constexpr double kMinFrameSeconds = 0.0001;
inline constexpr double kMaxFrameSeconds = 10;
inline constexpr std::uint64_t kMaxSeed = 4294967295u;

// Loads the scene, runs it for `frames` frames on the scripted input, real
// physics and the null audio and render back ends, and writes the JSON
// report. A problem is one line on `err`, and the exit status says which
// kind (see run_setup.h).
//
// The report (keys stay; new ones may be added):
//   {"frames": N, "time": seconds, "scene": name,
//    "log": [{"frame": f, "level": "info"|"warning"|"error", "text": ..., "object": path?}],
//    "objects": {path: {"active": own flag, "active_in_hierarchy": ...,
//                       "position": world [x, y, z], "euler": world degrees,
//                       "velocity": m/s, "angular_velocity": rad/s (zero without a body),
//                       "components": {type: {"enabled": ..., field: value, ...}}}},
//    "camera": {"object": path, "field_of_view": degrees, and for the follow camera
//               "first_person": ..., "uptilt": degrees up, "chase_distance": metres},
//    "texts": {path: label text}, "settings": {key: value}, "ads_requested": n,
//    "paused": true (only when the last frame was paused)}
// `camera` is the main camera's (see Camera::main); a scene without one has none.
// `objects` holds every object with a Rigidbody and every object the scene
// marks "report": true, in tree order; `texts` every running Text label.
// Two objects (or components, or labels) under one name are told apart as
// "name#2", "name#3", ...
//
// The trace (`tracePath`) follows the reported objects through the run, for
// checks of how a flight went rather than where it ended: one JSON object a
// line, written after each frame,
//   {"frame": f, "time": seconds, "objects": {path: {"position": [x, y, z], "velocity": [x, y, z]}}}
// where f is the 0-based frame just run (an input script's "frame"), time
// the game time at its end, and the objects and their names those a report
// written then would hold. A trace that cannot be written fails the run
// before the first frame (or, if writing stops, after the last one) and
// writes no report.
int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);
