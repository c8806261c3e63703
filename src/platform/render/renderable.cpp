/*
 * Keeps a renderer's material list and decides when its first material is shared and when it is
 * its own copy. The setters keep null pointers out of the list, and material() relies on that when
 * it copies the front entry.
 */
#include "platform/render/renderable.h"

#include "platform/fields/field_codec.h"
#include "platform/render/material_codec.h"

const ComponentType& Renderable::type() {
    static const ComponentType t = [] {
        ComponentType type = ComponentType::define<Renderable, Component>("Renderable");
        // Through the setter, which also forgets an own copy made by material().
        type.fields.push_back(accessorField("materials", &Renderable::sharedMaterials, &Renderable::setSharedMaterials));
        return type;
    }();
    return t;
}

Material* Renderable::material() {
    // Copies only once: later calls return the same material, so earlier changes are kept.
    if (!m_hasOwnCopy) {
        auto own = m_materials.empty() ? std::make_shared<Material>(defaultShader())
                                       : std::make_shared<Material>(*m_materials.front());
        if (m_materials.empty()) m_materials.push_back(std::move(own));
        else m_materials.front() = std::move(own);
        m_hasOwnCopy = true;
    }
    return m_materials.front().get();
}

void Renderable::setSharedMaterial(std::shared_ptr<Material> material) {
    // Cleared in each case, so the next material() call copies whatever is then first.
    m_hasOwnCopy = false;
    if (!material) {
        // Erasing moves the others up: with materials A and B, passing null leaves B as the first.
        if (!m_materials.empty()) m_materials.erase(m_materials.begin());
        return;
    }
    if (m_materials.empty()) m_materials.push_back(std::move(material));
    else m_materials.front() = std::move(material);
}

void Renderable::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    std::erase(materials, nullptr);
    m_materials = std::move(materials);
    m_hasOwnCopy = false;
}
