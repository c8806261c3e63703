/*
 * Registers and looks up the named operations and fields of component classes. Searches climb the
 * base links from the most derived table, so a derived entry hides a base entry of the same name.
 * Registering a name again in one table merges the operations into a single entry that picks an
 * overload when called.
 */
#include "platform/core/component_type.h"

#include <algorithm>

const MethodInfo* ComponentType::findMethod(const std::string& methodName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

void ComponentType::addMethod(MethodInfo method) {
    auto same =
        std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == method.name; });
    if (same == methods.end()) {
        methods.push_back(std::move(method));
        return;
    }
    std::vector<MethodInfo> overloads = std::move(same->overloads);
    // A second registration finds a single operation, which becomes the first overload; a third
    // finds a list of two and extends it, so sets never nest.
    if (overloads.empty()) overloads.push_back(std::move(*same));
    overloads.push_back(std::move(method));

    MethodInfo set;
    set.name = overloads.front().name;
    set.takesArgument =
        std::all_of(overloads.begin(), overloads.end(), [](const MethodInfo& m) { return m.takesArgument; });
    // Captures a copy, so the list must still be whole here; it is moved into set.overloads only
    // afterwards.
    set.invoke = [overloads](Component& c, const MessageArg& arg, std::string& error) {
        const bool hasArgument = !std::holds_alternative<std::monostate>(arg);
        std::string refusals;
        for (const MethodInfo& m : overloads) {
            if (!m.takesArgument || !hasArgument) continue;
            std::string problem;
            if (m.invoke(c, arg, problem)) return true;
            // "needs a number argument or a text argument"
            if (!refusals.empty()) {
                refusals += " or ";
                if (problem.starts_with("needs ")) problem.erase(0, 6);
            }
            refusals += problem;
        }
        if (hasArgument && !refusals.empty()) {
            error = refusals;
            return false;
        }
        // No argument, or one while every overload takes none (ignored, as a
        // single argument-less operation ignores it).
        for (const MethodInfo& m : overloads)
            if (!m.takesArgument) return m.invoke(c, arg, error);
        // Reached only without an argument, when every overload takes one. Component::callMethod
        // refuses that case earlier, through takesArgument.
        error = "needs an argument";
        return false;
    };
    set.overloads = std::move(overloads);
    *same = std::move(set);
}

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name == fieldName) return f.get();
    return nullptr;
}

std::vector<const FieldInfo*> ComponentType::allFields() const {
    std::vector<const ComponentType*> chain;
    for (const ComponentType* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain runs from derived to base, so it is walked backwards. A name declared at two
    // levels is listed twice, though findField returns only the derived one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(f.get());
    return out;
}

bool ComponentType::isA(const ComponentType& other) const {
    // Compares addresses, so a copy of a table does not count as the same type.
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}
