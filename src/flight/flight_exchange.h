#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "flight/force_workers.h"

// What the quadcopter's main thread and its three workers hand each other.
// Each worker has its own group with its own small lock: the main thread
// publishes a group's inputs whole and a worker runs its short cycle on them
// under that lock, so nobody sees half of a vector or a mix of two writes.
// Curves travel as CurveRefs inside the inputs: a replaced curve is released
// only after it left the group, outside the lock, so a curve a worker
// evaluates stays alive until its cycle is over, whatever a profile switch
// does meanwhile.
//
// The component owns it; worker threads reach only this object, never the
// component, so once the workers are stopped nothing of theirs is left to
// touch the component.
class FlightExchange {
public:
    struct Results {
        MotorsCycleOutputs motors;
        std::array<float, kMotorCount> proppelerSpeedPercentage{1, 1, 1, 1};
        float currentDrag = 0;
        RotationCycleOutputs rotation;
    };

    struct CycleCounts {
        std::uint64_t motors = 0;
        std::uint64_t drag = 0;
        std::uint64_t rotation = 0;
    };

    // Main thread: the inputs of each worker's next cycle.
    void publishMotors(const MotorsCycleInputs& in);
    void publishDrag(const DragCycleInputs& in);
    void publishRotation(const RotationCycleInputs& in);
    // One motor's health factor (a strike sets 0.4). It takes the same lock as
    // the motor cycle's recovery step, so neither write is ever lost.
    void setProppelerSpeedPercentage(int index, float value);
    // Everything the workers published last.
    Results results() const;
    // Changes whenever what results() returns may have changed (a worker
    // cycle or a health write), so a caller that kept an earlier copy can
    // skip the locks while the count stands. Read before results(): a change
    // made in between only costs one more read later.
    std::uint64_t resultsVersion() const { return m_resultsVersion.load(std::memory_order_acquire); }

    // Any thread: one cycle of a worker from the latest published inputs.
    // Returns that cycle's period in milliseconds (what a worker sleeps).
    int runMotorsCycle();
    int runDragCycle();
    int runRotationCycle();
    CycleCounts cycleCounts() const;
    // Lockstep only, with no worker thread running: publishes the three
    // groups' inputs, runs one cycle of each in the workers' order (what the
    // three publish calls and the three cycles do) and returns what they
    // published, taking each group's lock once instead of three times.
    Results stepLockstep(const MotorsCycleInputs& motors, const DragCycleInputs& drag,
                         const RotationCycleInputs& rotation);

    // Worker threads: sleeps `ms` (0 or less only yields), but wakes at once
    // when a stop is requested, so disabling never waits out a long period.
    void sleepMs(int ms);
    // Main thread, around a run of the worker threads.
    void clearStopRequest();
    void requestStop();

    // A worker that failed leaves its text here (worker threads may not log);
    // the main thread takes it and logs it.
    void reportFailure(std::string text);
    std::optional<std::string> takeFailure();

private:
    struct Motors {
        mutable std::mutex mutex;
        MotorsCycleInputs in;
        std::array<float, kMotorCount> health{1, 1, 1, 1};
        MotorsCycleOutputs out;
    };
    struct Drag {
        mutable std::mutex mutex;
        DragCycleInputs in;
        float currentDrag = 0;
    };
    struct Rotation {
        mutable std::mutex mutex;
        RotationCycleInputs in;
        RotationCycleOutputs out;
    };

    Motors m_motors;
    Drag m_drag;
    Rotation m_rotation;

    std::atomic<std::uint64_t> m_motorsCycles{0};
    std::atomic<std::uint64_t> m_dragCycles{0};
    std::atomic<std::uint64_t> m_rotationCycles{0};
    // Raised after each change to the outputs or the health factors, once
    // the change is in place.
    std::atomic<std::uint64_t> m_resultsVersion{0};

    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
    bool m_isStopRequested = false;

    std::mutex m_failureMutex;
    std::optional<std::string> m_failure;
    // Set with m_failure, so the main thread's look every frame takes no lock
    // while there is nothing to take.
    std::atomic<bool> m_hasFailure{false};
};
