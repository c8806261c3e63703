/*
 * Runs coroutines in steps between frames and recycles their memory. start takes over the
 * coroutine's frame, records it in an Entry and resumes it to its first wait; each later pass asks
 * isDue about every entry that is not stopped and resumes those that are due. Ending a routine
 * destroys its frame but leaves its Entry in the list until compact, so a pass can stop routines
 * without shifting the entries it is walking. beginFrame has to advance the tick before the
 * passes, because waits are judged by the tick they were made in.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

// Owns the coroutine frame through handle until finish destroys it. Entries sit behind unique_ptr,
// so a reference to one survives m_entries growing when a running routine starts another.
struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    std::string name;
    Component* host = nullptr;
    const GameObject* hostObject = nullptr;
    Routine::Handle handle;
    std::uint64_t waitTick = 0;
    bool waitedInEndPhase = false;
    double dueTime = 0;
    bool isStopped = false;
    bool isExecuting = false;
};

RoutineScheduler::RoutineScheduler(Log& log, const Time& time) : m_log(log), m_time(time) {}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& host, std::string name, Routine routine) {
    GameObject* object = host.gameObject();
    // On either early return the Routine parameter still owns the frame and destroys it, so a
    // refused routine never runs a line.
    if (!routine) return {};
    if (!object || !object->activeInHierarchy()) {
        m_log.error("Routine '" + name + "' not started: '" + (object ? object->path() : std::string("?")) +
                        "' is inactive",
                    object);
        return {};
    }
    std::unique_ptr<Entry> entry;
    if (m_spareEntries.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(m_spareEntries.back());
        m_spareEntries.pop_back();
        *entry = Entry{};
    }
    entry->id = m_nextId++;
    entry->name = std::move(name);
    entry->host = &host;
    entry->hostObject = object;
    entry->handle = routine.release();
    Entry& e = *entry;
    // Listed before it first runs, so the routine can already be found by id and stopped during
    // that run. It may have ended by the time its handle is returned.
    m_entries.push_back(std::move(entry));
    resume(e);
    return {e.id};
}

void RoutineScheduler::resume(Entry& e) {
    e.isExecuting = true;
    e.handle.resume();
    e.isExecuting = false;
    // An exception does not leave resume(): the promise stores it and the coroutine stops at its
    // final suspend point. The frame still exists there, so the failure can be read before finish
    // destroys it.
    if (e.handle.done()) {
        if (auto failure = e.handle.promise().failure) {
            std::string what = "unknown failure";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            m_log.error("Routine '" + e.name + "' of " + e.host->componentType().name + " failed: " + what,
                        e.hostObject);
        }
        finish(e);
        return;
    }
    if (e.isStopped) {
        finish(e);
        return;
    }
    // Stamped after every suspension, since isDue compares against the latest wait. A wait of 0.5
    // seconds made at time 10.0 is due at 10.5.
    e.waitTick = m_tick;
    e.waitedInEndPhase = m_isInEndOfFramePhase;
    const WaitState& wait = e.handle.promise().wait;
    if (wait.kind == WaitKind::Seconds) e.dueTime = m_time.timeAsDouble() + wait.seconds;
}

void RoutineScheduler::finish(Entry& e) {
    // Set before destroy(), which runs the destructors of the coroutine's locals: if one of them
    // stops this routine again, stop returns early instead of destroying the frame twice.
    e.isStopped = true;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    for (const auto& e : m_entries)
        if (e->id == id) return e.get();
    return nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* e = find(handle.id);
    if (!e || e->isStopped) return;
    e->isStopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!e->isExecuting) finish(*e);
}

void RoutineScheduler::stopNamed(const Component& host, const std::string& name) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->host == &host && m_entries[i]->name == name) stop({m_entries[i]->id});
}

void RoutineScheduler::stopAll(const Component& host) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->host == &host) stop({m_entries[i]->id});
}

void RoutineScheduler::stopAllOn(const GameObject& object) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->hostObject == &object) stop({m_entries[i]->id});
}

void RoutineScheduler::stopEverything() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) stop({m_entries[i]->id});
    compact();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    Entry* e = find(handle.id);
    return e && !e->isStopped;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->isStopped; }));
}

bool RoutineScheduler::isDue(const Entry& e, bool isEndOfFramePhase) const {
    const WaitState& wait = e.handle.promise().wait;
    // An end-of-frame wait made in tick 7 before the end phase resumes in tick 7; one made during
    // that end phase resumes in tick 8. Without the second test, a routine started in mid-frame
    // would miss its own frame's end.
    if (wait.kind == WaitKind::EndOfFrame)
        return isEndOfFramePhase && (e.waitTick < m_tick || !e.waitedInEndPhase);
    if (isEndOfFramePhase || e.waitTick >= m_tick) return false;
    switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return m_time.timeAsDouble() >= e.dueTime;
    // An empty condition counts as met, since calling an empty std::function would throw.
    case WaitKind::Until: return !wait.condition || wait.condition();
    // An id no longer in the list counts as ended. Entries keep their start order, so a waiter
    // resumes in the same pass if the awaited routine comes earlier in the list and ends there,
    // otherwise in a later one.
    case WaitKind::Routine: return !isRunning({wait.routineId});
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::runPass(bool isEndOfFramePhase) {
    m_isInEndOfFramePhase = isEndOfFramePhase;
    std::size_t count = m_entries.size();  // routines started in this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        // Another routine may have stopped it earlier in this pass; its handle is then null and
        // isDue could not read its promise.
        if (e.isStopped) continue;
        bool due = false;
        // A std::exception from an Until condition ends that routine alone, and the pass goes on.
        try {
            due = isDue(e, isEndOfFramePhase);
        } catch (const std::exception& ex) {
            m_log.error("Routine '" + e.name + "' wait condition failed: " + ex.what(), e.hostObject);
            finish(e);
            continue;
        }
        if (due) resume(e);
    }
    m_isInEndOfFramePhase = false;
    compact();
}

void RoutineScheduler::resumeFrameWaits() { runPass(false); }
void RoutineScheduler::resumeEndOfFrame() { runPass(true); }

// Closes the gaps while keeping order: live A, ended B, live C becomes A, C. An ended entry beyond
// the spare limit stays in its slot and is freed when overwritten or cut off by resize. One still
// executing is kept, as resume is still using it.
void RoutineScheduler::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::unique_ptr<Entry>& e = m_entries[i];
        if (e->isStopped && !e->isExecuting) {
            if (m_spareEntries.size() < kMaxSpareEntries) m_spareEntries.push_back(std::move(e));
            continue;
        }
        if (kept != i) m_entries[kept] = std::move(e);
        ++kept;
    }
    m_entries.resize(kept);
}

// ------------------------------------------------------------------ frames

namespace {

// Frames of ended routines, kept by size for the next routine of that size: a
// lap clock or a flash started again every lap then allocates nothing. Per
// thread, as frames are made and ended on the thread that runs the routine.
struct FrameBucket {
    std::size_t size = 0;
    void* head = nullptr;   // a free frame holds the next one's address
    int count = 0;
};

constexpr int kFrameBuckets = 16;
constexpr int kFramesPerBucket = 8;

struct FramePool {
    FrameBucket buckets[kFrameBuckets];
    ~FramePool();
};

// Trivial, so it still reads false while statics end routines after the
// thread's pool is gone; those frames go straight back to the heap.
thread_local bool t_isFramePoolAlive = false;
thread_local FramePool t_framePool;

FramePool::~FramePool() {
    t_isFramePoolAlive = false;
    for (FrameBucket& b : buckets)
        while (b.head) {
            // Read the link first; it lies inside the frame about to be freed.
            void* next = *static_cast<void**>(b.head);
            ::operator delete(b.head);
            b.head = next;
        }
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Touching the pool constructs it (and registers its end) on this thread.
    FramePool& pool = t_framePool;
    t_isFramePoolAlive = true;
    for (FrameBucket& b : pool.buckets)
        if (b.size == size && b.head) {
            void* frame = b.head;
            b.head = *static_cast<void**>(frame);
            --b.count;
            return frame;
        }
    // Room for at least a pointer, because a pooled frame stores its link in its own first bytes.
    return ::operator new(std::max(size, sizeof(void*)));
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (t_isFramePoolAlive) {
        FrameBucket* chosen = nullptr;
        // Prefers the bucket already holding this size and otherwise takes over the first empty
        // one, whatever size it held before. The search continues past an empty bucket so that one
        // size never occupies two. With no bucket to use, or eight frames already in it, the frame
        // goes back to the heap.
        for (FrameBucket& b : t_framePool.buckets) {
            if (b.size == size) { chosen = &b; break; }
            if (!chosen && b.count == 0) chosen = &b;
        }
        if (chosen && chosen->count < kFramesPerBucket) {
            chosen->size = size;
            *static_cast<void**>(frame) = chosen->head;
            chosen->head = frame;
            ++chosen->count;
            return;
        }
    }
    ::operator delete(frame);
}
