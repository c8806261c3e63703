#pragma once
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

class Collider;
class Collision;
class Engine;
class GameObject;
class GizmoDrawer;
class Log;
class Scene;
class Time;
class Transform;

// What type queries have learnt about one concrete component class: for each
// queried type (numbered in the order they are first asked for), 1 when the
// class is one, 0 when not, -1 not asked yet. One record per class, kept for
// the program's life; main thread only, like every scene query.
struct ComponentClassFacts {
    std::vector<signed char> isA;
    // The handlers the class overrides, once worked out (see Component::overrides).
    ComponentHandlerMask handlers = kAllComponentHandlers;
    bool isHandlerMaskKnown = false;

    static ComponentClassFacts& of(const std::type_info& concreteClass);
    // A number of its own for each queried type.
    static std::size_t newQueryNumber();
};

// A behaviour attached to a scene object. The engine calls the handlers below
// in the loop order (see Engine); a subclass overrides what it needs and calls
// its base's handlers itself when it extends one.
//
// Lifecycle: awake (once, when the object is first active in the hierarchy) →
// onEnable → start (once, before its first fixed step or frame update) → ... →
// onDisable → onDestroy. A handler that throws is logged as an error with the
// object as context; only that call ends.
class Component : public EngineObject {
public:
    Component() = default;
    // Copies (template instances) start life detached, not awoken, not started.
    Component(const Component& other) : EngineObject(other), m_isEnabled(other.m_isEnabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual const ComponentType& componentType() const = 0;

    // The type query record of this component's concrete class, looked up on
    // the first query and kept, so later queries skip the type name
    // comparisons of a dynamic_cast.
    ComponentClassFacts& classFacts() const {
        if (!m_classFacts) m_classFacts = &ComponentClassFacts::of(typeid(*this));
        return *m_classFacts;
    }

    // Whether this component's class overrides the handler, so that the
    // loop and the physics need to call it. Exact for classes with a type
    // table of their own (DRONESIM_COMPONENT); true for every handler of any
    // other class. Fixed for the component's life.
    bool overrides(ComponentHandler handler) const { return (handlerMask() & handlerBit(handler)) != 0; }
    ComponentHandlerMask handlerMask() const;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    // The object's name (components have no name of their own).
    const std::string& name() const;
    Engine& engine() const;
    Scene& scene() const;
    Log& log() const;
    const Time& time() const;

    bool enabled() const { return m_isEnabled; }
    // Runs onEnable / onDisable at once when this changes whether the component runs.
    void setEnabled(bool isEnabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_isRunning; }

    // Timed routines hosted by this component.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string name, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(const std::string& name);
    void stopAllRoutines();

    // Delayed named calls: the operation `name` of this component's type runs
    // once after `delaySeconds` of game time (while the object is active).
    void invoke(const std::string& name, float delaySeconds);
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    // Calls the named operation of this component's type. False when it has no
    // such operation or the argument does not fit (`error` says which).
    bool callMethod(const std::string& name, const MessageArg& arg, std::string* error = nullptr);

    // Removes this component at the end of the frame.
    void destroy();
    bool isDestroyRequested() const { return m_isDestroyRequested; }

    // Engine handlers. Names are the engine's own.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    // Debug view overlay (the in-game stand-in for an editor's gizmos).
    virtual void drawGizmos(GizmoDrawer& /*draw*/) {}
    // Whether the frame and late handlers also run while the engine is
    // paused (see Engine): true only for what the player works while the
    // game holds still (UI controls, the pause and settings screens), which
    // must then cope with deltaTime 0 and routines that wait.
    virtual bool runsWhilePaused() const { return false; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    mutable ComponentClassFacts* m_classFacts = nullptr;
    bool m_isEnabled = true;
    bool m_isAwake = false;
    bool m_isRunning = false;   // onEnable ran without a matching onDisable
    bool m_isStarted = false;
    bool m_isStartQueued = false;
    bool m_isDestroyRequested = false;
    bool m_isListed = false;    // in the engine's update list
    bool m_isDead = false;      // being destroyed: never runs again
};
