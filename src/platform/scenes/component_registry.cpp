/*
 * Stores pointers, not copies, so a registered type must outlive the registry.
 */
#include "platform/scenes/component_registry.h"

#include <cassert>

#include "platform/core/component_type.h"

void ComponentRegistry::add(const ComponentType& type) {
    auto [it, isNew] = m_byName.try_emplace(type.name, &type);
    assert((isNew || it->second == &type) && "two component types share a name");
    // Pushed only for a new name, so list and map hold the same types.
    if (isNew) m_types.push_back(&type);
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}
