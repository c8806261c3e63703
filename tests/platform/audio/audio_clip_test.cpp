/*
 * Checks the sound clips that the library hands out by name. The parameterized test measures the
 * samples of one clip: their range, their loudness, and whether the edges would click. The last
 * test compares the library's own list of names with the table here and checks that a clip is
 * shared within one library and has equal samples in another.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"

namespace {

struct ClipCase {
    const char* name;
    // Picks the edge check: a loop has to join its own start, any other clip has to begin and end
    // near zero.
    bool isLoop;
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

const ClipCase kClips[] = {
    {"motor_hum", true}, {"motor_whine", true}, {"air_rush", true},  {"ui_hover", false}, {"ui_click", false},
    {"gate_chime", false}, {"bump", false},     {"hit", false},      {"damage", false},
};

class LibraryClip : public ::testing::TestWithParam<ClipCase> {};

}  // namespace

TEST_P(LibraryClip, IsAudibleInRangeAndClickFreeAtItsEdges) {
    AudioClipLibrary library;
    AudioClipPtr clip = library.find(GetParam().name);
    ASSERT_NE(clip, nullptr);
    const auto& s = clip->samples();
    ASSERT_GT(clip->sampleRate(), 0);
    ASSERT_GT(s.size(), 100u);

    double sumSquares = 0;
    float largestStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A NaN or infinite sample stops the test here, before it can spoil the sum and the
        // largest step.
        ASSERT_TRUE(std::isfinite(s[i]) && std::abs(s[i]) <= 1.0f) << "sample " << i << " = " << s[i];
        sumSquares += double(s[i]) * s[i];
        if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // The root mean square of the clip; a constant level of 0.02 would just fail.
    EXPECT_GT(std::sqrt(sumSquares / s.size()), 0.02);

    if (GetParam().isLoop) {
        // From the last sample back to the first is just another step of the waveform.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    } else {
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllNames, LibraryClip, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipLibrary, KnowsEveryClipMakesEachOnceAndTheSameEverywhere) {
    // With equal counts, and the names in the table found one by one above, a clip added to the
    // library without a row here shows up.
    EXPECT_EQ(AudioClipLibrary::names().size(), std::size(kClips));
    AudioClipLibrary first;
    AudioClipLibrary second;
    for (const std::string& name : AudioClipLibrary::names()) {
        AudioClipPtr clip = first.find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(first.find(name), clip) << name << " is shared, not made again";
        // Two libraries make separate clips, so the samples are compared by value.
        EXPECT_EQ(second.find(name)->samples(), clip->samples()) << name;
    }
    EXPECT_EQ(first.find("kazoo"), nullptr);
}
