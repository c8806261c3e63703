/*
 * Pins down when renderers share a material and when one gets a copy of its own. A material
 * assigned with setSharedMaterial() stays one object for its holders, while the first call of
 * material() swaps in a copy for that renderer. A call of material() just to read a value
 * therefore changes what sharedMaterial() returns from then on, so the order of calls in a test
 * matters. The last tests check defaults and transparency on bare materials, without a scene.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/headless_world.h"

namespace {

class Materials : public HeadlessWorld {
protected:
    // The caller keeps its own pointer, so a test can compare it with what the renderer holds.
    // Null is allowed and leaves the renderer without a material.
    MeshRenderer* renderer(const std::string& name, std::shared_ptr<Material> material) {
        auto* r = create(name)->addComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(material));
        return r;
    }
};

}  // namespace

TEST_F(Materials, SharedMaterialChangesReachEveryRendererHoldingIt) {
    auto neon = std::make_shared<Material>(ShaderKind::Standard, "Neon");
    MeshRenderer* a = renderer("A", neon);
    MeshRenderer* b = renderer("B", neon);

    a->sharedMaterial()->setColor("_EmissionColor", Color::green());

    EXPECT_EQ(b->sharedMaterial()->getColor("_EmissionColor"), Color::green());
    EXPECT_EQ(neon->getColor("_EmissionColor"), Color::green());
}

TEST_F(Materials, OwnMaterialIsACopyMadeOnceThatOnlyThisRendererSees) {
    auto neon = std::make_shared<Material>(ShaderKind::Standard, "Neon");
    neon->setColor(Color::blue());
    MeshRenderer* a = renderer("A", neon);
    MeshRenderer* b = renderer("B", neon);

    Material* own = a->material();
    EXPECT_EQ(own->color(), Color::blue()) << "the copy starts with the shared values";
    own->setColor(Color::red());

    EXPECT_EQ(a->material(), own) << "later calls give the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "after material() the shared material is the copy";
    EXPECT_EQ(b->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(neon->color(), Color::blue());

    // Assigning a shared material again drops the copy.
    a->setSharedMaterial(neon);
    EXPECT_EQ(a->sharedMaterial(), neon.get());
    // With the red copy dropped, this call makes a new copy, so the result is again a different
    // object from neon.
    EXPECT_NE(a->material(), neon.get());
}

TEST_F(Materials, RendererWithoutMaterialGetsADefaultOwnOne) {
    MeshRenderer* mesh = renderer("Mesh", nullptr);
    auto* line = create("Line")->addComponent<LineRenderer>();
    EXPECT_EQ(mesh->sharedMaterial(), nullptr);
    EXPECT_EQ(mesh->material()->shader(), ShaderKind::Standard);
    // The default follows the kind of renderer: a mesh gets the Standard shader, a line gets Line.
    EXPECT_EQ(line->material()->shader(), ShaderKind::Line);
    EXPECT_EQ(mesh->material()->color(), Color::white());
}

TEST_F(Materials, TemplateCopiesShareTheTemplatesMaterialButNotItsOwnCopy) {
    auto neon = std::make_shared<Material>(ShaderKind::Standard, "Neon");
    GameObject* gate = scene().createTemplate("Gate");
    auto* original = gate->addComponent<MeshRenderer>();
    original->setSharedMaterial(neon);

    GameObject* first = scene().instantiate(*gate);
    GameObject* second = scene().instantiate(*gate);
    auto* r1 = first->getComponent<MeshRenderer>();
    auto* r2 = second->getComponent<MeshRenderer>();
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1->sharedMaterial(), neon.get());
    EXPECT_EQ(r2->sharedMaterial(), neon.get());

    // Each gate is coloured on its own through material().
    r1->material()->setColor(Color::green());
    // At this point first holds its green copy, so third starts out sharing that copy and not
    // neon.
    GameObject* third = scene().instantiate(*first);
    auto* r3 = third->getComponent<MeshRenderer>();
    EXPECT_EQ(r2->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(r3->sharedMaterial()->color(), Color::green()) << "a copy of a copy shares what it had";
    // Calling material() gives r3 a separate object before red is set. Writing through
    // sharedMaterial() here would turn r1 red as well.
    r3->material()->setColor(Color::red());
    EXPECT_EQ(r1->material()->color(), Color::green()) << "and makes its own copy, not reusing the original's";
}

TEST(Material, UnsetPropertiesReadAsTheShadersValues) {
    Material standard(ShaderKind::Standard);
    EXPECT_EQ(standard.getColor("_Color"), Color::white());
    EXPECT_EQ(standard.getColor("_EmissionColor"), Color::black());
    EXPECT_EQ(standard.getColor("_Nothing"), Color::clear());
    EXPECT_EQ(standard.getVector("_PlayerPosition"), Vector4::zero());
    // Reading a default does not store it: _Color reads as white, yet the property still counts as
    // unset.
    EXPECT_FALSE(standard.hasProperty("_Color"));

    standard.setVector("_PlayerPosition", {1, 2, 3, 0});
    EXPECT_EQ(standard.getVector("_PlayerPosition"), (Vector4{1, 2, 3, 0}));
    EXPECT_TRUE(standard.hasProperty("_PlayerPosition"));

    // A shader change keeps what was set and reads the new shader's defaults.
    standard.setColor("_TopColor", Color::red());
    standard.setShader(ShaderKind::SkyGradient);
    EXPECT_EQ(standard.getColor("_TopColor"), Color::red());
    // An unknown name reads as clear, as _Nothing does above, so a different value shows that the
    // new shader supplies a default here.
    EXPECT_NE(standard.getColor("_HorizonColor"), Color::clear());
}

TEST(Material, SeeThroughFollowsTheColoursAlpha) {
    Material m(ShaderKind::Standard);
    EXPECT_FALSE(m.isTransparent());
    m.setColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(m.isTransparent());
    // A fresh line material already counts as transparent, unlike the fresh Standard one above.
    EXPECT_TRUE(Material(ShaderKind::Line).isTransparent());
}
