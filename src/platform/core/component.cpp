/*
 * Connects a component to the object that holds it: the accessors, routines and delayed calls
 * reach the engine through m_gameObject, so they need an attached component. callMethod also works
 * detached, while setEnabled and destroy check for a live object before they turn to the engine.
 * Handler masks are worked out once for a concrete class and then read from the record its
 * instances share.
 */
#include "platform/core/component.h"

#include <cassert>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

ComponentClassFacts& ComponentClassFacts::of(const std::type_info& concreteClass) {
    // Node-based, so a record's address stays put as classes are added.
    static std::unordered_map<const std::type_info*, ComponentClassFacts> facts;
    // The first request for a class inserts a default record, with no query answers and the mask
    // not yet known.
    return facts[&concreteClass];
}

std::size_t ComponentClassFacts::newQueryNumber() {
    static std::size_t count = 0;
    return count++;
}

ComponentHandlerMask Component::handlerMask() const {
    ComponentClassFacts& facts = classFacts();
    if (!facts.isHandlerMaskKnown) {
        const ComponentType& type = componentType();
        // A subclass without its own table reports its base's, so the typeid comparison fails and
        // it gets all ten bits, 0x3FF. Taking the base's mask instead could skip a handler that
        // the subclass overrides.
        facts.handlers = type.handlerClass && *type.handlerClass == typeid(*this) ? type.handlers : kAllComponentHandlers;
        facts.isHandlerMaskKnown = true;
    }
    return facts.handlers;
}

Transform& Component::transform() const {
    assert(m_gameObject);
    return m_gameObject->transform();
}

const std::string& Component::name() const {
    assert(m_gameObject);
    return m_gameObject->name();
}

Engine& Component::engine() const {
    assert(m_gameObject);
    return m_gameObject->engine();
}

Scene& Component::scene() const {
    assert(m_gameObject);
    return m_gameObject->scene();
}

Log& Component::log() const { return engine().log(); }
const Time& Component::time() const { return engine().time(); }

void Component::setEnabled(bool isEnabled) {
    if (m_isEnabled == isEnabled) return;
    m_isEnabled = isEnabled;
    // Off a live object only the flag changes.
    if (m_gameObject && m_gameObject->isLive()) engine().refreshComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine) { return startRoutine(std::string(), std::move(routine)); }

RoutineHandle Component::startRoutine(std::string name, Routine routine) {
    return engine().routines().start(*this, std::move(name), std::move(routine));
}

// Only the handle is passed on, not this component, unlike in the two calls below.
void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }
void Component::stopRoutines(const std::string& name) { engine().routines().stopNamed(*this, name); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

void Component::invoke(const std::string& name, float delaySeconds) {
    engine().scheduleCall(*this, name, delaySeconds);
}
void Component::cancelInvoke(const std::string& name) { engine().cancelCalls(*this, name); }
bool Component::isInvoking(const std::string& name) const { return engine().hasPendingCall(*this, name); }

bool Component::callMethod(const std::string& name, const MessageArg& arg, std::string* error) {
    const MethodInfo* method = componentType().findMethod(name);
    std::string problem;
    if (!method) {
        problem = componentType().name + " has no operation " + name;
    } else if (method->takesArgument && std::holds_alternative<std::monostate>(arg)) {
        problem = componentType().name + "." + name + " needs an argument";
    } else {
        bool isCalled = false;
        // isCalled is set only once invoke returns, so an exception that guarded absorbs leaves it
        // false with no text in problem. A detached component has no engine to guard the call, and
        // the exception reaches the caller.
        auto run = [&] { isCalled = method->invoke(*this, arg, problem); };
        if (m_gameObject)
            engine().guarded(*this, name.c_str(), run);
        else
            run();
        if (isCalled) return true;
        if (!problem.empty()) problem = componentType().name + "." + name + " " + problem;
    }
    if (error) *error = problem;
    return false;
}

void Component::destroy() {
    if (m_isDestroyRequested) return;
    if (!m_gameObject || !m_gameObject->isLive()) return;
    engine().requestDestroy(*this);
}
