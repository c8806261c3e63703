#pragma once
#include <memory>

#include "platform/audio/audio_system.h"

class Log;

// The audio back end for a run: NullAudio when headless, otherwise OpenAL
// Soft on the default output device. A machine without an output device
// (CI, servers) gets OpenAL Soft's silent "null" output and one information
// line; should even that fail, NullAudio. Never a failure.
//
// OpenAL Soft picks its output driver once per process, from ALSOFT_DRIVERS,
// at its first call. When that variable is unset, whether a device opens is
// tried in a short-lived child process first, and on failure the variable is
// set to "null" for this process. So call this before the game starts threads
// of its own, and before anything else touches OpenAL. A driver chosen in
// ALSOFT_DRIVERS (e.g. "wave" with its file set in an ALSOFT_CONF file) is
// used as it is.
std::unique_ptr<AudioSystem> makeAudioSystem(bool isHeadless, Log& log);
