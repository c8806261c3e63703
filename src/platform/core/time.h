#pragma once
#include <chrono>
#include <cstdint>

// The engine's clocks as components read them. Inside a fixed step the frame
// duration reads as the fixed step length and the game time as the fixed-step
// time, so physics code never sees the rendered frame's timing.
class Time {
public:
    float deltaTime() const { return m_isInFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    // The real frame's duration, also while the engine is paused (when
    // deltaTime reads 0).
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    void setFixedDeltaTime(float seconds) { m_fixedDeltaTime = seconds > 0 ? seconds : m_fixedDeltaTime; }
    // Game seconds since start (frame time; fixed-step time inside a fixed step).
    float time() const { return static_cast<float>(m_isInFixedStep ? m_fixedTime : m_time); }
    double timeAsDouble() const { return m_isInFixedStep ? m_fixedTime : m_time; }
    // Wall seconds since the engine started (real clock even in headless runs).
    float realtimeSinceStartup() const;
    std::int64_t frameCount() const { return m_frameCount; }
    bool isInFixedStep() const { return m_isInFixedStep; }

    // -1 means the platform default (vertical sync or as fast as possible).
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    // 0 = vertical sync off; n = wait for n blanks per frame.
    int vSyncCount() const { return m_vSyncCount; }
    void setVSyncCount(int count) { m_vSyncCount = count < 0 ? 0 : count; }
    // A longer frame is cut to this, so a stall never runs an avalanche of steps.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    void setMaximumDeltaTime(float seconds) { m_maximumDeltaTime = seconds; }

private:
    friend class Engine;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    float m_fixedDeltaTime = 0.02f;
    double m_time = 0;
    double m_fixedTime = 0;
    std::int64_t m_frameCount = 0;
    bool m_isInFixedStep = false;
    int m_targetFrameRate = -1;
    int m_vSyncCount = 1;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    std::chrono::steady_clock::time_point m_startedAt = std::chrono::steady_clock::now();
};

// Local calendar time, as shown in file names and clocks.
struct LocalDateTime {
    int year = 2026, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Where frame durations come from: the wall clock in the game, a fixed step in
// headless runs and tests (which makes them repeatable).
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call gives the nominal frame).
    virtual double nextFrameSeconds(const Time& time) = 0;
    virtual LocalDateTime localNow(const Time& time) const = 0;
};

// Measures real frame durations; when a target frame rate is set, sleeps out
// the rest of each frame.
class RealClock : public FrameClock {
public:
    double nextFrameSeconds(const Time& time) override;
    LocalDateTime localNow(const Time& time) const override;

private:
    std::chrono::steady_clock::time_point m_last{};
    bool m_hasLast = false;
};

// Every frame lasts exactly `frameSeconds`; the local time starts at a fixed
// date and advances with game time, so time stamps repeat run to run.
class FixedClock : public FrameClock {
public:
    explicit FixedClock(double frameSeconds = 1.0 / 60.0) : m_frameSeconds(frameSeconds) {}
    double nextFrameSeconds(const Time&) override { return m_frameSeconds; }
    LocalDateTime localNow(const Time& time) const override;
    double frameSeconds() const { return m_frameSeconds; }

private:
    double m_frameSeconds;
};
