#pragma once
#include <cstdint>
#include <type_traits>

class Collider;
class Collision;
class Component;
class GizmoDrawer;

// The engine handlers that the loop and the physics call on every listed
// component, as bits of a mask. Lifecycle handlers (awake, enable, start,
// disable, destroy) are not here: they run once per change, not per step.
enum class ComponentHandler : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    DrawGizmos,
};

using ComponentHandlerMask = std::uint32_t;

constexpr ComponentHandlerMask handlerBit(ComponentHandler handler) {
    return ComponentHandlerMask{1} << static_cast<unsigned>(handler);
}

// Every handler: what a class is taken to override when nothing better is known.
inline constexpr ComponentHandlerMask kAllComponentHandlers = (handlerBit(ComponentHandler::DrawGizmos) << 1) - 1;

namespace component_handlers_detail {

// True only when name lookup in T finds Component's own declaration with the
// base signature. A redeclaration in T or any base between (an override),
// an overload, or a member T hides from us all read as "overridden": a
// wrong "inherited" would silently skip a handler, a wrong "overridden"
// only costs a call of an empty body.
#define DRONESIM_INHERITS_HANDLER(T, NAME, SIGNATURE)                                            \
    (requires { requires std::is_same_v<decltype(&T::NAME), SIGNATURE>; })

template <class T>
constexpr ComponentHandlerMask overriddenBy() {
    ComponentHandlerMask mask = 0;
    auto note = [&](ComponentHandler handler, bool isInherited) {
        if (!isInherited) mask |= handlerBit(handler);
    };
    using Step = void (Component::*)();
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    using Gizmos = void (Component::*)(GizmoDrawer&);
    note(ComponentHandler::FixedUpdate, DRONESIM_INHERITS_HANDLER(T, fixedUpdate, Step));
    note(ComponentHandler::Update, DRONESIM_INHERITS_HANDLER(T, update, Step));
    note(ComponentHandler::LateUpdate, DRONESIM_INHERITS_HANDLER(T, lateUpdate, Step));
    note(ComponentHandler::TriggerEnter, DRONESIM_INHERITS_HANDLER(T, onTriggerEnter, Trigger));
    note(ComponentHandler::TriggerStay, DRONESIM_INHERITS_HANDLER(T, onTriggerStay, Trigger));
    note(ComponentHandler::TriggerExit, DRONESIM_INHERITS_HANDLER(T, onTriggerExit, Trigger));
    note(ComponentHandler::CollisionEnter, DRONESIM_INHERITS_HANDLER(T, onCollisionEnter, Contact));
    note(ComponentHandler::CollisionStay, DRONESIM_INHERITS_HANDLER(T, onCollisionStay, Contact));
    note(ComponentHandler::CollisionExit, DRONESIM_INHERITS_HANDLER(T, onCollisionExit, Contact));
    note(ComponentHandler::DrawGizmos, DRONESIM_INHERITS_HANDLER(T, drawGizmos, Gizmos));
    return mask;
}

#undef DRONESIM_INHERITS_HANDLER

}  // namespace component_handlers_detail

// The handlers that class T (exactly T, not a subclass of it) overrides.
template <class T>
constexpr ComponentHandlerMask handlersOverriddenBy() {
    return component_handlers_detail::overriddenBy<T>();
}
