#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

// The sample rate of every generated clip.
inline constexpr int kProceduralSampleRate = 44100;

// Makes the named clip from scratch (same samples on every call and every
// machine); null for an unknown name. AudioClipLibrary keeps what this makes.
AudioClipPtr generateProceduralClip(const std::string& name);

// The names generateProceduralClip knows, in a fixed order.
const std::vector<std::string>& proceduralClipNames();
