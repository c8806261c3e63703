#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/component_type.h"
#include "platform/math/vector2.h"

// The two-number argument of a named call (a ball's position). Any argument
// kind that holds exactly two numbers is taken: a 2-vector, or a list of two.
// Written against the kinds rather than a fixed list, so it follows the call
// formats as they grow. False, with `error` filled, for anything else: a
// single number, text, three numbers (dropping one would hide a wiring
// mistake) or nothing.
inline bool readVector2Argument(const MessageArg& arg, Vector2& out, std::string& error) {
    return std::visit(
        [&](const auto& held) -> bool {
            using A = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<A, Vector2>) {
                out = held;
                return true;
            } else if constexpr (!std::is_same_v<A, std::string> && requires { held.size(); held[0] + 0.0f; }) {
                if (held.size() == 2) {
                    out = {static_cast<float>(held[0]), static_cast<float>(held[1])};
                    return true;
                }
                error = "needs two numbers, got " + std::to_string(held.size());
                return false;
            } else if constexpr (requires { held.x; held.y; held.z; }) {
                error = "needs two numbers, got three";
                return false;
            } else {
                error = "needs a two-number argument, such as [0.5, -1]";
                return false;
            }
        },
        arg);
}

// A named operation `void T::fn(Vector2)` for the type table, taking its
// argument through readVector2Argument.
template <class T>
MethodInfo vector2Method(std::string name, void (T::*fn)(Vector2)) {
    MethodInfo m;
    m.name = std::move(name);
    m.takesArgument = true;
    m.invoke = [fn](Component& c, const MessageArg& arg, std::string& error) -> bool {
        Vector2 v;
        if (!readVector2Argument(arg, v, error)) return false;
        (static_cast<T&>(c).*fn)(v);
        return true;
    };
    return m;
}
