#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

// What mesh and line renderers share: their materials. Materials are held by
// shared pointer; renderers given the same pointer share it.
//
//   sharedMaterial()  the first material as assigned: changing it changes
//                     every renderer that holds it.
//   material()        the first material as this renderer's own: on the first
//                     call it is replaced by a copy of the shared one (or a
//                     new default one when there is none), so changes reach
//                     this renderer only. From then on sharedMaterial()
//                     returns that copy too.
//
// A template's copies hold the template's materials (shared, not copied).
class Renderable : public Component {
public:
    DRONESIM_COMPONENT(Renderable)

    Renderable() = default;
    // A copy (a template instance) shares the original's current materials
    // and has no own copy yet.
    Renderable(const Renderable& other) : Component(other), m_materials(other.m_materials) {}

    Material* material();
    Material* sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front().get(); }
    // Replaces the first material (an empty pointer removes it); the renderer
    // no longer has an own copy.
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The pointer behind sharedMaterial(), for handing it to another renderer.
    std::shared_ptr<Material> sharedMaterialPointer() const {
        return m_materials.empty() ? nullptr : m_materials.front();
    }

protected:
    // The shader a material made by material() for a renderer without one uses.
    virtual ShaderKind defaultShader() const { return ShaderKind::Standard; }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_hasOwnCopy = false;
};
