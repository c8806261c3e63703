#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class Component;
class Log;

// The one optional argument of a named message or a scene-bound call.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

// A public operation callable by name (messages, delayed calls, UI bindings).
struct MethodInfo {
    std::string name;
    // Whether the operation takes an argument; a call without one is refused.
    bool takesArgument = false;
    // Returns false (with `error` filled) when the argument does not fit.
    std::function<bool(Component&, const MessageArg&, std::string& error)> invoke;
};

struct FieldInfo;  // scene-settable fields, declared with the scene loader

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

    // The operation of that name on this type or the nearest base that has one.
    const MethodInfo* findMethod(const std::string& methodName) const;
    bool isA(const ComponentType& other) const;

    template <class T, class Base>
    static ComponentType define(std::string typeName);

    // Registers `void T::f()` or `void T::f(Arg)` with Arg one of bool, int,
    // float, std::string (by value or const reference).
    template <class T, class R, class... Args>
    ComponentType& method(std::string methodName, R (T::*fn)(Args...));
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
    } else {
        static_assert(std::is_arithmetic_v<V>, "message arguments are bool, int, float or text");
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
    if constexpr (!std::is_same_v<Base, Component>) t.base = &Base::type();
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
    methods.push_back(std::move(m));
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
