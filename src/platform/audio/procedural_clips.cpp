#include "platform/audio/procedural_clips.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/random.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kProceduralSampleRate;

std::size_t samplesIn(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

std::vector<float> blank(double seconds) { return std::vector<float>(samplesIn(seconds), 0.0f); }

double timeOf(std::size_t n) { return static_cast<double>(n) / kRate; }

// Scales so the loudest sample reaches `peak`; every clip comes out at a
// known level whatever its recipe sums to.
void normalize(std::vector<float>& s, float peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0) return;
    for (float& v : s) v *= peak / loudest;
}

// One-shots open with a short ramp and close with a short fade, so neither end
// is a step from silence (a click).
void fadeEnds(std::vector<float>& s, double attackSeconds, double releaseSeconds) {
    const std::size_t n = s.size();
    const auto attack = std::min<std::size_t>(n, static_cast<std::size_t>(attackSeconds * kRate));
    const auto release = std::min<std::size_t>(n, static_cast<std::size_t>(releaseSeconds * kRate));
    for (std::size_t i = 0; i < attack; ++i) s[i] *= static_cast<float>(i) / attack;
    for (std::size_t i = 0; i < release; ++i) s[n - 1 - i] *= static_cast<float>(i) / release;
}

std::vector<float> whiteNoise(std::size_t count, std::uint64_t seed) {
    Random random(seed);
    std::vector<float> s(count);
    for (float& v : s) v = random.range(-1.0f, 1.0f);
    return s;
}

// One-pole low-pass at cutoffHz. `isCircular` filters the buffer as one
// period of an endless loop: a first pass settles the filter on the loop's
// own end, so the output continues across the wrap exactly as it does inside.
void lowPass(std::vector<float>& s, double cutoffHz, bool isCircular) {
    const double a = std::exp(-kTwoPi * cutoffHz / kRate);
    double y = 0;
    if (isCircular)
        for (float v : s) y = a * y + (1 - a) * v;
    for (float& v : s) {
        y = a * y + (1 - a) * v;
        v = static_cast<float>(y);
    }
}

void highPass(std::vector<float>& s, double cutoffHz, bool isCircular) {
    std::vector<float> low = s;
    lowPass(low, cutoffHz, isCircular);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

// A sine whose frequency follows `hz(t)`, integrated so a sweep stays smooth.
template <class Hz>
void addSweep(std::vector<float>& s, double amplitude, double startSeconds, Hz hz,
              const std::function<double(double)>& envelope) {
    double phase = 0;
    for (std::size_t n = static_cast<std::size_t>(startSeconds * kRate); n < s.size(); ++n) {
        const double t = timeOf(n) - startSeconds;
        s[n] += static_cast<float>(amplitude * envelope(t) * std::sin(phase));
        phase += kTwoPi * hz(t) / kRate;
    }
}

std::function<double(double)> decay(double seconds) {
    return [seconds](double t) { return std::exp(-t / seconds); };
}

// Loops last whole seconds and every frequency in them is a whole number of
// hertz (or of half hertz in the two-second loop), so sample N equals sample
// 0 and the wrap is just another step of the waveform.

std::vector<float> motorHum() {
    std::vector<float> s = blank(1.0);
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double t = timeOf(n);
        const double tone = 0.30 * std::sin(kTwoPi * 110 * t) + 0.16 * std::sin(kTwoPi * 220 * t + 0.5) +
                            0.09 * std::sin(kTwoPi * 330 * t + 1.1) + 0.05 * std::sin(kTwoPi * 440 * t + 2.0);
        // The blades' beat: a slow throb on the tone.
        const double throb = 1 + 0.25 * std::sin(kTwoPi * 20 * t);
        s[n] = static_cast<float>(tone * throb);
    }
    normalize(s, 0.6f);
    return s;
}

std::vector<float> motorWhine() {
    std::vector<float> s = blank(1.0);
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double t = timeOf(n);
        const double phase = kTwoPi * 600 * t + 0.8 * std::sin(kTwoPi * 6 * t);
        s[n] = static_cast<float>(0.35 * std::sin(phase) + 0.15 * std::sin(2 * phase + 0.3) +
                                  0.08 * std::sin(3 * phase + 0.9) + 0.04 * std::sin(kTwoPi * 1800 * t));
    }
    normalize(s, 0.5f);
    return s;
}

std::vector<float> airRush() {
    std::vector<float> s = whiteNoise(samplesIn(2.0), 0x5eed'a1f0);
    lowPass(s, 1800, true);
    highPass(s, 150, true);
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double t = timeOf(n);
        const double gusts = 1 + 0.3 * std::sin(kTwoPi * 0.5 * t) + 0.15 * std::sin(kTwoPi * 1.5 * t + 1);
        s[n] *= static_cast<float>(gusts);
    }
    normalize(s, 0.5f);
    return s;
}

std::vector<float> uiHover() {
    std::vector<float> s = blank(0.08);
    addSweep(s, 1, 0, [](double t) { return 700 + 300 * t / 0.08; }, decay(0.03));
    fadeEnds(s, 0.004, 0.01);
    normalize(s, 0.35f);
    return s;
}

std::vector<float> uiClick() {
    std::vector<float> s = blank(0.05);
    addSweep(s, 1, 0, [](double) { return 2000.0; }, decay(0.008));
    addSweep(s, 0.3, 0, [](double) { return 4000.0; }, decay(0.006));
    std::vector<float> noise = whiteNoise(s.size(), 0xc11c);
    for (std::size_t n = 0; n < s.size(); ++n) s[n] += static_cast<float>(0.2 * std::exp(-timeOf(n) / 0.003)) * noise[n];
    fadeEnds(s, 0.001, 0.008);
    normalize(s, 0.5f);
    return s;
}

std::vector<float> gateChime() {
    std::vector<float> s = blank(1.2);
    // A bell: slightly stretched partials, the upper ones dying faster.
    const std::pair<double, double> partials[] = {{1.0, 1.0}, {2.0, 0.4}, {3.0, 0.2}, {4.2, 0.1}};
    for (auto [startSeconds, baseHz] : {std::pair{0.0, 1046.5}, std::pair{0.15, 1568.0}})
        for (auto [ratio, amplitude] : partials)
            addSweep(s, amplitude, startSeconds, [hz = baseHz * ratio](double) { return hz; },
                     [ratio = ratio](double t) { return std::min(1.0, t / 0.003) * std::exp(-t * ratio / 0.35); });
    fadeEnds(s, 0.002, 0.05);
    normalize(s, 0.4f);
    return s;
}

// A thud: a sine falling from `fromHz` to `toHz`, with a burst of dull noise.
std::vector<float> impact(double seconds, double fromHz, double toHz, double fall, double ring, double noiseLevel,
                          std::uint64_t seed) {
    std::vector<float> s = blank(seconds);
    addSweep(s, 1, 0, [=](double t) { return toHz + (fromHz - toHz) * std::exp(-t / fall); }, decay(ring));
    std::vector<float> noise = whiteNoise(s.size(), seed);
    lowPass(noise, 2500, false);
    for (std::size_t n = 0; n < s.size(); ++n)
        s[n] += static_cast<float>(noiseLevel * std::exp(-timeOf(n) / (ring / 3))) * noise[n];
    return s;
}

std::vector<float> bump() {
    std::vector<float> s = impact(0.2, 120, 45, 0.03, 0.06, 1.5, 0xb0b);
    fadeEnds(s, 0.002, 0.02);
    normalize(s, 0.7f);
    return s;
}

std::vector<float> hit() {
    std::vector<float> s = impact(0.4, 150, 40, 0.04, 0.12, 2.0, 0x417);
    // Driven into soft saturation: harder than a bump, not only louder.
    for (float& v : s) v = static_cast<float>(std::tanh(1.8 * v));
    fadeEnds(s, 0.002, 0.04);
    normalize(s, 0.8f);
    return s;
}

std::vector<float> damage() {
    std::vector<float> s = blank(0.9);
    // A buzz whose pitch sags as the motor dies, with crackle on top.
    for (int k = 1; k <= 8; ++k)
        addSweep(s, 1.0 / k, 0, [k](double t) { return k * (90 + 330 * std::exp(-t / 0.25)); }, decay(0.35));
    std::vector<float> noise = whiteNoise(s.size(), 0xda3a9e);
    lowPass(noise, 5000, false);
    Random gate(0xc4ac);
    const std::size_t burst = static_cast<std::size_t>(0.01 * kRate);
    for (std::size_t start = 0; start < s.size(); start += burst) {
        const bool isCrackling = gate.value() < 0.4f;
        for (std::size_t n = start; n < std::min(s.size(), start + burst); ++n)
            if (isCrackling) s[n] += static_cast<float>(1.6 * std::exp(-timeOf(n) / 0.4)) * noise[n];
    }
    for (float& v : s) v = static_cast<float>(std::tanh(1.5 * v));
    fadeEnds(s, 0.003, 0.08);
    normalize(s, 0.7f);
    return s;
}

using Recipe = std::vector<float> (*)();

const std::vector<std::pair<std::string, Recipe>>& recipes() {
    static const std::vector<std::pair<std::string, Recipe>> all = {
        {"motor_hum", motorHum}, {"motor_whine", motorWhine}, {"air_rush", airRush},
        {"ui_hover", uiHover},   {"ui_click", uiClick},       {"gate_chime", gateChime},
        {"bump", bump},          {"hit", hit},                {"damage", damage},
    };
    return all;
}

}  // namespace

AudioClipPtr generateProceduralClip(const std::string& name) {
    for (const auto& [recipeName, recipe] : recipes())
        if (recipeName == name) return std::make_shared<const AudioClip>(name, kProceduralSampleRate, recipe());
    return nullptr;
}

const std::vector<std::string>& proceduralClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : recipes()) out.push_back(entry.first);
        return out;
    }();
    return names;
}
