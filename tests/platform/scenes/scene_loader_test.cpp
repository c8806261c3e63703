/*
 * Checks that scene text turns into live objects, field values and references, and that faulty
 * text is refused with an exact message. Test components describe their fields in type tables, a
 * registry offers them to the loader, and a fixture hands a JSON text to the engine through an
 * in-memory catalog and then looks objects up by path. One large scene serves the loading,
 * run-time copying and read-back tests, while a table of small broken scenes drives one
 * parameterised test. The last group goes through real files in a temporary folder, where an index
 * file gives the scenes their names and order.
 */
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/fields/field_codec.h"
#include "platform/input/key_code_codec.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/scene_file_catalog.h"
#include "platform/scenes/scene_loader.h"
#include "platform/scenes/scene_text_catalog.h"
#include "support/headless_world.h"

namespace {

// Scene text uses the enumerator names, which are bound to the values in the tables below, once
// for the record and once for the component.
enum class Mode { manual, assisted, arcade };

// A record rather than a component: it lives by value inside Probe, alone and in a list, and gets
// its own field table so the loader can go into it.
struct Profile {
    // The default is not zero, so a rate left out of the text (1) can be told from one that was
    // cleared (0).
    float rate = 1;
    Mode mode = Mode::manual;
    // A reference inside a record, so resolving paths has to reach into nested values and not just
    // the component's direct fields.
    Ref<GameObject> marker;
    static const RecordType& fieldTable();
};

// The table is a function-local static, built on the first call and shared by later ones. The name
// given to define is the one messages use, as in "Profile has no field 'rat'".
const RecordType& Profile::fieldTable() {
    static const RecordType t = RecordType::define<Profile>("Profile")
                                    .field("rate", &Profile::rate)
                                    .enumField("mode", &Profile::mode,
                                               {{"manual", Mode::manual}, {"assisted", Mode::assisted}, {"arcade", Mode::arcade}})
                                    .field("marker", &Profile::marker);
    return t;
}

// Has no fields of its own. It is there to be found: a Ref to it must resolve from an object's
// path to this component on that object.
class Marker : public Component {
public:
    DRONESIM_COMPONENT(Marker)
};

// The second template argument names the base type. The string is what a scene entry gives as its
// "type".
const ComponentType& Marker::type() {
    static const ComponentType t = ComponentType::define<Marker, Component>("Marker");
    return t;
}

// One field of every value kind, and what it saw when it woke.
class Probe : public Component {
public:
    // The macro declares the static type() that is defined after the class; a component needs both
    // halves.
    DRONESIM_COMPONENT(Probe)
    float speed = 1.5f;
    // Defaults such as 3 here and 1.5 for speed differ from zero, which lets the tests see that a
    // field missing from the text keeps its construction value.
    int count = 3;
    bool isArmed = false;
    std::string label = "default";
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color tint = Color::white();
    Quaternion turn = Quaternion::identity();
    CurveRef curve;
    Mode mode = Mode::manual;
    std::vector<Mode> modes;
    KeyCode key = KeyCode::None;
    std::vector<float> weights;
    std::array<int, 2> pair{};
    // Stays empty unless the scene gives a value, which the Drone object checks by leaving it out.
    std::optional<Vector3> centre;
    Profile profile;
    std::vector<Profile> profiles;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Marker> marker;
    std::vector<Ref<GameObject>> gates;
    // Filled with a template itself, not with a copy of it; the text writes this as an object with
    // a "template" key instead of a path.
    Ref<GameObject> spawn;

    // Registered with state() and not field(), so it can be read back as 7 but a scene that tries
    // to set it is refused.
    int laps() const { return 7; }

    // This and speedAtWake are absent from the field table, so scene text cannot set them and they
    // do not appear in the read-back. Only awake() writes them.
    GameObject* targetAtWake = nullptr;
    float speedAtWake = 0;
    // Copies what is visible at wake time. If waking came before values or references were filled
    // in, the copies would keep null or 1.5 although the fields looked right afterwards.
    void awake() override {
        targetAtWake = target.get();
        speedAtWake = speed;
    }
};

// Adding a member to Probe takes a line here as well, or scene files cannot name it. The read-back
// test walks this table, so its expected JSON has to grow with it.
const ComponentType& Probe::type() {
    // One name table serves both the single mode and the list of modes. The message expected for a
    // wrong mode lists the names in this order.
    static const EnumNames<Mode> modeNames = {{"manual", Mode::manual}, {"assisted", Mode::assisted}, {"arcade", Mode::arcade}};
    static const ComponentType t = ComponentType::define<Probe, Component>("Probe")
                                       .field("speed", &Probe::speed)
                                       .field("count", &Probe::count)
                                       .field("isArmed", &Probe::isArmed)
                                       .field("label", &Probe::label)
                                       .field("v2", &Probe::v2)
                                       .field("v3", &Probe::v3)
                                       .field("v4", &Probe::v4)
                                       .field("tint", &Probe::tint)
                                       .field("turn", &Probe::turn)
                                       .field("curve", &Probe::curve)
                                       .enumField("mode", &Probe::mode, modeNames)
                                       .enumField("modes", &Probe::modes, modeNames)
                                       .field("key", &Probe::key)
                                       .field("weights", &Probe::weights)
                                       .field("pair", &Probe::pair)
                                       .field("centre", &Probe::centre)
                                       .field("profile", &Probe::profile)
                                       .field("profiles", &Probe::profiles)
                                       .field("target", &Probe::target)
                                       .field("peer", &Probe::peer)
                                       .field("marker", &Probe::marker)
                                       .field("gates", &Probe::gates)
                                       .field("spawn", &Probe::spawn)
                                       .state("laps", &Probe::laps);
    return t;
}

// Returns a new registry by value, so each catalog can own one. A type not added here, such as
// 'Thruster' in the refused cases, is unknown to the loader.
ComponentRegistry testRegistry() {
    ComponentRegistry registry;
    registry.add<Probe>();
    registry.add<Marker>();
    return registry;
}

// Paths come in two forms: one starting with "." or ".." is relative to the object holding the
// component, others start at a root. From Track/Judge, "../Gate2" means Track/Gate2, and inside
// Gate "./Light" is its own child. Judge names Drone, which comes later in the text, so references
// cannot be resolved while objects are still being read. Infinity is written as a string because
// JSON has no number for it. Tests rely on the order here, for example on Judge being the third
// child of Track.
const char* const kRaceScene = R"({
  "templates": [
    {"name": "Gate",
     "components": [{"type": "Probe", "target": "./Light", "peer": ".", "spawn": {"template": "Spark"}}],
     "children": [{"name": "Light", "report": true, "position": [0, 2, 0], "components": [{"type": "Marker"}]}]},
    {"name": "Spark", "tag": "Effect", "components": [{"type": "Marker"}]}
  ],
  "objects": [
    {"name": "Track", "tag": "Finish", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
     "children": [
       {"template": "Gate", "name": "Gate1", "position": [0, 0, 10]},
       {"template": "Gate", "name": "Gate2", "position": [0, 0, 20], "report": true,
        "components": [{"type": "Probe", "speed": 9}]},
       {"name": "Judge", "components": [{"type": "Probe",
         "speed": 2.5, "count": -4, "isArmed": true, "label": "judge",
         "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
         "tint": "#FF000080", "turn": [0, 90, 0],
         "curve": [[0, 0], [1, 2, 0.5, "Infinity"]],
         "mode": "arcade", "modes": ["assisted", "manual"], "key": "joystick button 3",
         "weights": [0.25, 0.5], "pair": [7, 8], "centre": [0, 1, 0],
         "profile": {"rate": 3, "mode": "assisted", "marker": "../Gate1/Light"},
         "profiles": [{"rate": 4}, {"mode": "arcade"}],
         "target": "Drone", "peer": "Drone", "marker": "Track/Gate2/Light",
         "gates": ["Track/Gate1", "../Gate2"], "spawn": {"template": "Gate"}}]}
     ]},
    {"name": "Drone", "components": [{"type": "Probe", "enabled": false, "label": "drone"}],
     "children": [{"name": "Camera", "active": false}]}
  ]
})";

// Call load() first: it installs the catalog that reported() reads from, and the path lookups
// search the scene it built.
class SceneFiles : public HeadlessWorld {
protected:
    // Returns the loader's outcome unasserted, so the same helper serves scenes that must load and
    // scenes that must fail. The label stands in for a file name and starts each error message.
    Status load(const std::string& text, const std::string& label = "race.json") {
        auto catalog = std::make_unique<SceneTextCatalog>(text, label, testRegistry());
        // The raw pointer is taken before ownership moves to the engine. It stays usable while the
        // engine holds this catalog, and the next load() replaces both.
        m_catalog = catalog.get();
        engine().setSceneCatalog(std::move(catalog));
        // "test" is the one name the text catalog offers, at index 0.
        return engine().loadSceneNow("test");
    }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot be used in a
    // function that returns a pointer. The null is still handed back after the failure is
    // recorded, with the path in the message.
    GameObject* at(const std::string& path) {
        GameObject* o = scene().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    Probe* probeAt(const std::string& path) {
        GameObject* o = at(path);
        // A missing object was already reported by at(), so null is just passed on here.
        return o ? o->getComponent<Probe>() : nullptr;
    }
    // The objects marked "report" in the last loaded text, in the order the loader met them. Needs
    // a load() before it.
    const std::vector<Ref<GameObject>>& reported() const { return m_catalog->reported; }

private:
    SceneTextCatalog* m_catalog = nullptr;
};

// Keeps the child order, so one comparison checks names, count and sequence together.
std::vector<std::string> childNames(const GameObject& o) {
    std::vector<std::string> out;
    for (GameObject* c : o.children()) out.push_back(c->name());
    return out;
}

}  // namespace

TEST_F(SceneFiles, BuildObjectsWithTheirValuesAndReferencesBeforeAnythingWakes) {
    ASSERT_TRUE(load(kRaceScene)) << logged().entries().size();

    // ASSERT stops here on a wrong count, since the lookups below would have nothing to work on.
    ASSERT_EQ(scene().roots().size(), 2u);
    GameObject* track = at("Track");
    EXPECT_EQ(track->tag(), "Finish");
    EXPECT_EQ(track->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(track->transform().localScale(), (Vector3{2, 2, 2}));
    // Angles are compared with a tolerance because they are worked out from the stored rotation
    // and need not come back as exactly 90.
    EXPECT_TRUE(Vector3::approximately(track->transform().localEulerAngles(), {0, 90, 0}, 1e-3f));
    EXPECT_EQ(childNames(*track), (std::vector<std::string>{"Gate1", "Gate2", "Judge"}));
    // Gate1's position comes from its entry and is relative to Track, so Track's own offset and
    // scale of 2 do not show in it.
    EXPECT_EQ(at("Track/Gate1")->transform().localPosition(), (Vector3{0, 0, 10}));
    // Lookup by path has to find inactive objects too, or this line could not reach Camera.
    EXPECT_FALSE(at("Drone/Camera")->activeSelf());

    Probe* judge = probeAt("Track/Judge");
    ASSERT_NE(judge, nullptr);
    // Plain equality is fine for values like 2.5 and 0.25, which a float holds exactly.
    EXPECT_EQ(judge->speed, 2.5f);
    EXPECT_EQ(judge->count, -4);
    EXPECT_TRUE(judge->isArmed);
    EXPECT_EQ(judge->label, "judge");
    EXPECT_EQ(judge->v2, (Vector2{1, 2}));
    EXPECT_EQ(judge->v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(judge->v4, (Vector4{1, 2, 3, 4}));
    // Hex pairs are divided by 255: FF gives 1 and the alpha pair 80 is 128, so 128 / 255, about
    // 0.502.
    EXPECT_TRUE(Color::approximately(judge->tint, {1, 0, 0, 128 / 255.0f}, 1e-6f));
    EXPECT_TRUE(Quaternion::approximately(judge->turn, Quaternion::euler(0, 90, 0)));
    ASSERT_TRUE(judge->curve);
    // A key of two numbers, [0, 0], gets zero tangents and equals {0, 0, 0, 0}. The result is
    // compared with a curve built directly from the same keys, so the test does not depend on how
    // an infinite tangent is evaluated.
    EXPECT_FLOAT_EQ(judge->curve->evaluate(0.5f), ResponseCurve({{0, 0, 0, 0}, {1, 2, 0.5f, INFINITY}}).evaluate(0.5f));
    EXPECT_FLOAT_EQ(judge->curve->evaluate(1), 2);
    EXPECT_EQ(judge->mode, Mode::arcade);
    EXPECT_EQ(judge->modes, (std::vector<Mode>{Mode::assisted, Mode::manual}));
    EXPECT_EQ(judge->key, joystickButton(3));
    EXPECT_EQ(judge->weights, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(judge->pair, (std::array<int, 2>{7, 8}));
    EXPECT_EQ(judge->centre, (Vector3{0, 1, 0}));
    EXPECT_EQ(judge->profile.rate, 3);
    EXPECT_EQ(judge->profile.mode, Mode::assisted);
    // "../Gate1/Light" seen from Track/Judge: up to Track, then down. The starting point is the
    // object, however deep in the component's records the path stands.
    EXPECT_EQ(judge->profile.marker.get(), at("Track/Gate1/Light"));
    ASSERT_EQ(judge->profiles.size(), 2u);
    EXPECT_EQ(judge->profiles[0].rate, 4);                 // record fields left out keep their defaults
    EXPECT_EQ(judge->profiles[0].mode, Mode::manual);
    EXPECT_EQ(judge->profiles[1].rate, 1);
    EXPECT_EQ(judge->profiles[1].mode, Mode::arcade);

    EXPECT_EQ(judge->target.get(), at("Drone"));
    // The same text "Drone" gives the object for target and its Probe for peer; the declared type
    // of the Ref decides which.
    EXPECT_EQ(judge->peer.get(), probeAt("Drone"));
    EXPECT_EQ(judge->marker.get(), at("Track/Gate2/Light")->getComponent<Marker>());
    // Mixes a path from the root with a relative one, and the list keeps the order of the text.
    EXPECT_EQ(judge->gates, (std::vector<Ref<GameObject>>{at("Track/Gate1"), at("Track/Gate2")}));
    EXPECT_EQ(judge->spawn.get(), scene().templateNamed("Gate"));
    // Drone is built after Judge, so this holds only if references are resolved for the whole
    // scene before anything wakes.
    EXPECT_EQ(judge->targetAtWake, at("Drone"));
    EXPECT_EQ(judge->speedAtWake, 2.5f);

    Probe* drone = probeAt("Drone");
    EXPECT_FALSE(drone->enabled());
    EXPECT_EQ(drone->label, "drone");
    // Drone's entry sets only enabled and label, which makes it the check for untouched fields
    // here and in the next two lines.
    EXPECT_EQ(drone->speed, 1.5f);   // left out: the construction default
    EXPECT_FALSE(drone->curve);
    EXPECT_FALSE(drone->centre);

    // References inside a template point into each copy; an instance's entry
    // sets the copy's own component rather than adding one.
    for (const char* gate : {"Track/Gate1", "Track/Gate2"}) {
        // Adds the gate's path to failures inside the loop, which would otherwise not say which
        // copy was wrong.
        SCOPED_TRACE(gate);
        Probe* probe = probeAt(gate);
        // Gate2's entry lists a Probe of its own, so a loader that always added components would
        // give 2 here.
        EXPECT_EQ(at(gate)->getComponents<Probe>().size(), 1u);
        EXPECT_EQ(probe->target.get(), at(std::string(gate) + "/Light"));
        // "." is the object itself, so peer ends at the very component that holds it, and at a
        // different one in each copy.
        EXPECT_EQ(probe->peer.get(), probe);
        EXPECT_EQ(probe->spawn.get(), scene().templateNamed("Spark"));
        EXPECT_EQ(probe->targetAtWake, at(std::string(gate) + "/Light"));
    }
    // The override of speed to 9 belongs to Gate2's entry alone; its sibling keeps 1.5 from the
    // same template.
    EXPECT_EQ(probeAt("Track/Gate1")->speed, 1.5f);
    EXPECT_EQ(probeAt("Track/Gate2")->speed, 9);

    // The template's "report" on Light counts once per copy. Gate2 comes after its own Light
    // because the copy is made, and its marked parts noted, before the entry's own "report".
    EXPECT_EQ(reported(), (std::vector<Ref<GameObject>>{at("Track/Gate1/Light"), at("Track/Gate2/Light"), at("Track/Gate2")}));
}

// Copies of one object (a pack of drones) share one curve per set of keys,
// and with it the curve's kept inversion; keys that differ in one bit never do.
TEST_F(SceneFiles, EqualCurveKeysInOneFileGiveOneCurve) {
    // A and B hold the same keys in different notation: [0, 0] is filled up to [0, 0, 0, 0], and
    // the list may stand under "keys". C differs in a value. D differs only in the sign of zero,
    // which == would call equal, so keys have to be compared by their bits.
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "curve": [[0, 0], [1, 2, 0.5, 0.5]]}]},
      {"name": "B", "components": [{"type": "Probe", "curve": {"keys": [[0, 0, 0, 0], [1, 2, 0.5, 0.5]]}}]},
      {"name": "C", "components": [{"type": "Probe", "curve": [[0, 0], [1, 3, 0.5, 0.5]]}]},
      {"name": "D", "components": [{"type": "Probe", "curve": [[0, -0.0], [1, 2, 0.5, 0.5]]}]}
    ]})"));
    // A reference into A's component, good for as long as this scene stays loaded.
    const CurveRef& a = probeAt("A")->curve;
    ASSERT_TRUE(a);
    EXPECT_EQ(probeAt("B")->curve, a);
    EXPECT_NE(probeAt("C")->curve, a);
    EXPECT_NE(probeAt("D")->curve, a);
    EXPECT_EQ(a->evaluate(1), 2);
    EXPECT_EQ(probeAt("C")->curve->evaluate(1), 3);
}

// Same rule as in the loader, now for instantiate(): references are moved over to the copy's own
// parts before the copy wakes.
TEST_F(SceneFiles, TemplateCopiesMadeAtRunTimeReferToTheirOwnParts) {
    ASSERT_TRUE(load(kRaceScene));
    GameObject* gate = scene().templateNamed("Gate");
    GameObject* a = scene().instantiate(*gate);
    // This copy also gets a position, a rotation and a parent, so the checks below cover a root
    // and a nested copy alike.
    GameObject* b = scene().instantiate(*gate, {5, 0, 0}, Quaternion::identity(), at("Track"));

    for (GameObject* copy : {a, b}) {
        Probe* probe = copy->getComponent<Probe>();
        EXPECT_EQ(probe->target.get(), copy->findChild("Light"));
        // Taken during awake(). Were references moved over after waking, this would still show the
        // template's Light.
        EXPECT_EQ(probe->targetAtWake, copy->findChild("Light"));
        EXPECT_EQ(probe->peer.get(), probe);
        // spawn points to another template, outside the copied tree, so both copies go on sharing
        // it.
        EXPECT_EQ(probe->spawn.get(), scene().templateNamed("Spark"));
    }
    // The template itself is untouched by its copies.
    EXPECT_EQ(gate->getComponent<Probe>()->target.get(), gate->findChild("Light"));

    // Copying a scene tree: references inside it follow, references out of it stay.
    GameObject* track = scene().instantiate(*at("Track"));
    // Track has also gained copy b as a child by now, so parts of the new tree are found by name
    // and not by position.
    Probe* judge = track->findDescendant("Judge")->getComponent<Probe>();
    EXPECT_EQ(judge->gates, (std::vector<Ref<GameObject>>{track->findChild("Gate1"), track->findChild("Gate2")}));
    EXPECT_EQ(judge->marker.get(), track->findDescendant("Gate2/Light")->getComponent<Marker>());
    EXPECT_EQ(judge->profile.marker.get(), track->findDescendant("Gate1/Light"));
    // Drone lies outside the copied tree, so the copy refers to the original object and not to a
    // second one.
    EXPECT_EQ(judge->target.get(), at("Drone"));
    EXPECT_EQ(judge->peer.get(), probeAt("Drone"));
}

// Reads the fields through the type table and not the members, so each field's writer is tested
// against its reader.
TEST_F(SceneFiles, FieldsReadBackAsSceneData) {
    ASSERT_TRUE(load(kRaceScene));
    const Probe* judge = probeAt("Track/Judge");
    SceneJson readBack = SceneJson::object();
    // allFields() includes read-only state, which is why laps turns up in the result and has to be
    // removed before loading it again.
    for (const FieldInfo* f : Probe::type().allFields()) f->get(static_cast<const Component*>(judge), readBack[f->name]);

    // Reading back gives one normal form, whichever way the scene wrote the value: the hex colour
    // becomes four numbers, "joystick button 3" becomes "JoystickButton3", relative paths start
    // from a root, and records list the fields that were left at their defaults, with null for an
    // unset reference.
    const SceneJson expected = SceneJson::parse(R"({
      "speed": 2.5, "count": -4, "isArmed": true, "label": "judge",
      "v2": [1.0, 2.0], "v3": [1.0, 2.0, 3.0], "v4": [1.0, 2.0, 3.0, 4.0],
      "tint": [1.0, 0.0, 0.0, 0.5019608], "turn": [0.0, 90.0, 0.0],
      "curve": [[0.0, 0.0, 0.0, 0.0], [1.0, 2.0, 0.5, "Infinity"]],
      "mode": "arcade", "modes": ["assisted", "manual"], "key": "JoystickButton3",
      "weights": [0.25, 0.5], "pair": [7, 8], "centre": [0.0, 1.0, 0.0],
      "profile": {"rate": 3.0, "mode": "assisted", "marker": "Track/Gate1/Light"},
      "profiles": [{"rate": 4.0, "mode": "manual", "marker": null}, {"rate": 1.0, "mode": "arcade", "marker": null}],
      "target": "Drone", "peer": "Drone", "marker": "Track/Gate2/Light",
      "gates": ["Track/Gate1", "Track/Gate2"], "spawn": {"template": "Gate"},
      "laps": 7})");
    // Comparing the dumped text makes the kind of number count too: pair must give 7 and not 7.0.
    EXPECT_EQ(readBack.dump(), expected.dump());

    // What reads back loads back to the same values.
    SceneJson entry = readBack;
    // Read-only state in a scene is an error, so with laps left in the second load would fail.
    entry.erase("laps");
    // "type" is not a field and so is not read back, but an entry needs it to choose the
    // component.
    entry["type"] = "Probe";
    SceneJson again = SceneJson::parse(kRaceScene);
    // Index path to Judge's Probe in kRaceScene: Track is object 0, Judge its child 2. Reordering
    // that scene means changing these numbers.
    again["objects"][0]["children"][2]["components"][0] = entry;
    ASSERT_TRUE(load(again.dump()));
    SceneJson second = SceneJson::object();
    // Judge is looked up again because the earlier pointer belongs to the scene that the second
    // load replaced.
    for (const FieldInfo* f : Probe::type().allFields())
        f->get(static_cast<const Component*>(probeAt("Track/Judge")), second[f->name]);
    EXPECT_EQ(second.dump(), readBack.dump());
}

// ---------------------------------------------------------------- errors

namespace {

// One refused scene: the text to load and the whole message it must give, compared exactly.
struct BadFile {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits only.
    const char* name;
    std::string text;
    std::string message;
};

// A scene that loads, with one entry to replace per case.
std::string sceneWith(const std::string& judgeComponent, const std::string& extraObjects = "",
                      const std::string& templates = "[]") {
    // extraObjects is pasted straight after Drone, so it must begin with a comma; its first object
    // then has index 2, as in "object '[2]'". templates must be a complete JSON array.
    return R"({"templates": )" + templates + R"(, "objects": [
      {"name": "Track", "children": [{"name": "Judge", "components": [)" + judgeComponent + R"(]}]},
      {"name": "Drone", "components": [{"type": "Probe"}]})" + extraObjects + "]}";
}

// `levels` objects named "L", each the only child of the one before, with
// `innermost` as the last.
std::string nestedObjects(std::size_t levels, const std::string& innermost = R"({"name": "L"})") {
    std::string text;
    // Starts at 1 because innermost is itself a level: 3 levels are two wrappers and the innermost
    // object. The closing loop has to run equally often.
    for (std::size_t i = 1; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += innermost;
    for (std::size_t i = 1; i < levels; ++i) text += "]}";
    return text;
}

// The path of the object at that depth in nestedObjects(); 3 gives "L/L/L".
std::string pathOfLs(std::size_t levels) {
    std::string path;
    for (std::size_t i = 0; i < levels; ++i) path += i ? "/L" : "L";
    return path;
}

// "Tall": a template ten levels deep.
const std::string kTallTemplate = R"([{"name": "Tall", "children": [)" + nestedObjects(9) + "]}]";

// Templates T0..T<count - 1>, each holding a copy of the next.
std::string templateChain(std::size_t count) {
    std::string text = R"({"templates": [)";
    // Stops one short, since the last template has no next one to copy and is added after the
    // loop.
    for (std::size_t i = 0; i + 1 < count; ++i)
        text += R"({"name": "T)" + std::to_string(i) + R"(", "children": [{"template": "T)" + std::to_string(i + 1) +
                R"("}]}, )";
    // The scene copies only T0, at level 1, which puts T63 at level 64 and makes T64 the first
    // copy too deep.
    return text + R"({"name": "T)" + std::to_string(count - 1) + R"("}], "objects": [{"template": "T0"}]})";
}

// Templates D0..D<count - 1>, each holding two copies of the one before: the
// last one's copy would be 2^count objects.
std::string doublingTemplates(std::size_t count) {
    std::string text = R"({"templates": [{"name": "D0"})";
    // Dk holds itself and two copies of the one before: 1, 3, 7, and in general 2^(k+1) - 1
    // objects.
    for (std::size_t i = 1; i < count; ++i) {
        std::string before = R"({"template": "D)" + std::to_string(i - 1) + R"("})";
        text += R"(, {"name": "D)" + std::to_string(i) + R"(", "children": [)" + before + ", " + before + "]}";
    }
    // Objects built for templates count towards the limit of 100000. D0 to D14 take 65519
    // together; D15 adds its root and a first D14 of 32767, making 98287, and the second D14 would
    // pass the limit. Hence the message names 'D15/[1]'.
    return text + R"(], "objects": [{"template": "D)" + std::to_string(count - 1) + R"("}]})";
}

// Objects without a name read so far appear by index, such as '[0]'. In the Tall case 55 objects
// lie above the copy, whose root would be at level 56 and its tenth level at 65, one over the
// limit. Floats end near 3.4e38, so 4e38 is refused for its field, while 1e400 is too large even
// for a double and fails in the JSON parser, which knows no object to name. kTallTemplate must
// stay above this table, as these globals are initialised from top to bottom.
const BadFile kBadFiles[] = {
    {"ObjectsNestedBeyondTheDepthLimit", R"({"objects": [)" + nestedObjects(6000) + "]}",
     "bad.json: object '" + pathOfLs(64) + "/[0]': lies more than 64 levels deep (the most a scene file may nest "
     "objects)"},
    {"TemplateCopyReachingBeyondTheDepthLimit",
     R"({"templates": )" + kTallTemplate + R"(, "objects": [)" + nestedObjects(56, R"({"template": "Tall"})") + "]}",
     "bad.json: object '" + pathOfLs(55) + "/[0]', key 'template': a copy of template 'Tall' here would lie more "
     "than 64 levels deep (the most a scene file may nest objects)"},
    {"ChainOfTemplatesEachHoldingTheNext", templateChain(6000),
     "bad.json: object 'T63/[0]', key 'template': a copy of template 'T64' here would lie more than 64 levels deep "
     "(the most a scene file may nest objects)"},
    {"TemplateCopiedBeyondTheObjectLimit", doublingTemplates(30),
     "bad.json: object 'D15/[1]', key 'template': copying template 'D14' would make the file build more than 100000 "
     "objects (the most one scene file may build)"},
    {"PositionBeyondTheFloatRange", sceneWith(R"({"type": "Probe"})", R"(, {"name": "Cam", "position": [0, 1e39, 0]})"),
     "bad.json: object 'Cam', key 'position[1]': is out of range for float: a number (1e+39)"},
    {"FloatFieldBeyondTheFloatRange", sceneWith(R"({"type": "Probe", "speed": -1e39})"),
     "bad.json: object 'Track/Judge', field 'Probe.speed': is out of range for float: a number (-1e+39)"},
    {"CurveKeyBeyondTheFloatRange", sceneWith(R"({"type": "Probe", "curve": [[0, 0], [1, 4e38]]})"),
     "bad.json: object 'Track/Judge', field 'Probe.curve[1][1]': is out of range for float: a number (4e+38)"},
    {"CurveTangentBeyondTheFloatRange", sceneWith(R"({"type": "Probe", "curve": [[0, 0, 0, 1e300]]})"),
     "bad.json: object 'Track/Judge', field 'Probe.curve[0][3]': is out of range for float: a number (1e+300)"},

    {"SyntaxErrorGivesLineAndColumn", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "bad.json:2:16: not valid JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"TruncatedFile", "{\"objects\": [\n", "bad.json:2:1: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"NumberTooLargeForADouble", sceneWith(R"({"type": "Probe", "speed": 1e400})"),
     "bad.json: JSON number out of range: number overflow parsing '1e400'"},
    {"WrongType", sceneWith(R"({"type": "Probe", "speed": "fast"})"),
     R"(bad.json: object 'Track/Judge', field 'Probe.speed': needs a number, got a string ("fast"))"},
    {"WrongTypeDeepInAList", sceneWith(R"({"type": "Probe", "profiles": [{}, {"rate": true}]})"),
     "bad.json: object 'Track/Judge', field 'Probe.profiles[1].rate': needs a number, got a bool (true)"},
    {"WholeNumberForInt", sceneWith(R"({"type": "Probe", "count": 2.5})"),
     "bad.json: object 'Track/Judge', field 'Probe.count': needs a whole number, got a number (2.5)"},
    {"UnknownComponentType", sceneWith(R"({"type": "Thruster"})"),
     "bad.json: object 'Track/Judge', component 'Thruster': unknown component type"},
    {"UnknownField", sceneWith(R"({"type": "Probe", "sped": 2})"),
     "bad.json: object 'Track/Judge', field 'Probe.sped': unknown field of Probe"},
    {"UnknownRecordField", sceneWith(R"({"type": "Probe", "profile": {"rat": 2}})"),
     "bad.json: object 'Track/Judge', field 'Probe.profile': Profile has no field 'rat'"},
    {"ReadOnlyState", sceneWith(R"({"type": "Probe", "laps": 2})"),
     "bad.json: object 'Track/Judge', field 'Probe.laps': is read-only state, not set by scene files"},
    {"MissingReference", sceneWith(R"({"type": "Probe", "gates": ["Drone", "Track/Gate9"]})"),
     "bad.json: object 'Track/Judge', field 'Probe.gates[1]': no object at 'Track/Gate9'"},
    {"MissingRelativeReference", sceneWith(R"({"type": "Probe", "target": "../../Drone"})"),
     "bad.json: object 'Track/Judge', field 'Probe.target': no object at '../../Drone' from 'Track/Judge'"},
    {"ReferenceWithoutTheComponent", sceneWith(R"({"type": "Probe", "peer": "Track"})"),
     "bad.json: object 'Track/Judge', field 'Probe.peer': 'Track' has no Probe"},
    {"TemplateReferringToASceneObject",
     sceneWith(R"({"type": "Probe"})", "", R"([{"name": "Gate", "components": [{"type": "Probe", "target": "Drone"}]}])"),
     "bad.json: object 'Gate' of template 'Gate', field 'Probe.target': a template refers only to its own objects "
     "(a relative path, or one starting with 'Gate/') and to other templates ({\"template\": \"Name\"}), not to 'Drone'"},
    {"UnknownTemplate", sceneWith(R"({"type": "Probe"})", R"(, {"template": "Gat"})"),
     "bad.json: object '[2]', key 'template': no template 'Gat' in this file"},
    {"TemplateInsideItself",
     sceneWith(R"({"type": "Probe"})", "", R"([{"name": "Gate", "children": [{"template": "Gate"}]}])"),
     "bad.json: object 'Gate/[0]', key 'template': template 'Gate' would contain a copy of itself"},
    {"UnknownObjectKey", sceneWith(R"({"type": "Probe"})", R"(, {"name": "Cam", "positon": [0, 0, 0]})"),
     "bad.json: object 'Cam', key 'positon': unknown key (an object has name, tag, active, position, euler, scale, "
     "report, components, children)"},
    {"BadVector", sceneWith(R"({"type": "Probe"})", R"(, {"name": "Cam", "position": [0, "up", 0]})"),
     "bad.json: object 'Cam', key 'position[1]': needs a number, got a string (\"up\")"},
    {"BadEnumName", sceneWith(R"({"type": "Probe", "mode": "turbo"})"),
     "bad.json: object 'Track/Judge', field 'Probe.mode': needs one of \"manual\", \"assisted\", \"arcade\", got a "
     "string (\"turbo\")"},
    {"BadKeyName", sceneWith(R"({"type": "Probe", "key": "joystick button"})"),
     "bad.json: object 'Track/Judge', field 'Probe.key': needs a key name, got a string (\"joystick button\"), which "
     "names no key"},
    {"BadColour", sceneWith(R"({"type": "Probe", "tint": "#FF00"})"),
     "bad.json: object 'Track/Judge', field 'Probe.tint': needs [r, g, b], [r, g, b, a] or \"#RRGGBB\" / "
     "\"#RRGGBBAA\", got a string (\"#FF00\")"},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BadFile. It
// prints the name in place of the raw struct.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// Joins the loading helpers of SceneFiles with a BadFile parameter for each run.
class SceneFileErrors : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

}  // namespace

// Runs once per table entry; a new kind of error needs only a new entry there.
TEST_P(SceneFileErrors, AreRefusedWithOneMessageNamingThePlace) {
    Status status = load(GetParam().text, "bad.json");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), GetParam().message);
    // Nothing of a refused file stays, and nothing of it woke.
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_TRUE(scene().templates().empty());
    // Gives anything left behind a frame in which to wake or log before the log is checked. The
    // error itself travels in the Status and is not logged.
    stepFrames(1);
    EXPECT_TRUE(logged().entries().empty());
}

// Without this function the runs would be numbered; with it a failure shows the case's name.
INSTANTIATE_TEST_SUITE_P(Scene, SceneFileErrors, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused Tall case: with one level less above it, the same copy fits
// exactly.
TEST_F(SceneFiles, ObjectsAndTemplateCopiesUpToTheDepthLimitLoad) {
    // The copy's root at level 55 and its deepest object at level 64.
    ASSERT_TRUE(load(R"({"templates": )" + kTallTemplate + R"(, "objects": [)" + nestedObjects(64) +
                     R"(, {"name": "R", "children": [)" + nestedObjects(54, R"({"template": "Tall", "name": "Copy"})") +
                     "]}]}"));
    EXPECT_NE(scene().findByPath(pathOfLs(64)), nullptr);
    // R is level 1, the 53 objects below it reach level 54, Copy is 55, and its nine nested
    // objects end at 64.
    EXPECT_NE(scene().findByPath("R/" + pathOfLs(53) + "/Copy/" + pathOfLs(9)), nullptr);
}

// ------------------------------------------------------------ scene list

class SceneList : public HeadlessWorld {
protected:
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the engine reads it. An existing file of that name is replaced, which the reload test
    // uses.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(m_folder.path() / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::vector<std::string> rootNames() {
        std::vector<std::string> out;
        for (const auto& r : scene().roots()) out.push_back(r->name());
        return out;
    }
    TempFolder m_folder;
};

TEST_F(SceneList, LoadsByNameAndByIndexAndReloadsFromTheFile) {
    // The position in this list is the scene's index: "first" is 0 and "second" is 1.
    write("index.json", R"({"scenes": ["first", "second"]})");
    write("first.json", R"({"objects": [{"name": "A"}]})");
    write("second.json", R"({"objects": [{"name": "B"}]})");
    auto catalog = SceneFileCatalog::open(m_folder.path(), testRegistry());
    // open() fails as a value carrying an error and not by throwing, so it must be checked before
    // value() is used.
    ASSERT_TRUE(catalog) << catalog.error();
    engine().setSceneCatalog(std::move(catalog).value());

    ASSERT_TRUE(engine().loadSceneNow("first"));
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"A"}));

    // Unlike loadSceneNow(), this only asks for the load; the next frame carries it out, hence the
    // step before looking.
    engine().loadScene(1);
    stepFrames(1);
    EXPECT_EQ(scene().name(), "second");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"B"}));

    // Changes the file after it was loaded once. Finding C after the reload shows that the text is
    // read again and not kept from the first time.
    write("second.json", R"({"objects": [{"name": "C"}]})");
    engine().reloadScene();
    stepFrames(1);
    EXPECT_EQ(scene().name(), "second");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"C"}));

    Status missing = engine().loadSceneNow("third");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No scene 'third' in the scene list " + (m_folder.path() / "index.json").string());
}

// Only the index is written: the wrong entry is found when the list is opened, before a scene is
// asked for. scenes[1] counts from zero, so it is the number 2.
TEST_F(SceneList, ABadListIsRefusedNamingItsFile) {
    write("index.json", R"({"scenes": ["first", 2]})");
    auto catalog = SceneFileCatalog::open(m_folder.path(), testRegistry());
    ASSERT_FALSE(catalog);
    EXPECT_EQ(catalog.error(), (m_folder.path() / "index.json").string() + ": scenes[1]: needs a scene name, got a number (2)");
}
