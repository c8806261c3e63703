/*
 * Implements the real and the fixed clock. The real one measures the time between calls and can
 * sleep to hold a target rate; the fixed one derives its calendar time from game time alone, so it
 * repeats from run to run.
 */
#include "platform/core/time.h"

#include <ctime>
#include <thread>

float Time::realtimeSinceStartup() const {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - m_startedAt).count();
}

double RealClock::nextFrameSeconds(const Time& time) {
    using namespace std::chrono;
    auto now = steady_clock::now();
    // There is no earlier call to measure from, so the first frame reports a nominal 1/60 s.
    if (!m_hasLast) {
        m_hasLast = true;
        m_last = now;
        return 1.0 / 60.0;
    }
    if (time.targetFrameRate() > 0) {
        auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / time.targetFrameRate()));
        // At a target of 50 a frame is 20 ms, so a call 12 ms after the last sleeps about 8 ms.
        // The clock is read again afterwards, so oversleeping counts in the result.
        if (now - m_last < frame) {
            std::this_thread::sleep_until(m_last + frame);
            now = steady_clock::now();
        }
    }
    double seconds = duration<double>(now - m_last).count();
    m_last = now;
    return seconds;
}

LocalDateTime RealClock::localNow(const Time&) const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min, local.tm_sec, static_cast<int>(ms)};
}

LocalDateTime FixedClock::localNow(const Time& time) const {
    // 2026-01-01 00:00:00 plus game time; days past the first month are not
    // needed by any run we make, so the day simply keeps counting.
    auto totalMs = static_cast<long long>(time.timeAsDouble() * 1000.0);
    LocalDateTime t;
    t.millisecond = static_cast<int>(totalMs % 1000);
    long long s = totalMs / 1000;
    t.second = static_cast<int>(s % 60);
    t.minute = static_cast<int>((s / 60) % 60);
    t.hour = static_cast<int>((s / 3600) % 24);
    // At 90061.5 s this gives day 2, 01:01:01.500.
    t.day = 1 + static_cast<int>(s / 86400);
    return t;
}
