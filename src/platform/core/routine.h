#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Component;
class GameObject;
class Log;
class Time;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;                 // Seconds: how long, from the moment of waiting
    std::function<bool()> condition;    // Until: resumes once it returns true
    std::uint64_t routineId = 0;        // Routine: resumes once that routine has ended
};

// A timed routine: a C++ coroutine a component starts and the engine resumes
// between frames. Write one as a member function returning Routine and wait
// with `co_await Wait::nextFrame()` and friends. Nothing runs until the engine
// starts it; it then runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr failure;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        // Frames are recycled by size (see routine.cpp), so a routine started
        // again and again does not allocate each time.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { reset(); m_handle = std::exchange(other.m_handle, {}); }
        return *this;
    }
    ~Routine() { reset(); }

    explicit operator bool() const { return static_cast<bool>(m_handle); }
    Handle release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void reset() { if (m_handle) m_handle.destroy(); m_handle = {}; }
    Handle m_handle;
};

// Names a started routine. Stale handles are harmless: stopping one does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

// The waits a routine can `co_await`.
namespace Wait {

struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Resume in the next frame, after all frame updates and before late updates.
inline Awaiter nextFrame() { return {WaitState{WaitKind::NextFrame, 0, {}, 0}}; }
// Resume after this frame has rendered; waiting again resumes at every frame's end.
inline Awaiter endOfFrame() { return {WaitState{WaitKind::EndOfFrame, 0, {}, 0}}; }
// Resume once this many seconds of game time have passed (checked where nextFrame resumes).
inline Awaiter seconds(double s) { return {WaitState{WaitKind::Seconds, s, {}, 0}}; }
// Resume at the first frame (where nextFrame resumes) on which the condition holds.
inline Awaiter until(std::function<bool()> condition) {
    return {WaitState{WaitKind::Until, 0, std::move(condition), 0}};
}
// Resume once another routine has ended (or at once if it already has).
inline Awaiter routine(RoutineHandle other) { return {WaitState{WaitKind::Routine, 0, {}, other.id}}; }

}  // namespace Wait

// Owns and resumes every routine of a scene. The engine drives it; components
// reach it through Component::startRoutine and friends.
class RoutineScheduler {
public:
    RoutineScheduler(Log& log, const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine hosted by `host` and runs it to its first wait. Refused
    // (logged, empty handle) while the host's object is inactive.
    RoutineHandle start(Component& host, std::string name, Routine routine);
    // Takes effect at once, also for a routine due to resume this frame.
    void stop(RoutineHandle handle);
    void stopNamed(const Component& host, const std::string& name);
    void stopAll(const Component& host);
    void stopAllOn(const GameObject& object);
    void stopEverything();
    bool isRunning(RoutineHandle handle) const;
    std::size_t runningCount() const;

    // Loop phases, called by the engine once per frame: beginFrame first,
    // then the frame-wait pass (step 4) and the end-of-frame pass (step 7).
    void beginFrame() { ++m_tick; }
    void resumeFrameWaits();
    void resumeEndOfFrame();

private:
    struct Entry;
    void resume(Entry& entry);
    bool isDue(const Entry& entry, bool isEndOfFramePhase) const;
    void runPass(bool isEndOfFramePhase);
    void finish(Entry& entry);
    void compact();
    Entry* find(std::uint64_t id) const;

    Log& m_log;
    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    // Entries of ended routines, reused by the next start.
    static constexpr std::size_t kMaxSpareEntries = 32;
    std::vector<std::unique_ptr<Entry>> m_spareEntries;
    std::uint64_t m_nextId = 1;
    // Frames begun; a wait made in tick t resumes in a later tick (end-of-frame
    // waits: later in the same tick, unless made in that tick's end phase).
    std::uint64_t m_tick = 0;
    bool m_isInEndOfFramePhase = false;
};
