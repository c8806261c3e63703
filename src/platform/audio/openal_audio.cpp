#include "platform/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

// Enough for the drone's loops, a track's gate sounds and a burst of
// overlapping one-shots; past it the oldest one-shot gives way.
constexpr std::size_t kMaxVoices = 64;
// OpenAL's inverse-distance model divides by this: zero would silence 3-D sources.
constexpr float kSmallestDistance = 0.01f;

// The engine's world is left-handed with z forward, OpenAL's right-handed
// with the listener looking down -z: mirroring z maps one onto the other and
// keeps left and right where they are.
void toOpenAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenALAudio final : public AudioSystem {
public:
    OpenALAudio(ALCdevice* device, ALCcontext* context, Log& log) : m_device(device), m_context(context), m_log(log) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    void render(Engine& engine) override;
    void pauseChanged(Engine& engine, bool isPaused) override;

protected:
    void play(AudioSource& source) override;
    void playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    double playPositionSeconds(const AudioSource& source) const override;

private:
    struct Voice {
        ALuint source = 0;
        AudioSource* owner = nullptr;
        AudioClipPtr clip;   // keeps the clip (and so its buffer) alive while attached
        float volumeScale = 1;
        bool isOneShot = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    std::optional<ALuint> takeSource();
    std::optional<ALuint> bufferFor(const AudioClipPtr& clip);
    // Attaches the voice's clip and starts it from the beginning.
    void start(Voice& voice, ALuint buffer);
    void apply(const Voice& voice) const;
    void release(std::size_t index);
    bool sounds(const Voice& voice) const;
    void moveListener(Engine& engine);
    void sweepBuffers();
    void warnOnce(bool& hasWarned, const std::string& text);

    ALCdevice* m_device;
    ALCcontext* m_context;
    Log& m_log;
    std::vector<Voice> m_voices;     // in start order: the front one-shot is the oldest
    std::vector<ALuint> m_sources;   // every source made
    std::vector<ALuint> m_freeSources;
    std::vector<Buffer> m_buffers;
    Vector3 m_listenerPosition;
    bool m_hasWarnedVoices = false;
    bool m_hasWarnedBuffer = false;
};

OpenALAudio::~OpenALAudio() {
    for (ALuint s : m_sources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    if (!m_sources.empty()) alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    for (const Buffer& b : m_buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void OpenALAudio::warnOnce(bool& hasWarned, const std::string& text) {
    if (!hasWarned) m_log.warning(text);
    hasWarned = true;
}

std::optional<ALuint> OpenALAudio::takeSource() {
    if (!m_freeSources.empty()) {
        ALuint s = m_freeSources.back();
        m_freeSources.pop_back();
        return s;
    }
    if (m_sources.size() < kMaxVoices) {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) {
            m_sources.push_back(s);
            return s;
        }
    }
    auto oldestOneShot = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.isOneShot; });
    if (oldestOneShot == m_voices.end()) {
        warnOnce(m_hasWarnedVoices, "Audio: every voice is taken by a playing source; a sound was dropped");
        return std::nullopt;
    }
    ALuint s = oldestOneShot->source;
    release(static_cast<std::size_t>(oldestOneShot - m_voices.begin()));
    m_freeSources.pop_back();
    return s;
}

std::optional<ALuint> OpenALAudio::bufferFor(const AudioClipPtr& clip) {
    for (const Buffer& b : m_buffers)
        if (b.clip.lock() == clip) return b.buffer;

    std::vector<std::int16_t> pcm(clip->sampleCount());
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(), [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR)
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        warnOnce(m_hasWarnedBuffer, "Audio: the clip \"" + clip->name() + "\" could not be loaded; it stays silent");
        return std::nullopt;
    }
    m_buffers.push_back({clip, buffer});
    return buffer;
}

void OpenALAudio::start(Voice& voice, ALuint buffer) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    apply(voice);
    alSourcePlay(voice.source);
}

void OpenALAudio::play(AudioSource& source) {
    const AudioClipPtr& clip = source.clip();
    std::optional<ALuint> buffer = bufferFor(clip);
    if (!buffer) return;
    auto own = std::find_if(m_voices.begin(), m_voices.end(),
                            [&](const Voice& v) { return v.owner == &source && !v.isOneShot; });
    if (own == m_voices.end()) {
        std::optional<ALuint> s = takeSource();
        if (!s) return;
        m_voices.push_back({*s, &source, nullptr, 1, false});
        own = m_voices.end() - 1;
    }
    own->clip = clip;
    start(*own, *buffer);
}

void OpenALAudio::playOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    std::optional<ALuint> buffer = bufferFor(clip);
    if (!buffer) return;
    std::optional<ALuint> s = takeSource();
    if (!s) return;
    m_voices.push_back({*s, &source, std::move(clip), volumeScale, true});
    start(m_voices.back(), *buffer);
}

void OpenALAudio::release(std::size_t index) {
    const ALuint s = m_voices[index].source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    m_freeSources.push_back(s);
    m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenALAudio::stop(AudioSource& source) {
    for (std::size_t i = m_voices.size(); i-- > 0;)
        if (m_voices[i].owner == &source) release(i);
}

bool OpenALAudio::sounds(const Voice& voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A voice held by the pause still sounds: it carries on when the game does.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALAudio::pauseChanged(Engine&, bool isPaused) {
    // The game's sounds hold with the game (the engine hum does not drone on
    // over the pause panel); what starts while paused (button clicks) plays.
    for (const Voice& v : m_voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (isPaused && state == AL_PLAYING) alSourcePause(v.source);
        if (!isPaused && state == AL_PAUSED) alSourcePlay(v.source);
    }
}

bool OpenALAudio::isPlaying(const AudioSource& source) const {
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.owner == &source && sounds(v); });
}

double OpenALAudio::playPositionSeconds(const AudioSource& source) const {
    for (const Voice& v : m_voices)
        if (v.owner == &source && !v.isOneShot && sounds(v)) {
            ALfloat seconds = 0;
            alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
            return seconds;
        }
    return 0;
}

void OpenALAudio::apply(const Voice& voice) const {
    const AudioSource& owner = *voice.owner;
    const ALuint s = voice.source;
    alSourcef(s, AL_GAIN, std::min(1.0f, owner.volume() * voice.volumeScale));
    alSourcef(s, AL_PITCH, std::max(owner.pitch(), AudioSource::kMinimumPitch));
    alSourcei(s, AL_LOOPING, !voice.isOneShot && owner.loop() ? AL_TRUE : AL_FALSE);

    const float blend = owner.spatialBlend();
    ALfloat position[3] = {0, 0, 0};
    if (blend <= 0) {
        // On the listener's head: no panning, no distance, wherever the listener is.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    } else {
        // Part way from the listener to the object: partly 2-D is partly
        // panned and partly attenuated.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        toOpenAL(Vector3::lerp(m_listenerPosition, voice.owner->transform().position(), blend), position);
    }
    alSourcefv(s, AL_POSITION, position);
    const float nearest = std::max(owner.minDistance(), kSmallestDistance);
    alSourcef(s, AL_REFERENCE_DISTANCE, nearest);
    alSourcef(s, AL_MAX_DISTANCE, std::max(owner.maxDistance(), nearest));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1);
}

void OpenALAudio::moveListener(Engine& engine) {
    GameObject* camera = engine.scene().findWithTag("MainCamera");
    if (!camera) return;   // the listener stays where the last camera was
    const Transform& t = camera->transform();
    m_listenerPosition = t.position();
    ALfloat position[3];
    toOpenAL(m_listenerPosition, position);
    ALfloat orientation[6];
    toOpenAL(t.forward(), orientation);
    toOpenAL(t.up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudio::sweepBuffers() {
    // A clip nobody holds any more cannot be attached: voices keep theirs.
    std::erase_if(m_buffers, [](const Buffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

void OpenALAudio::render(Engine& engine) {
    // The listener's gain scales every voice at once, after each voice's own
    // gain is limited to 1.
    alListenerf(AL_GAIN, masterGain());
    moveListener(engine);
    for (std::size_t i = m_voices.size(); i-- > 0;)
        if (!sounds(m_voices[i])) release(i);
    for (const Voice& v : m_voices) apply(v);
    sweepBuffers();
}

// Whether the default output device opens, tried in a child process: OpenAL
// Soft fixes its driver at its first call, so this process must not make that
// call before the choice is made. The child's output is discarded, as output
// libraries print pages about a missing sound card.
bool defaultDeviceOpens() {
    const pid_t child = ::fork();
    if (child < 0) return true;   // cannot tell: try it in this process
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::_exit(alcOpenDevice(nullptr) ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return true;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::unique_ptr<AudioSystem> makeAudioSystem(bool isHeadless, Log& log) {
    if (isHeadless) return std::make_unique<NullAudio>();

    bool isSilentOutput = false;
    if (!std::getenv("ALSOFT_DRIVERS") && !defaultDeviceOpens()) {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        isSilentOutput = true;
        log.info("No audio output device: sound goes to OpenAL Soft's silent null output");
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        if (!isSilentOutput) log.info("Audio output could not be opened: playing without sound");
        return std::make_unique<NullAudio>();
    }
    if (!isSilentOutput) log.info(std::string("Audio output: ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
    return std::make_unique<OpenALAudio>(device, context, log);
}
