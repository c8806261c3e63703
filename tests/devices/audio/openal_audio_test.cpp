#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/openal_audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/headless_world.h"

namespace {

// OpenAL Soft's wave driver writes the final mix to a file instead of a sound
// card. It reads its configuration once, at its first call in the process, so
// this is set up before any test runs, one file per process.
class WaveOutput {
public:
    WaveOutput() {
        m_folder = std::filesystem::temp_directory_path() / ("dronesim-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_file = m_folder / "mix.wav";
        const std::filesystem::path config = m_folder / "alsoft.conf";
        std::ofstream(config) << "[general]\nchannels = stereo\nfrequency = 44100\nhrtf = false\n"
                              << "stereo-mode = speakers\n[wave]\nfile = " << m_file.string() << "\n";
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveOutput() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

const WaveOutput kWaveOutput;

// What the wave driver wrote: interleaved frames as floats in -1..1.
struct Wave {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    // Root mean square of one channel (or all, with -1) over frames [from, to).
    double rms(std::size_t from, std::size_t to, int channel = -1) const {
        double sum = 0;
        std::size_t count = 0;
        for (std::size_t f = from; f < to; ++f)
            for (int c = 0; c < channels; ++c)
                if (channel < 0 || c == channel) {
                    const double v = samples[f * channels + c];
                    sum += v * v;
                    ++count;
                }
        return count ? std::sqrt(sum / count) : 0;
    }
};

std::uint32_t readLittle(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Reads PCM (8, 16, 32 bit) and 32-bit float WAV files, plain or extensible.
// A data size the writer never fixed up is read to the end of the file.
Wave readWave(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wave;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = readLittle(chunk + 4, 4);
        const unsigned char* body = chunk + 8;
        const std::size_t available = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            format = static_cast<int>(readLittle(body, 2));
            wave.channels = static_cast<int>(readLittle(body + 2, 2));
            wave.sampleRate = static_cast<int>(readLittle(body + 4, 4));
            bits = static_cast<int>(readLittle(body + 14, 2));
            if (format == 0xFFFE && available >= 26) format = static_cast<int>(readLittle(body + 24, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const int width = bits / 8;
            for (std::size_t i = 0; width > 0 && i + width <= available; i += width) {
                const unsigned char* p = body + i;
                if (format == 3 && bits == 32) {
                    std::uint32_t raw = readLittle(p, 4);
                    float v;
                    std::memcpy(&v, &raw, 4);
                    wave.samples.push_back(v);
                } else if (format == 1 && bits == 8) {
                    wave.samples.push_back((p[0] - 128) / 128.0f);
                } else if (format == 1 && bits == 16) {
                    wave.samples.push_back(static_cast<std::int16_t>(readLittle(p, 2)) / 32768.0f);
                } else if (format == 1 && bits == 32) {
                    wave.samples.push_back(static_cast<float>(static_cast<std::int32_t>(readLittle(p, 4)) / 2147483648.0));
                }
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

constexpr auto kFrameTime = std::chrono::milliseconds(16);

class OpenALOutput : public ::testing::Test {
protected:
    // Runs `frames` frames on the real back end with real time between them
    // (the driver mixes at wall-clock pace), then closes the device so the
    // file is complete, and reads it. `everyFrame` runs before each frame.
    Wave record(const std::function<void(Engine&)>& build, int frames,
                const std::function<void(Engine&, int frame)>& everyFrame = {}) {
        {
            TempFolder home;
            EngineOptions options;
            options.folders = UserFolders::at(home.path() / "documents", home.path() / "data");
            options.isHeadless = false;
            options.logToConsole = false;
            Engine engine(std::move(options));
            auto capture = std::make_shared<LogCapture>();
            engine.log().addSink(capture);
            engine.addService(makeAudioSystem(false, engine.log()));
            const std::vector<std::string> lines = capture->texts(LogLevel::Info);
            EXPECT_EQ(lines.size(), 1u) << "one line about the output device";
            EXPECT_TRUE(!lines.empty() && lines[0].starts_with("Audio output: ")) << "the wave driver opened";
            build(engine);
            for (int frame = 0; frame < frames; ++frame) {
                if (everyFrame) everyFrame(engine, frame);
                engine.runFrame();
                std::this_thread::sleep_for(kFrameTime);
            }
        }
        Wave wave = readWave(kWaveOutput.file());
        EXPECT_EQ(wave.channels, 2);
        // At least a tenth of a second, so a silence below is not an empty file.
        EXPECT_GT(wave.frames(), static_cast<std::size_t>(wave.sampleRate / 10));
        return wave;
    }

    static AudioSource* hum(Engine& engine, Vector3 at, float spatialBlend) {
        GameObject* speaker = engine.scene().createObject("Speaker");
        speaker->transform().setPosition(at);
        return speaker->addComponent<AudioSource>([&](AudioSource& s) {
            s.setClip(engine.service<AudioSystem>()->clips().find("motor_hum"));
            s.setLoop(true);
            s.setSpatialBlend(spatialBlend);
        });
    }

    static void camera(Engine& engine, float yawDegrees) {
        GameObject* camera = engine.scene().createObject("Camera");
        camera->setTag("MainCamera");
        camera->transform().setEulerAngles({0, yawDegrees, 0});
    }
};

}  // namespace

TEST_F(OpenALOutput, PlayingSourceIsHeard) {
    Wave wave = record([](Engine& engine) { hum(engine, {0, 0, 0}, 0); }, 24);
    EXPECT_GT(wave.rms(0, wave.frames()), 0.05);
}

TEST_F(OpenALOutput, StoppedSourceIsSilent) {
    AudioSource* source = nullptr;
    Wave wave = record([&](Engine& engine) { source = hum(engine, {0, 0, 0}, 0); }, 30,
                       [&](Engine&, int frame) {
                           if (frame == 12) source->stop();
                       });
    EXPECT_GT(wave.rms(0, wave.frames()), 0.02) << "it played before it stopped";
    const std::size_t tail = wave.frames() - static_cast<std::size_t>(wave.sampleRate / 10);
    EXPECT_LT(wave.rms(tail, wave.frames()), 1e-4);
}

namespace {

enum class Ear { Left, Right, Both };

struct PlacementCase {
    const char* name;
    float cameraYawDegrees;
    float spatialBlend;
    float startX;   // the source's x; it moves to x = 5 after the second frame
    Ear louder;
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class SourcePlacement : public OpenALOutput, public ::testing::WithParamInterface<PlacementCase> {};

}  // namespace

// The listener is the MainCamera: a 3-D source on the world's +x side is on the
// right of a camera looking along +z and on the left of one looking back.
TEST_P(SourcePlacement, IsLouderInTheEarFacingIt) {
    const PlacementCase& c = GetParam();
    AudioSource* source = nullptr;
    Wave wave = record(
        [&](Engine& engine) {
            camera(engine, c.cameraYawDegrees);
            source = hum(engine, {c.startX, 0, 0}, c.spatialBlend);
        },
        24, [&](Engine&, int frame) {
            if (frame == 2) source->transform().setPosition({5, 0, 0});
        });
    const double left = wave.rms(0, wave.frames(), 0);
    const double right = wave.rms(0, wave.frames(), 1);
    ASSERT_GT(left + right, 0.01);
    switch (c.louder) {
        case Ear::Left: EXPECT_GT(left, 1.5 * right); break;
        case Ear::Right: EXPECT_GT(right, 1.5 * left); break;
        case Ear::Both: EXPECT_NEAR(left / right, 1.0, 0.05); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listener, SourcePlacement,
    ::testing::Values(PlacementCase{"RightOfACameraLookingForward", 0, 1, 5, Ear::Right},
                      PlacementCase{"LeftOfACameraLookingBack", 180, 1, 5, Ear::Left},
                      PlacementCase{"FollowedWhenItsObjectMoves", 0, 1, -5, Ear::Right},
                      PlacementCase{"NotPlacedWhen2D", 0, 0, 5, Ear::Both}),
    [](const auto& info) { return std::string(info.param.name); });
