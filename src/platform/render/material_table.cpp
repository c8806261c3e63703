/*
 * Holds materials in the order they were added and finds them by a linear search on their current
 * names.
 */
#include "platform/render/material_table.h"

#include <cassert>

#include "platform/render/material.h"

void MaterialTable::add(std::shared_ptr<Material> material) {
    // Checked in debug builds; find returns the first match, so a second material of one name
    // could never be reached.
    assert(material && !find(material->name()) && "a material table holds one material per name");
    m_materials.push_back(std::move(material));
}

std::shared_ptr<Material> MaterialTable::find(std::string_view name) const {
    for (const auto& m : m_materials)
        if (m->name() == name) return m;
    return nullptr;
}

std::vector<std::string> MaterialTable::names() const {
    std::vector<std::string> out;
    for (const auto& m : m_materials) out.push_back(m->name());
    return out;
}
