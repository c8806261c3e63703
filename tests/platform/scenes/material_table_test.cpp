/*
 * Loads scenes from JSON text and checks how their materials reach the renderers and the render
 * settings. A name in a component's list is looked up in the file's "materials" table and yields
 * one shared object, while a material written in place belongs to its renderer alone. The tests
 * follow both kinds through templates, run-time copies, property values and writing back to JSON.
 * The second half loads broken scenes and compares the whole error message, so a change of wording
 * in the loader has to be repeated here.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fields/field_codec.h"
#include "platform/platform_components.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_text_catalog.h"
#include "support/headless_world.h"

namespace {

ComponentRegistry platformRegistry() {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    return registry;
}

// The table stands after the templates and objects that use it, so names must resolve whatever the
// order of the keys. Glow1 and Glow2 hold equal in-place materials on purpose, to show that equal
// values are not merged.
const char* const kLookScene = R"({
  "templates": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "materials": ["Red"]}]}
  ],
  "objects": [
    {"name": "Look", "components": [{"type": "RenderSettings", "skybox": "Dusk"}]},
    {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Red", "Blue"]}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Red"]}]},
    {"name": "Glow1", "components": [{"type": "MeshRenderer", "materials": [{"shader": "Unlit", "_Color": [1, 0, 0]}]}]},
    {"name": "Glow2", "components": [{"type": "MeshRenderer", "materials": [{"shader": "Unlit", "_Color": [1, 0, 0]}]}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Plane", "materials": ["Lawn"]}]},
    {"name": "Path", "components": [{"type": "LineRenderer", "materials": ["Trail"]}]},
    {"template": "Crate", "name": "Crate1"},
    {"template": "Crate", "name": "Crate2"},
    {"template": "Crate", "name": "BlueCrate", "components": [{"type": "MeshRenderer", "materials": ["Blue"]}]}
  ],
  "materials": {
    "Red": {"shader": "Standard", "_Color": [0.8, 0.1, 0.1], "_Glossiness": 0.6},
    "Blue": {"shader": "Standard", "_Color": "#2040C080", "_EmissionColor": [0, 0, 0.2, 1]},
    "Lawn": {"shader": "Grid", "_Color": [0.4, 0.5, 0.3, 1], "_LineColor": [0, 0, 0, 0.5], "_GridSpacing": 2,
             "_MajorEvery": 5},
    "Trail": {"shader": "Line", "_PlayerPosition": [1, 2, 3], "_FadeNear": 1.5},
    "Dusk": {"shader": "SkyGradient", "_TopColor": [0.1, 0.1, 0.3], "_SunSize": 4}
  }
})";

class SceneMaterials : public HeadlessWorld {
protected:
    // The catalog has to be in place before the load, which reads from it. The label is what error
    // messages begin with. A test may load again, and the new scene then replaces the one whose
    // objects it looked up before.
    Status load(const std::string& text, const std::string& label = "look.json") {
        engine().setSceneCatalog(std::make_unique<SceneTextCatalog>(text, label, platformRegistry()));
        return engine().loadSceneNow("test");
    }
    template <class R = MeshRenderer>
    R* rendererAt(const std::string& path) {
        // A wrong path is reported with EXPECT, because ASSERT returns without a value and cannot
        // be used in a function that returns a pointer.
        GameObject* o = scene().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<R>() : nullptr;
    }
    // The path must lead to an object with a MeshRenderer, as the result is used without a check.
    // The line on "Path" is fetched with rendererAt<LineRenderer> instead.
    Material* sharedAt(const std::string& path) { return rendererAt(path)->sharedMaterial(); }
    RenderSettings* settings() { return RenderSettings::find(scene()); }
};

}  // namespace

TEST_F(SceneMaterials, RenderersNamingOneMaterialShareIt) {
    ASSERT_TRUE(load(kLookScene));
    Material* red = sharedAt("A");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name(), "Red");
    for (const char* path : {"B", "Crate1", "Crate2"}) EXPECT_EQ(sharedAt(path), red) << path;
    // The template itself holds the same object as its copies, so colouring it through
    // sharedMaterial() would show on them all.
    EXPECT_EQ(scene().templateNamed("Crate")->getComponent<MeshRenderer>()->sharedMaterial(), red);
    EXPECT_EQ(scene().instantiate(*scene().templateNamed("Crate"))->getComponent<MeshRenderer>()->sharedMaterial(), red)
        << "a copy made at run time shares the scene's material too";

    // A list keeps its order; an instance's own list replaces the template's for that copy only.
    const auto& list = rendererAt("A")->sharedMaterials();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->name(), "Blue");
    // BlueCrate names only Blue, and its first material is Blue: the instance's list takes the
    // place of the template's and is not appended to it.
    EXPECT_EQ(sharedAt("BlueCrate"), list[1].get());

    sharedAt("B")->setColor(Color::green());
    EXPECT_EQ(sharedAt("A")->color(), Color::green());
    EXPECT_EQ(sharedAt("Crate1")->color(), Color::green());
}

TEST_F(SceneMaterials, InlineMaterialsAndOwnCopiesReachOnlyTheirRenderer) {
    ASSERT_TRUE(load(kLookScene));
    Material* glow1 = sharedAt("Glow1");
    Material* glow2 = sharedAt("Glow2");
    ASSERT_TRUE(glow1 && glow2);
    EXPECT_NE(glow1, glow2) << "equal in-place materials are still two";
    EXPECT_EQ(glow1->shader(), ShaderKind::Unlit);
    glow1->setColor(Color::blue());
    EXPECT_EQ(glow2->color(), Color::red());

    Material* red = sharedAt("B");
    // A has two materials. This call replaces the first with a copy, and the second stays the
    // scene's shared Blue.
    Material* own = rendererAt("A")->material();
    EXPECT_NE(own, red);
    // The copy keeps the name of its source, so a name alone does not tell the two apart; the
    // pointers do.
    EXPECT_EQ(own->name(), "Red");
    own->setColor(Color::green());
    EXPECT_EQ(red->color(), (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(sharedAt("Crate1"), red);
    EXPECT_EQ(rendererAt("A")->sharedMaterials()[1]->name(), "Blue") << "only the first material is copied";
}

TEST_F(SceneMaterials, PropertiesReachTheShaderThatReadsThem) {
    ASSERT_TRUE(load(kLookScene));
    Material* red = sharedAt("B");
    EXPECT_EQ(red->shader(), ShaderKind::Standard);
    EXPECT_EQ(red->color(), (Color{0.8f, 0.1f, 0.1f, 1})) << "three channels are opaque";
    EXPECT_FLOAT_EQ(red->getFloat("_Glossiness"), 0.6f);
    EXPECT_EQ(red->getColor("_EmissionColor"), Color::black()) << "left out: the shader's value";

    Material* blue = rendererAt("A")->sharedMaterials()[1].get();
    // The text is read as pairs of hex digits in the order red, green, blue, alpha. The last pair,
    // 80, is 128 of 255, an alpha of about 0.5, which is why the material counts as transparent.
    EXPECT_TRUE(Color::approximately(blue->color(), {0x20 / 255.0f, 0x40 / 255.0f, 0xC0 / 255.0f, 0x80 / 255.0f}, 1e-6f));
    EXPECT_TRUE(blue->isTransparent());
    EXPECT_EQ(blue->getColor("_EmissionColor"), (Color{0, 0, 0.2f, 1}));

    Material* lawn = sharedAt("Ground");
    EXPECT_EQ(lawn->shader(), ShaderKind::Grid);
    EXPECT_EQ(lawn->getColor("_LineColor"), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(lawn->getFloat("_GridSpacing"), 2);
    EXPECT_EQ(lawn->getFloat("_MajorEvery"), 5);

    Material* trail = rendererAt<LineRenderer>("Path")->sharedMaterial();
    EXPECT_EQ(trail->shader(), ShaderKind::Line);
    // A vector given with three numbers gets 0 as its fourth, whereas a colour given with three
    // gets an alpha of 1.
    EXPECT_EQ(trail->getVector("_PlayerPosition"), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(trail->getFloat("_FadeNear"), 1.5f);

    ASSERT_NE(settings(), nullptr);
    const Material* dusk = settings()->skybox.get();
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(dusk->name(), "Dusk");
    EXPECT_EQ(dusk->shader(), ShaderKind::SkyGradient);
    EXPECT_EQ(dusk->getColor("_TopColor"), (Color{0.1f, 0.1f, 0.3f, 1}));
    EXPECT_EQ(dusk->getFloat("_SunSize"), 4);
}

TEST_F(SceneMaterials, MaterialFieldsReadBackAsSceneData) {
    ASSERT_TRUE(load(kLookScene));
    // Looks the field up by name in the component's type description and lets its getter write
    // JSON. The name must be one that the type defines, since the result is used directly.
    auto readBack = [](const Component& c, const char* field) {
        SceneJson out;
        c.componentType().findField(field)->get(&c, out);
        return out.dump();
    };
    EXPECT_EQ(readBack(*rendererAt("A"), "materials"), R"(["Red","Blue"])");
    // A material without a name is written out in full, while a named one is reduced to its name.
    // The colour was given with three channels and comes back with four.
    EXPECT_EQ(readBack(*rendererAt("Glow1"), "materials"), R"([{"shader":"Unlit","_Color":[1.0,0.0,0.0,1.0]}])");
    EXPECT_EQ(readBack(*settings(), "skybox"), R"("Dusk")");

    // Every property the shader reads that is set, in its order, and loaded back to the same values.
    auto lawn = std::make_shared<Material>(*sharedAt("Ground"));
    // Works on a copy, so the scene's own Lawn stays as it was. Clearing the name makes the
    // material come out in full; the scene it is loaded into below has no table in which "Lawn"
    // could be found.
    lawn->setName("");
    lawn->setColor("_EmissionColor", {0.25f, 0, 0, 1});
    rendererAt("Ground")->setSharedMaterial(lawn);
    const std::string written = readBack(*rendererAt("Ground"), "materials");
    // _EmissionColor was set last but comes second, as the order is the shader's and not that of
    // the calls. Numbers appear as 0.4 and not as 0.4000000059604645, which is what the float
    // becomes when widened to a double.
    EXPECT_EQ(written, R"([{"shader":"Grid","_Color":[0.4,0.5,0.3,1.0],"_EmissionColor":[0.25,0.0,0.0,1.0],)"
                       R"("_LineColor":[0.0,0.0,0.0,0.5],"_GridSpacing":2.0,"_MajorEvery":5.0}])");
    ASSERT_TRUE(load(R"({"objects": [{"name": "Ground", "components": [{"type": "MeshRenderer", "materials": )" +
                     written + "}]}]}"));
    // Writing, loading and writing again must give the same text, which shows that nothing is lost
    // or rounded on the way.
    EXPECT_EQ(readBack(*rendererAt("Ground"), "materials"), written);

    ASSERT_TRUE(load(R"({"objects": [{"name": "Look", "components": [{"type": "RenderSettings"}]}]})"));
    EXPECT_EQ(readBack(*settings(), "skybox"), "null") << "no skybox: the built-in sky";
}

// ---------------------------------------------------------------- errors

namespace {

struct BadMaterial {
    const char* name;
    std::string text;
    std::string message;
};

// The messages list the known names in this order, Red before Dusk, so swapping them changes the
// expected texts.
const char* const kTwoMaterials = R"({"Red": {"shader": "Standard"}, "Dusk": {"shader": "SkyGradient"}})";

// A scene whose object 'Track/Judge' has `component`; `materials` empty leaves the table out.
std::string sceneWith(const std::string& component, const std::string& materials = kTwoMaterials,
                      const std::string& templates = "[]") {
    // The component ends up on Judge below Track, which is the 'Track/Judge' of the messages. The
    // pieces are joined as plain text, so an argument that is not valid JSON would fail as a
    // syntax error before its material is looked at.
    return std::string("{") + (materials.empty() ? "" : R"("materials": )" + materials + ", ") +
           R"("templates": )" + templates + R"(, "objects": [
      {"name": "Track", "children": [{"name": "Judge", "components": [)" + component + "]}]}]}";
}

// Has to stay above kBadMaterials: strings at namespace scope in one source file are built in the
// order they are defined, and the rows below read this one while they are being built.
const std::string kMesh = R"({"type": "MeshRenderer"})";

// The expected text names the place in one of two ways. A fault in the table gives the material
// and key, one in a component gives the object and field. Indices count from zero: materials[1] is
// the second entry, "Gren", and materials[0]._Color[2] is the third channel of the first material.
// Rows that test the table use kMesh, which names no material, so the fault in the table is the
// only one in the scene.
const BadMaterial kBadMaterials[] = {
    {"UnknownName", sceneWith(R"({"type": "MeshRenderer", "materials": ["Red", "Gren"]})"),
     R"(bad.json: object 'Track/Judge', field 'MeshRenderer.materials[1]': no material 'Gren' in this file (it has "Red", "Dusk"))"},
    {"NameWithoutATable", sceneWith(R"({"type": "RenderSettings", "skybox": "Dusk"})", ""),
     R"(bad.json: object 'Track/Judge', field 'RenderSettings.skybox': no material 'Dusk' in this file (it has no "materials"))"},
    {"UnknownNameInATemplate",
     sceneWith(kMesh, kTwoMaterials, R"([{"name": "Crate", "components": [{"type": "MeshRenderer", "materials": ["Gren"]}]}])"),
     R"(bad.json: object 'Crate' of template 'Crate', field 'MeshRenderer.materials[0]': no material 'Gren' in this file (it has "Red", "Dusk"))"},
    {"UnknownShader", sceneWith(kMesh, R"({"Red": {"shader": "Lit"}})"),
     R"(bad.json: material 'Red', key 'shader': needs one of "Standard", "Unlit", "Grid", "Line", "SkyGradient", got a string ("Lit"))"},
    {"MissingShader", sceneWith(R"({"type": "MeshRenderer", "materials": [{"_Color": [1, 0, 0]}]})"),
     R"(bad.json: object 'Track/Judge', field 'MeshRenderer.materials[0]': needs a "shader", one of "Standard", "Unlit", "Grid", "Line", "SkyGradient")"},
    {"WrongPropertyType", sceneWith(kMesh, R"({"Red": {"shader": "Standard", "_Glossiness": "shiny"}})"),
     R"(bad.json: material 'Red', key '_Glossiness': needs a number, got a string ("shiny"))"},
    {"WrongPropertyTypeInPlace",
     sceneWith(R"({"type": "MeshRenderer", "materials": [{"shader": "Unlit", "_Color": [1, 0, "red"]}]})"),
     R"(bad.json: object 'Track/Judge', field 'MeshRenderer.materials[0]._Color[2]': needs a number, got a string ("red"))"},
    {"WrongVectorShape",
     sceneWith(R"({"type": "LineRenderer", "materials": [{"shader": "Line", "_PlayerPosition": [1, 2]}]})"),
     "bad.json: object 'Track/Judge', field 'LineRenderer.materials[0]._PlayerPosition': needs [x, y, z] or "
     "[x, y, z, w], got a list of 2"},
    {"PropertyTheShaderDoesNotRead", sceneWith(kMesh, R"({"Red": {"shader": "Standard", "_GridSpacing": 2}})"),
     "bad.json: material 'Red', key '_GridSpacing': is not read by the Standard shader (it reads _Color, "
     "_EmissionColor, _Glossiness)"},
    {"MaterialsNotAList", sceneWith(R"({"type": "MeshRenderer", "materials": "Red"})"),
     R"(bad.json: object 'Track/Judge', field 'MeshRenderer.materials': needs a list, got a string ("Red"))"},
    {"MaterialOfTheWrongKind", sceneWith(R"({"type": "RenderSettings", "skybox": 3})"),
     R"(bad.json: object 'Track/Judge', field 'RenderSettings.skybox': needs a material name or a material {"shader": ...}, got a number (3))"},
    {"TableNotAnObject", sceneWith(kMesh, R"(["Red"])"),
     R"(bad.json: "materials" needs an object of named materials, got a list of 1)"},
    {"TableEntryNotAMaterial", sceneWith(kMesh, R"({"Red": "#FF0000"})"),
     R"(bad.json: material 'Red': needs a material {"shader": ..., "_Color": ...}, got a string ("#FF0000"))"},
};

// Stands in the same namespace as BadMaterial, which is where GoogleTest looks for it. A failing
// case is then shown by its short name and not by its bytes.
void PrintTo(const BadMaterial& file, std::ostream* out) { *out << file.name; }

class SceneMaterialErrors : public SceneMaterials, public ::testing::WithParamInterface<BadMaterial> {};

}  // namespace

TEST_P(SceneMaterialErrors, AreRefusedWithOneMessageNamingThePlace) {
    // The label "bad.json" is the prefix that the expected messages start with.
    Status status = load(GetParam().text, "bad.json");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), GetParam().message);
    // A refused scene must leave nothing half built, even when the fault sits deep in a child
    // object, after other parts of the file were read.
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_TRUE(scene().templates().empty());
}

// The row's name becomes the end of the test's name, so each has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scene, SceneMaterialErrors, ::testing::ValuesIn(kBadMaterials),
                         [](const auto& info) { return std::string(info.param.name); });
