#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"

struct Engine::DelayedCall {
    Ref<Component> target;
    const Component* owner = nullptr;
    std::string method;
    double dueTime = 0;
    std::uint64_t sequence = 0;
};

Engine::Engine(EngineOptions options)
    : m_folders(options.folders ? *options.folders : UserFolders::fromEnvironment()),
      m_clock(options.clock ? std::move(options.clock) : std::make_unique<FixedClock>()),
      m_workerMode(options.workerMode),
      m_isHeadless(options.isHeadless) {
    m_log.setConsoleEnabled(options.logToConsole);
    for (auto& sink : options.logSinks) m_log.addSink(std::move(sink));
    m_settings = std::make_unique<SettingsStore>(m_folders.data / "settings.json", m_log);
    m_seed = options.seed;
    m_random = std::make_unique<Random>(options.seed);
    m_routines = std::make_unique<RoutineScheduler>(m_log, m_time);
    m_scene = std::make_unique<Scene>(*this, "Untitled");
}

Engine::~Engine() {
    teardownScene();
    m_scene.reset();
    m_isCachingServices = false;
    m_serviceSlots.clear();
    m_services.clear();
}

// ---------------------------------------------------------------- lifecycle

void Engine::list(Component& c) {
    if (c.m_isListed) return;
    c.m_isListed = true;
    m_joining.push_back(&c);
}

void Engine::unlist(Component& c) {
    if (!c.m_isListed) return;
    c.m_isListed = false;
    for (auto* list : {&m_fixedPhase, &m_updatePhase, &m_latePhase, &m_joining})
        for (auto& entry : *list)
            if (entry == &c) {
                entry = nullptr;
                m_hasHoles = true;
            }
}

void Engine::refreshComponent(Component& c) {
    GameObject& object = *c.m_gameObject;
    if (object.m_isActiveInHierarchy && !c.m_isAwake && !c.m_isDead) {
        c.m_isAwake = true;
        guarded(c, "awake", [&] { c.awake(); });
        if (!object.m_isActiveInHierarchy) return;  // switched off during its wake
    }
    bool shouldRun = c.m_isEnabled && object.m_isActiveInHierarchy && !c.m_isDead;
    if (shouldRun && !c.m_isRunning) {
        c.m_isRunning = true;
        if (!c.m_isStarted && !c.m_isStartQueued) {
            c.m_isStartQueued = true;
            m_startQueue.emplace_back(&c);
        }
        guarded(c, "onEnable", [&] { c.onEnable(); });
    } else if (!shouldRun && c.m_isRunning) {
        c.m_isRunning = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void Engine::logHandlerFailure(Component& c, const char* handler, const char* what) {
    m_log.error(c.componentType().name + "." + handler + " failed: " + what, c.gameObject());
}

void Engine::startPending() {
    // Starts may create objects whose components start in this same pass.
    for (int round = 0; round < 64 && (!m_startQueue.empty() || !m_joining.empty()); ++round) {
        for (Component* c : m_joining) {
            if (!c) continue;
            if (c->overrides(ComponentHandler::FixedUpdate)) m_fixedPhase.push_back(c);
            if (c->overrides(ComponentHandler::Update)) m_updatePhase.push_back(c);
            if (c->overrides(ComponentHandler::LateUpdate)) m_latePhase.push_back(c);
        }
        m_joining.clear();
        // Both vectors keep their capacity across frames: a component enabled
        // mid-race (a gate's light, a spark) then queues without allocating.
        m_startBatch.swap(m_startQueue);
        for (auto& ref : m_startBatch) {
            Component* c = ref.get();
            if (!c) continue;
            c->m_isStartQueued = false;
            // One switched off before its start is started when next enabled.
            if (!c->m_isRunning || c->m_isStarted) continue;
            c->m_isStarted = true;
            guarded(*c, "start", [&] { c->start(); });
        }
        m_startBatch.clear();
    }
}

template <class F>
void Engine::forEachListed(std::vector<Component*>& phase, F&& call) {
    // Index loop: the phases only grow in startPending, and removals leave holes.
    for (std::size_t i = 0; i < phase.size(); ++i) {
        Component* c = phase[i];
        if (c && c->m_isRunning && c->m_isStarted) call(*c);
    }
}

// --------------------------------------------------------------------- loop

void Engine::applyPauseRequest() {
    if (!m_pauseRequest) return;
    const bool isPaused = *m_pauseRequest;
    m_pauseRequest.reset();
    if (isPaused == m_isPaused) return;
    m_isPaused = isPaused;
    for (auto& s : m_services) s->pauseChanged(*this, isPaused);
}

void Engine::runFrame() {
    applyPauseRequest();
    double dt = m_clock->nextFrameSeconds(m_time);
    if (!(dt >= 0)) dt = 0;
    dt = std::min(dt, static_cast<double>(m_time.m_maximumDeltaTime));
    m_time.m_unscaledDeltaTime = static_cast<float>(dt);
    m_log.setFrame(m_time.m_frameCount);
    if (m_isPaused) {
        runPausedFrame();
        return;
    }
    m_time.m_deltaTime = static_cast<float>(dt);
    m_time.m_time += dt;
    m_routines->beginFrame();

    for (auto& s : m_services) s->pollInput(*this);
    startPending();

    m_fixedAccumulator += dt;
    const double step = m_time.m_fixedDeltaTime;
    const int maxSteps = static_cast<int>(std::ceil(m_time.m_maximumDeltaTime / step)) + 1;
    // The tolerance keeps 1/60 s frames from dropping a step to rounding.
    for (int steps = 0; m_fixedAccumulator + 1e-9 >= step && steps < maxSteps; ++steps) {
        m_fixedAccumulator -= step;
        m_time.m_fixedTime += step;
        m_time.m_isInFixedStep = true;
        forEachListed(m_fixedPhase, [&](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
        for (auto& s : m_services) s->physicsStep(*this, static_cast<float>(step));
        m_time.m_isInFixedStep = false;
    }
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;

    forEachListed(m_updatePhase, [&](Component& c) { guarded(c, "update", [&] { c.update(); }); });
    m_routines->resumeFrameWaits();
    runDelayedCalls();
    forEachListed(m_latePhase, [&](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });
    for (auto& s : m_services) s->render(*this);
    m_routines->resumeEndOfFrame();
    finishFrame();
}

void Engine::runPausedFrame() {
    // The accumulator keeps what it held when the pause began: the first
    // frame after it runs the steps of its own duration, no more.
    m_time.m_deltaTime = 0;
    for (auto& s : m_services) s->pollInput(*this);
    startPending();
    forEachListed(m_updatePhase, [&](Component& c) {
        if (c.runsWhilePaused()) guarded(c, "update", [&] { c.update(); });
    });
    forEachListed(m_latePhase, [&](Component& c) {
        if (c.runsWhilePaused()) guarded(c, "lateUpdate", [&] { c.lateUpdate(); });
    });
    for (auto& s : m_services) s->render(*this);
    finishFrame();
}

void Engine::finishFrame() {
    processDestroyQueue();
    for (auto& s : m_services) s->endFrame(*this);
    ++m_time.m_frameCount;

    if (m_pendingSceneLoad) {
        std::string name = std::move(*m_pendingSceneLoad);
        m_pendingSceneLoad.reset();
        if (auto status = loadSceneNow(name); !status) m_log.error(status.error());
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !m_isQuitRequested; ++i) runFrame();
}

// ------------------------------------------------------------ delayed calls

void Engine::scheduleCall(Component& c, const std::string& method, float delaySeconds) {
    if (!c.componentType().findMethod(method)) {
        m_log.error(c.componentType().name + " has no operation " + method + " to call later", c.gameObject());
        return;
    }
    m_delayedCalls.push_back({Ref<Component>(&c), &c, method,
                              m_time.timeAsDouble() + std::max(0.0f, delaySeconds), m_nextCallSequence++});
}

void Engine::cancelCalls(const Component& c, const std::string& method) {
    std::erase_if(m_delayedCalls, [&](const DelayedCall& d) { return d.owner == &c && d.method == method; });
}

bool Engine::hasPendingCall(const Component& c, const std::string& method) const {
    return std::any_of(m_delayedCalls.begin(), m_delayedCalls.end(),
                       [&](const DelayedCall& d) { return d.owner == &c && d.method == method; });
}

void Engine::runDelayedCalls() {
    if (m_delayedCalls.empty()) return;
    const double now = m_time.timeAsDouble();
    // A member, cleared after use: calls come due now and then all race long.
    std::vector<DelayedCall>& due = m_dueCalls;
    due.clear();
    std::erase_if(m_delayedCalls, [&](DelayedCall& d) {
        if (d.dueTime > now) return false;
        due.push_back(std::move(d));
        return true;
    });
    // Sequences are unique, so this order is total and a plain sort gives
    // what a stable one would, without its buffer.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
    });
    for (auto& d : due) {
        Component* c = d.target.get();
        if (!c || c->m_isDead || !c->gameObject()->activeInHierarchy()) continue;
        std::string error;
        if (!c->callMethod(d.method, {}, &error) && !error.empty()) m_log.error(error, c->gameObject());
    }
    due.clear();
}

// -------------------------------------------------------------- destruction

void Engine::requestDestroy(GameObject& object) {
    object.m_isDestroyRequested = true;
    m_destroyObjects.emplace_back(&object);
}

void Engine::requestDestroy(Component& c) {
    c.m_isDestroyRequested = true;
    m_destroyComponents.emplace_back(&c);
}

void Engine::processDestroyQueue() {
    // onDestroy handlers may destroy more; those go in the same frame.
    for (int round = 0; round < 64 && (!m_destroyObjects.empty() || !m_destroyComponents.empty()); ++round) {
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
    }
    if (m_hasHoles) {
        for (auto* list : {&m_fixedPhase, &m_updatePhase, &m_latePhase, &m_joining}) std::erase(*list, nullptr);
        m_hasHoles = false;
    }
}

namespace {

template <class Visit>
void forSubtree(GameObject& object, Visit&& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) forSubtree(*object.child(i), visit);
}

}  // namespace

void Engine::destroyNow(GameObject& object) {
    if (object.m_isDestroyed) return;
    forSubtree(object, [](GameObject& o) { o.m_isDestroyed = true; });
    // Disable handlers first (the object is still whole), then destroy handlers.
    object.refreshHierarchyState();
    forSubtree(object, [&](GameObject& o) {
        m_routines->stopAllOn(o);
        for (auto& c : o.m_components) {
            c->m_isDead = true;
            if (c->m_isRunning) refreshComponent(*c);
        }
    });
    forSubtree(object, [&](GameObject& o) {
        for (std::size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            if (c.m_isAwake) guarded(c, "onDestroy", [&] { c.onDestroy(); });
            unlist(c);
            m_routines->stopAll(c);
            std::erase_if(m_delayedCalls, [&](const DelayedCall& d) { return d.owner == &c; });
        }
    });
    std::unique_ptr<GameObject> owned = object.m_scene->detach(object);
    owned.reset();
}

void Engine::destroyComponentNow(Component& c) {
    c.m_isDead = true;
    refreshComponent(c);
    if (c.m_isAwake) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    unlist(c);
    m_routines->stopAll(c);
    std::erase_if(m_delayedCalls, [&](const DelayedCall& d) { return d.owner == &c; });
    GameObject& object = *c.m_gameObject;
    const bool isLayoutNode = c.componentType().isLayoutNode;
    std::erase_if(object.m_components, [&](const auto& p) { return p.get() == &c; });
    object.m_scene->treeChanged(&object, nullptr, isLayoutNode);
}

// ------------------------------------------------------------------- scenes

void Engine::teardownScene() {
    if (!m_scene) return;
    for (auto& s : m_services) s->sceneUnloading(*this);
    // Every disable handler runs before any object goes away.
    for (std::size_t i = 0; i < m_scene->m_roots.size(); ++i)
        forSubtree(*m_scene->m_roots[i], [](GameObject& o) { o.m_isDestroyed = true; });
    for (std::size_t i = 0; i < m_scene->m_roots.size(); ++i) m_scene->m_roots[i]->refreshHierarchyState();
    for (std::size_t i = 0; i < m_scene->m_roots.size(); ++i)
        forSubtree(*m_scene->m_roots[i], [&](GameObject& o) {
            for (std::size_t k = 0; k < o.m_components.size(); ++k) {
                Component& c = *o.m_components[k];
                c.m_isDead = true;
                if (c.m_isRunning) refreshComponent(c);
            }
        });
    for (std::size_t i = 0; i < m_scene->m_roots.size(); ++i)
        forSubtree(*m_scene->m_roots[i], [&](GameObject& o) {
            for (std::size_t k = 0; k < o.m_components.size(); ++k) {
                Component& c = *o.m_components[k];
                if (c.m_isAwake) guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
        });
    m_routines->stopEverything();
    m_delayedCalls.clear();
    for (auto* list : {&m_fixedPhase, &m_updatePhase, &m_latePhase, &m_joining}) list->clear();
    m_startQueue.clear();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    m_hasHoles = false;
    m_scene->m_roots.clear();
    m_scene->m_templates.clear();
    m_scene->wholeTreeChanged();
}

Scene& Engine::resetScene(const std::string& name) {
    teardownScene();
    m_scene = std::make_unique<Scene>(*this, name);
    return *m_scene;
}

void Engine::setSceneCatalog(std::unique_ptr<SceneCatalog> catalog) { m_catalog = std::move(catalog); }

void Engine::loadScene(const std::string& name) { m_pendingSceneLoad = name; }

void Engine::reloadScene() { loadScene(m_scene->name()); }

void Engine::loadScene(int index) {
    std::optional<std::string> name = m_catalog ? m_catalog->nameAt(index) : std::nullopt;
    if (!name) {
        m_log.error("No scene at index " + std::to_string(index) + " of the scene list");
        return;
    }
    loadScene(*name);
}

Status Engine::loadSceneNow(const std::string& name) {
    resetScene(name);
    // A new scene starts running, whatever the old one was doing.
    m_pauseRequest = false;
    applyPauseRequest();
    // Each scene starts from the run's seed, so a reload replays the same draws.
    m_random->seed(m_seed);
    if (!m_catalog) return Status::failure("Cannot load scene '" + name + "': no scene list");
    m_scene->m_isBuilding = true;
    Status status = m_catalog->build(*this, *m_scene, name);
    if (!status) {
        // Built objects never went live: dropping them runs no handler.
        m_scene = std::make_unique<Scene>(*this, name);
        return status;
    }
    m_scene->goLive();
    return Status::success();
}
