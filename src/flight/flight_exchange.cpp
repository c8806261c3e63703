#include "flight/flight_exchange.h"

#include <chrono>
#include <thread>
#include <utility>

void FlightExchange::publishMotors(const MotorsCycleInputs& in) {
    std::lock_guard lock(m_motors.mutex);
    m_motors.in = in;
}

void FlightExchange::publishDrag(const DragCycleInputs& in) {
    {
        // The same curve (every step but a profile switch): the copy releases
        // nothing, so it may run under the lock.
        std::lock_guard lock(m_drag.mutex);
        if (m_drag.in.dragValueCurve == in.dragValueCurve) {
            m_drag.in = in;
            return;
        }
    }
    // The replaced curve may be released here (outside any worker's copy).
    DragCycleInputs replaced = in;
    {
        std::lock_guard lock(m_drag.mutex);
        std::swap(m_drag.in, replaced);
    }
}

void FlightExchange::publishRotation(const RotationCycleInputs& in) {
    {
        std::lock_guard lock(m_rotation.mutex);
        const RotationCycleInputs& held = m_rotation.in;
        if (held.inputYawThrottleCurve == in.inputYawThrottleCurve &&
            held.inputPitchThrottleCurve == in.inputPitchThrottleCurve &&
            held.inputRollThrottleCurve == in.inputRollThrottleCurve) {
            m_rotation.in = in;
            return;
        }
    }
    RotationCycleInputs replaced = in;
    {
        std::lock_guard lock(m_rotation.mutex);
        std::swap(m_rotation.in, replaced);
    }
}

void FlightExchange::setProppelerSpeedPercentage(int index, float value) {
    if (index < 0 || index >= kMotorCount) return;
    {
        std::lock_guard lock(m_motors.mutex);
        m_motors.health[static_cast<std::size_t>(index)] = value;
    }
    m_resultsVersion.fetch_add(1, std::memory_order_release);
}

FlightExchange::Results FlightExchange::results() const {
    Results r;
    {
        std::lock_guard lock(m_motors.mutex);
        r.motors = m_motors.out;
        r.proppelerSpeedPercentage = m_motors.health;
    }
    {
        std::lock_guard lock(m_drag.mutex);
        r.currentDrag = m_drag.currentDrag;
    }
    {
        std::lock_guard lock(m_rotation.mutex);
        r.rotation = m_rotation.out;
    }
    return r;
}

int FlightExchange::runMotorsCycle() {
    int period = 0;
    {
        // The whole cycle under the lock: it is a handful of multiplications,
        // and the health factors' read-modify-write must not interleave with
        // a strike.
        std::lock_guard lock(m_motors.mutex);
        m_motors.out = motorsForceCycle(m_motors.in, m_motors.health);
        period = workerPeriodMs(m_motors.in.fixedDeltaTime);
    }
    m_motorsCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    return period;
}

int FlightExchange::runDragCycle() {
    float frameSeconds = 0;
    {
        // The cycle under the lock, as the motors' (one curve reading): a copy
        // of the inputs would cost more, in its curve's reference count, than
        // the lock is held.
        std::lock_guard lock(m_drag.mutex);
        m_drag.currentDrag = dragManagerCycle(m_drag.in);
        frameSeconds = m_drag.in.deltaTime;
    }
    m_dragCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    return workerPeriodMs(frameSeconds);
}

int FlightExchange::runRotationCycle() {
    float stepSeconds = 0;
    {
        // Under the lock for the same reason (three curve readings and a few
        // products); the outputs it keeps between cycles are updated in place.
        std::lock_guard lock(m_rotation.mutex);
        rotationCycle(m_rotation.in, m_rotation.out);
        stepSeconds = m_rotation.in.fixedDeltaTime;
    }
    m_rotationCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    return workerPeriodMs(stepSeconds);
}

FlightExchange::Results FlightExchange::stepLockstep(const MotorsCycleInputs& motors, const DragCycleInputs& drag,
                                                     const RotationCycleInputs& rotation) {
    Results r;
    // Curves replaced by the new inputs are released here, after the locks,
    // as the publish calls release them.
    CurveRef replaced[4];
    {
        std::lock_guard lock(m_motors.mutex);
        m_motors.in = motors;
        m_motors.out = motorsForceCycle(m_motors.in, m_motors.health);
        r.motors = m_motors.out;
        r.proppelerSpeedPercentage = m_motors.health;
    }
    m_motorsCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    {
        std::lock_guard lock(m_drag.mutex);
        if (m_drag.in.dragValueCurve != drag.dragValueCurve) replaced[0] = m_drag.in.dragValueCurve;
        m_drag.in = drag;
        m_drag.currentDrag = dragManagerCycle(m_drag.in);
        r.currentDrag = m_drag.currentDrag;
    }
    m_dragCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    {
        std::lock_guard lock(m_rotation.mutex);
        RotationCycleInputs& held = m_rotation.in;
        if (held.inputYawThrottleCurve != rotation.inputYawThrottleCurve) replaced[1] = held.inputYawThrottleCurve;
        if (held.inputPitchThrottleCurve != rotation.inputPitchThrottleCurve)
            replaced[2] = held.inputPitchThrottleCurve;
        if (held.inputRollThrottleCurve != rotation.inputRollThrottleCurve) replaced[3] = held.inputRollThrottleCurve;
        held = rotation;
        rotationCycle(held, m_rotation.out);
        r.rotation = m_rotation.out;
    }
    m_rotationCycles.fetch_add(1, std::memory_order_relaxed);
    m_resultsVersion.fetch_add(1, std::memory_order_release);
    return r;
}

FlightExchange::CycleCounts FlightExchange::cycleCounts() const {
    return {m_motorsCycles.load(std::memory_order_relaxed), m_dragCycles.load(std::memory_order_relaxed),
            m_rotationCycles.load(std::memory_order_relaxed)};
}

void FlightExchange::sleepMs(int ms) {
    std::unique_lock lock(m_sleepMutex);
    if (m_isStopRequested) return;
    if (ms <= 0) {
        lock.unlock();
        std::this_thread::yield();
        return;
    }
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_isStopRequested; });
}

void FlightExchange::clearStopRequest() {
    std::lock_guard lock(m_sleepMutex);
    m_isStopRequested = false;
}

void FlightExchange::requestStop() {
    {
        std::lock_guard lock(m_sleepMutex);
        m_isStopRequested = true;
    }
    m_wake.notify_all();
}

void FlightExchange::reportFailure(std::string text) {
    std::lock_guard lock(m_failureMutex);
    if (!m_failure) m_failure = std::move(text);
    m_hasFailure.store(true, std::memory_order_release);
}

std::optional<std::string> FlightExchange::takeFailure() {
    if (!m_hasFailure.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(m_failureMutex);
    m_hasFailure.store(false, std::memory_order_relaxed);
    return std::exchange(m_failure, std::nullopt);
}
