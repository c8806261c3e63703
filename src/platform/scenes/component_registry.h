#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ComponentType;

// The component types scene files may name, by their type names. Filled by
// explicit registration calls, one per subsystem library
// (registerPlatformComponents, registerFlightComponents, ...; the game's
// whole list is gameComponentRegistry in registry/game_registry.h), never by
// static initialisers, which a static library drops when nothing else uses
// the object file. A plain value: copy it into whatever loads scenes.
class ComponentRegistry {
public:
    // Adds a type under its name. Adding the same type again is harmless;
    // another type under a taken name is a programming error (asserted) and
    // keeps the first.
    void add(const ComponentType& type);
    template <class T>
    void add() {
        add(T::type());
    }

    // Null when no type of that name is registered.
    const ComponentType* find(std::string_view name) const;
    // In registration order.
    const std::vector<const ComponentType*>& types() const { return m_types; }

private:
    std::vector<const ComponentType*> m_types;
    std::map<std::string, const ComponentType*, std::less<>> m_byName;
};
