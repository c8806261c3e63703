#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component_handlers.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

class Component;
class EngineObject;
class FieldContext;
class Log;

// The one optional argument of a named message or a scene-bound call.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3>;

// A public operation callable by name (messages, delayed calls, UI bindings).
struct MethodInfo {
    std::string name;
    // Whether the operation takes an argument; a call without one is refused.
    // False for an overload set with an overload that takes none.
    bool takesArgument = false;
    // Returns false (with `error` filled) when the argument does not fit.
    std::function<bool(Component&, const MessageArg&, std::string& error)> invoke;
    // The overloads of one name, in registration order; empty for a single
    // operation. `invoke` dispatches over them.
    std::vector<MethodInfo> overloads;
};

// Originals to their copies while an object tree is copied (template
// instances): references into the copied tree are pointed at the copy.
// Lookups only, so the hash order never shows.
using ReferenceMap = std::unordered_map<const EngineObject*, EngineObject*>;

// One named value of a component or of a plain record: how scene data sets
// it, how it reads back as scene data (reports, the inspector) and how its
// references follow a copy. The owner comes as void* because the same
// description serves components and records: for a component's field it is
// the Component* (not the derived pointer), for a record's field the record.
//
// Built by ComponentType::field and friends; the codecs behind them live in
// platform/fields/field_codec.h, so nlohmann/json.hpp stays out of here.
struct FieldInfo {
    std::string name;
    // The value kind as a scene author reads it ("float", "list of Color").
    std::string typeName;
    // Sets the value from scene data. False when it does not fit: the reason
    // and the place inside the value are recorded in `context`, and the field
    // may be left partly set. Empty for read-only state.
    std::function<bool(void* owner, const nlohmann::ordered_json& value, FieldContext& context)> set;
    // The current value as scene data: numbers, strings, arrays for vectors
    // and colours, object paths for references (null when empty).
    std::function<void(const void* owner, nlohmann::ordered_json& out)> get;
    // Points references found in `copies` at the copies. Empty when the value
    // cannot hold a reference. Copying a tree remaps only references held in
    // fields of the tables; other members keep what the copy constructor gave.
    std::function<void(void* owner, const ReferenceMap& copies)> remap;

    bool isReadOnly() const { return !set; }
};

namespace component_type_detail {
template <class V>
struct EnumOf {
    using type = V;
};
template <class E>
struct EnumOf<std::vector<E>> {
    using type = E;
};
}  // namespace component_type_detail

// Names of an enum's values as scene files write them.
template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

// The type table of one component class: its name, base, factory and the
// operations it exposes by name. Built once, on first use, by the class's
// static `type()`; the same table serves messages, scene loading and the
// inspector.
class ComponentType {
public:
    std::string name;
    const ComponentType* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    // Null when the class cannot be copied (it then cannot sit in a template).
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<MethodInfo> methods;
    std::vector<std::shared_ptr<const FieldInfo>> fields;
    // The handlers that `handlerClass` overrides. A subclass that reports
    // this type without a table of its own is another class, and is taken
    // to override every handler.
    const std::type_info* handlerClass = nullptr;
    ComponentHandlerMask handlers = kAllComponentHandlers;
    // Whether an object carrying this class, with everything below it, is
    // a tree that a service lays out (the UI's canvases and rectangles):
    // changes of the tree there move Scene::layoutTreeVersion. Subclasses
    // inherit it.
    bool isLayoutNode = false;

    // The operation of that name on this type or the nearest base that has one.
    const MethodInfo* findMethod(const std::string& methodName) const;
    // The field of that name on this type or the nearest base that has one.
    const FieldInfo* findField(std::string_view fieldName) const;
    // Every field, the furthest base's first, each in declared order (the
    // order reports and the inspector list them).
    std::vector<const FieldInfo*> allFields() const;
    bool isA(const ComponentType& other) const;

    template <class T, class Base>
    static ComponentType define(std::string typeName);

    // Registers `void T::f()` or `void T::f(Arg)` with Arg one of bool, int,
    // float, std::string, Vector2, Vector3 (by value or const reference).
    // Registering a name again makes an overload set: a call without an
    // argument goes to the overload that takes none, a call with one to the
    // first overload, in registration order, that takes its kind (a number
    // fits an int or a float, so register the int overload where both exist).
    template <class T, class R, class... Args>
    ComponentType& method(std::string methodName, R (T::*fn)(Args...));

    // Marks the class a layout node (see isLayoutNode).
    ComponentType& layoutNode() {
        isLayoutNode = true;
        return *this;
    }

    // The builders below are defined in platform/fields/field_codec.h, the
    // layer just above this one, with the codecs they need: include it in
    // the .cpp that builds the table (a missing include shows as an
    // undefined reference when linking).

    // A scene-settable field bound to a public member. Value kinds: float,
    // int, bool, std::string, Vector2/3/4, Color, Quaternion (Euler degrees),
    // CurveRef, Ref<GameObject>, Ref<AnyComponent>, plain records with a
    // field table (see RecordType), and std::optional, std::vector and
    // std::array of any of these; with their layer's codec header also
    // KeyCode (input/key_code_codec.h), materials (render/material_codec.h)
    // and the UI's kinds (ui/rect_codec.h, ui/ui_event_codec.h). Enums go
    // through enumField.
    template <class T, class V>
    ComponentType& field(std::string fieldName, V T::*member);
    // An enum member (or a std::vector of them), written by name in scene files.
    template <class T, class V>
    ComponentType& enumField(std::string fieldName, V T::*member,
                             EnumNames<typename component_type_detail::EnumOf<V>::type> names);
    // Read-only state for reports and the inspector: a public member or a
    // const getter. Scene files cannot set it.
    template <class T, class Getter>
    ComponentType& state(std::string name, Getter T::*getter);

private:
    void addMethod(MethodInfo method);
};

namespace component_type_detail {

template <class A>
bool convertArg(const MessageArg& arg, std::decay_t<A>& out, std::string& error) {
    using V = std::decay_t<A>;
    if constexpr (std::is_same_v<V, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) { out = *s; return true; }
        error = "needs a text argument";
        return false;
    } else if constexpr (std::is_same_v<V, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) { out = *b; return true; }
        error = "needs a bool argument";
        return false;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        if (auto* v = std::get_if<Vector2>(&arg)) { out = *v; return true; }
        error = "needs a 2-vector argument";
        return false;
    } else if constexpr (std::is_same_v<V, Vector3>) {
        if (auto* v = std::get_if<Vector3>(&arg)) { out = *v; return true; }
        error = "needs a 3-vector argument";
        return false;
    } else {
        static_assert(std::is_arithmetic_v<V>, "message arguments are bool, int, float, text, Vector2 or Vector3");
        if (auto* i = std::get_if<int>(&arg)) { out = static_cast<V>(*i); return true; }
        if (auto* f = std::get_if<float>(&arg)) { out = static_cast<V>(*f); return true; }
        error = "needs a number argument";
        return false;
    }
}

}  // namespace component_type_detail

template <class T, class Base>
ComponentType ComponentType::define(std::string typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = std::move(typeName);
    t.handlerClass = &typeid(T);
    t.handlers = handlersOverriddenBy<T>();
    if constexpr (!std::is_same_v<Base, Component>) {
        t.base = &Base::type();
        t.isLayoutNode = t.base->isLayoutNode;
    }
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
        t.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return t;
}

template <class T, class R, class... Args>
ComponentType& ComponentType::method(std::string methodName, R (T::*fn)(Args...)) {
    static_assert(sizeof...(Args) <= 1, "named operations take at most one argument");
    MethodInfo m;
    m.name = std::move(methodName);
    m.takesArgument = sizeof...(Args) == 1;
    m.invoke = [fn](Component& c, const MessageArg& arg, std::string& error) -> bool {
        auto& self = static_cast<T&>(c);
        if constexpr (sizeof...(Args) == 0) {
            (void)arg;
            (void)error;
            (self.*fn)();
            return true;
        } else {
            using A = std::tuple_element_t<0, std::tuple<Args...>>;
            std::decay_t<A> value{};
            if (!component_type_detail::convertArg<A>(arg, value, error)) return false;
            (self.*fn)(value);
            return true;
        }
    };
    addMethod(std::move(m));
    return *this;
}

// Declares the type table of a component class. Put it in the public part of
// the class and define `const ComponentType& T::type()` in the .cpp:
//   const ComponentType& TrackManager::type() {
//       static const ComponentType t = ComponentType::define<TrackManager, Component>("TrackManager")
//           .method("DeleteBestLapTime", &TrackManager::DeleteBestLapTime);
//       return t;
//   }
#define DRONESIM_COMPONENT(T)                                                  \
    static const ComponentType& type();                                        \
    const ComponentType& componentType() const override { return T::type(); }
