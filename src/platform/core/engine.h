#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object_ref.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "platform/core/session_memory.h"
#include "platform/core/time.h"
#include "platform/core/user_folders.h"

class Component;
class GameObject;
class Random;
class Scene;
class SettingsStore;
class Engine;

// A device or simulation back end plugged into the loop (input, physics,
// audio, rendering). Services run in the order they were added.
class EngineService {
public:
    virtual ~EngineService() = default;
    // Loop step 1: read devices and scripted input for this frame.
    virtual void pollInput(Engine&) {}
    // Loop step 2, once per fixed step after the components' fixed handlers:
    // integrate, then dispatch that step's contacts.
    virtual void physicsStep(Engine&, float /*stepSeconds*/) {}
    // Loop step 6: draw the 3-D scene and the UI.
    virtual void render(Engine&) {}
    // After the frame's destroyed objects are gone.
    virtual void endFrame(Engine&) {}
    // Before a scene is torn down (its disable handlers have not run yet).
    virtual void sceneUnloading(Engine&) {}
    // At the start of the first frame that is paused or runs again (see
    // Engine::setPaused): a back end that plays on by itself (sound voices)
    // holds still and picks up where it was.
    virtual void pauseChanged(Engine&, bool /*isPaused*/) {}
};

// Where scenes come from (the scene files and their list). The engine asks it
// when a component or the command line loads a scene.
class SceneCatalog {
public:
    virtual ~SceneCatalog() = default;
    // Name of the scene at a position of the scene list (0 = first).
    virtual std::optional<std::string> nameAt(int index) const = 0;
    // Fills `scene` (which is being built: nothing wakes yet).
    virtual Status build(Engine& engine, Scene& scene, const std::string& name) = 0;
};

// How the quadcopter's background workers run: on threads (the game) or one
// cycle each per fixed step on the main thread (tests, headless runs, benchmarks).
enum class WorkerMode { Threads, Lockstep };

struct EngineOptions {
    // Frame durations; null = a fixed 1/60 s (repeatable runs).
    std::unique_ptr<FrameClock> clock;
    // Documents and data folders; empty = from the environment.
    std::optional<UserFolders> folders;
    std::uint64_t seed = 1;
    WorkerMode workerMode = WorkerMode::Lockstep;
    bool isHeadless = true;
    bool logToConsole = true;
    // Added to the log before anything is logged, so they also get what the
    // engine logs while it is built (a damaged settings file).
    std::vector<std::shared_ptr<LogSink>> logSinks;
};

// Owns the services and the running scene, and runs the loop:
//  1. poll input; start components that have not started
//  2. fixed steps (while the accumulated time allows): fixed handlers, then
//     each service's physics step and contacts
//  3. frame handlers
//  4. routines waiting for the next frame or for seconds; delayed calls
//  5. after-update (late) handlers
//  6. render
//  7. end-of-frame routines; destroyed objects removed; a requested scene load
// Objects created during a frame take part from the next frame on.
//
// Each per-step phase (fixed, frame, late) walks a list of its own that holds
// only the components whose class overrides that handler (see
// Component::overrides), so components with nothing to do cost nothing.
// Each list keeps the order in which the components joined, which is the
// order of one list of all components filtered: a component that joins runs
// after every earlier one in every phase. Joining happens at the start of a
// frame (with the starts), so a component added during a phase, or by a
// handler of any kind, runs from the next frame on. Enable and disable are
// read at each call, so a handler that switches a later component off or on
// takes effect within the same phase; removals leave the order of the others
// unchanged.
//
// Paused frames (setPaused) poll input, start new components, render and
// end the frame as usual, but hold the game still: game time does not
// advance (deltaTime reads 0; unscaledDeltaTime keeps the real frame), no
// fixed step or physics step runs and the steps the paused time would have
// owed are never run afterwards, routines and delayed calls wait, and only
// components that run while paused (Component::runsWhilePaused: the UI's
// controls, the pause and settings screens) get their frame and late
// handlers.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return m_log; }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    SettingsStore& settings() { return *m_settings; }
    Random& random() { return *m_random; }
    const UserFolders& folders() const { return m_folders; }
    RoutineScheduler& routines() { return *m_routines; }
    // Kept across scene loads, never stored.
    SessionMemory& session() { return m_session; }
    WorkerMode workerMode() const { return m_workerMode; }
    bool isHeadless() const { return m_isHeadless; }
    LocalDateTime localNow() const { return m_clock->localNow(m_time); }

    Scene& scene() { return *m_scene; }

    // Services; the engine owns them and runs them in the order added.
    template <class S>
    S* addService(std::unique_ptr<S> service);
    template <class S>
    S* service() const;

    // Runs one whole frame.
    void runFrame();
    void runFrames(int count);

    // Scene changes happen between frames; the current scene's disable
    // handlers all run before any object goes away.
    void setSceneCatalog(std::unique_ptr<SceneCatalog> catalog);
    SceneCatalog* sceneCatalog() const { return m_catalog.get(); }
    void loadScene(const std::string& name);
    void loadScene(int index);
    void reloadScene();
    // Loads at once (outside a frame): start-up and tests. The old scene ends
    // first; on failure the engine is left with an empty scene of that name.
    Status loadSceneNow(const std::string& name);
    // Replaces the scene with an empty one (tests build scenes in code).
    Scene& resetScene(const std::string& name = "Untitled");

    // Pauses or resumes from the next frame on, so the frame that asks runs
    // to its end as it began. Loading a scene resumes at once.
    void setPaused(bool isPaused) { m_pauseRequest = isPaused; }
    // Whether this frame is paused.
    bool isPaused() const { return m_isPaused; }
    // What the next frame will be: paused or not.
    bool isPauseRequested() const { return m_pauseRequest.value_or(m_isPaused); }

    // Asks the application to quit after this frame.
    void quit() { m_isQuitRequested = true; }
    bool isQuitRequested() const { return m_isQuitRequested; }

    // Runs `call` as a handler of `component`: a throw is logged as an error
    // with the object as context, and only this call ends.
    template <class F>
    void guarded(Component& component, const char* handler, F&& call);

    // Delayed named calls (Component::invoke goes here).
    void scheduleCall(Component& component, const std::string& method, float delaySeconds);
    void cancelCalls(const Component& component, const std::string& method);
    bool hasPendingCall(const Component& component, const std::string& method) const;
    // Whether some component was asked to be destroyed and is not gone yet
    // (it stays in the tree until the frame ends): a component list that was
    // right can only have gone stale with the tree meanwhile otherwise.
    bool hasComponentDestroyRequests() const { return !m_destroyComponents.empty(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    void refreshComponent(Component& component);
    // Puts a component of a live object on the update list (from the next frame).
    void list(Component& component);
    void requestDestroy(GameObject& object);
    void requestDestroy(Component& component);
    void startPending();
    void runDelayedCalls();
    void applyPauseRequest();
    void runPausedFrame();
    // Loop step 7 after the routines: destruction, the services' end of
    // frame, a requested scene load.
    void finishFrame();
    void processDestroyQueue();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void unlist(Component& component);
    void teardownScene();
    void logHandlerFailure(Component& component, const char* handler, const char* what);
    template <class F>
    void forEachListed(std::vector<Component*>& phase, F&& call);

    struct DelayedCall;

    Log m_log;
    Time m_time;
    UserFolders m_folders;
    SessionMemory m_session;
    std::unique_ptr<FrameClock> m_clock;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Random> m_random;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::vector<std::unique_ptr<EngineService>> m_services;
    // What service<S>() found for each kind asked (null included).
    struct ServiceSlot {
        const std::type_info* kind;
        void* service;   // the S* found, as void* so it casts back exactly
    };
    mutable std::vector<ServiceSlot> m_serviceSlots;
    bool m_isCachingServices = true;   // off while the services go
    std::unique_ptr<SceneCatalog> m_catalog;
    std::unique_ptr<Scene> m_scene;
    WorkerMode m_workerMode;
    std::uint64_t m_seed = 1;
    bool m_isHeadless;
    bool m_isQuitRequested = false;
    bool m_isPaused = false;
    std::optional<bool> m_pauseRequest;
    std::optional<std::string> m_pendingSceneLoad;
    double m_fixedAccumulator = 0;

    // Per phase, the components that override its handler, in the order
    // they joined; null where one was removed.
    std::vector<Component*> m_fixedPhase;
    std::vector<Component*> m_updatePhase;
    std::vector<Component*> m_latePhase;
    std::vector<Component*> m_joining;    // join the phases at the next frame
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Component>> m_startBatch;   // the queue being started, only inside startPending
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<DelayedCall> m_delayedCalls;
    std::vector<DelayedCall> m_dueCalls;   // only inside runDelayedCalls
    std::uint64_t m_nextCallSequence = 0;
    bool m_hasHoles = false;
};

template <class S>
S* Engine::addService(std::unique_ptr<S> service) {
    S* raw = service.get();
    m_services.push_back(std::move(service));
    m_serviceSlots.clear();
    return raw;
}

template <class S>
S* Engine::service() const {
    // Components ask for services many times a frame: the walk of casts runs
    // once per kind (again after a service is added), later asks compare
    // type names only.
    const std::type_info& kind = typeid(S);
    for (const ServiceSlot& slot : m_serviceSlots)
        if (*slot.kind == kind) return static_cast<S*>(slot.service);
    S* found = nullptr;
    for (const auto& s : m_services)
        if ((found = dynamic_cast<S*>(s.get()))) break;
    if (m_isCachingServices) m_serviceSlots.push_back({&kind, found});
    return found;
}

template <class F>
void Engine::guarded(Component& component, const char* handler, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        logHandlerFailure(component, handler, e.what());
    } catch (...) {
        logHandlerFailure(component, handler, "unknown failure");
    }
}
