/*
 * Carries out the scene-bound calls of UI events. A call's argument is settled first, from its
 * static fields or the event's own value; then the call goes either to the target object itself or
 * to the first matching component that has the operation. Failures come back as text in `error`,
 * which UiEvent::invoke passes on to be logged as a warning.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"

// Built on first use and shared from then on, as a function-local static.
const RecordType& UiCall::fieldTable() {
    static const RecordType t = RecordType::define<UiCall>("UiCall")
        .field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("method", &UiCall::method)
        .enumField("argument", &UiCall::argument,
                   {{"None", UiCallArgument::None}, {"Bool", UiCallArgument::Bool}, {"Int", UiCallArgument::Int},
                    {"Float", UiCallArgument::Float}, {"String", UiCallArgument::String},
                    {"Vector2", UiCallArgument::Vector2}, {"Vector3", UiCallArgument::Vector3},
                    {"Value", UiCallArgument::Value}})
        .field("boolArgument", &UiCall::boolArgument)
        .field("intArgument", &UiCall::intArgument)
        .field("floatArgument", &UiCall::floatArgument)
        .field("stringArgument", &UiCall::stringArgument)
        .field("vector2Argument", &UiCall::vector2Argument)
        .field("vector3Argument", &UiCall::vector3Argument);
    return t;
}

namespace {

MessageArg staticArgument(const UiCall& call, const MessageArg& eventValue) {
    switch (call.argument) {
        case UiCallArgument::None: return {};
        case UiCallArgument::Bool: return call.boolArgument;
        case UiCallArgument::Int: return call.intArgument;
        case UiCallArgument::Float: return call.floatArgument;
        case UiCallArgument::String: return call.stringArgument;
        case UiCallArgument::Vector2: return call.vector2Argument;
        case UiCallArgument::Vector3: return call.vector3Argument;
        case UiCallArgument::Value: return eventValue;
    }
    // Reached only if `argument` holds a number outside the enumerators.
    return {};
}

// Walks from the component's own type up through its bases, so a call naming a base type also
// finds derived components.
bool typeMatches(const Component& c, const std::string& typeName) {
    for (const ComponentType* t = &c.componentType(); t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

}  // namespace

bool runUiCall(Engine& engine, const UiCall& call, const MessageArg& eventValue, std::string& error) {
    GameObject* target = call.target.get();
    // A target already marked for destruction counts as gone, even though the object still exists.
    if (!target || target->isDestroyRequested()) {
        error = "its target object is missing";
        return false;
    }
    const MessageArg arg = staticArgument(call, eventValue);
    if (call.component == "GameObject") {
        // Null unless the argument holds a bool, so SetActive with an Int or None argument is
        // refused rather than converted.
        const bool* isActive = std::get_if<bool>(&arg);
        if (call.method != "SetActive" || !isActive) {
            error = "an object itself only has SetActive(bool)";
            return false;
        }
        target->setActive(*isActive);
        return true;
    }
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        // An empty component name skips the type test, leaving the operation's name alone to
        // decide.
        if (c.isDestroyRequested() || (!call.component.empty() && !typeMatches(c, call.component))) continue;
        if (!c.componentType().findMethod(call.method)) continue;
        // Starts true so that an operation that throws before the assignment still counts as run;
        // the engine has logged it by then.
        bool isOk = true;
        engine.guarded(c, call.method.c_str(), [&] { isOk = c.callMethod(call.method, arg, &error); });
        // The first component with the operation settles the result: if it rejects the argument,
        // later ones are not tried.
        return isOk;
    }
    error = std::string("'").append(target->path()) + "' has no " + (call.component.empty() ? "component" : call.component) +
            " with an operation " + call.method;
    return false;
}

void ui_event_detail::reportFailure(Component& source, const UiCall& call, const std::string& error) {
    // A call with no component name is shown by its method alone, without the leading dot.
    source.log().warning("UI call " + (call.component.empty() ? "" : call.component + ".") + call.method +
                             " from '" + source.gameObject()->path() + "' did not run: " + error,
                         source.gameObject());
}
