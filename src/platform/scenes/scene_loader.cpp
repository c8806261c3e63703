/*
 * Turns a parsed scene document into live objects in one pass per stage: materials first, then an
 * empty root for each template, then the templates' contents, then the scene's objects. A template
 * is filled either in its turn or earlier, when an entry first copies it. While objects are
 * filled, references are only queued in the current BuildScope; resolve binds them once that
 * scope's whole tree stands. A failing step records its message through fail and returns false,
 * which its callers pass straight up to loadSceneText. Depth and object counts are checked before
 * the objects concerned are created.
 */
#include "platform/scenes/scene_loader.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <unordered_map>

#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/render/material.h"
#include "platform/render/material_codec.h"
#include "platform/render/material_table.h"
#include "platform/scenes/component_registry.h"
#include "platform/scenes/json_text.h"

namespace {

// Ends the message about an unknown key in fill, which closes the bracket or adds "template" for a
// copy. It has to be kept in step with the branches there, since nothing ties the two together.
const char* const kObjectKeys = "name, tag, active, position, euler, scale, report, components, children";

// One reference read from the file but not yet bound. The label and field name are copies, because
// the context they come from moves on to other fields before resolve reports a problem with them.
struct PendingReference {
    ReferenceRequest request;
    GameObject* owner = nullptr;
    std::string objectLabel;
    std::string field;  // "Type.field"
};

// The curves one load has made, by their keys' bits as written: the objects
// of a file that give equal keys (copies of one drone) get one curve.
class CurvePool {
public:
    // An empty key list is pooled too, so all such lists of one load share one curve.
    CurveRef curveOf(std::vector<CurveKey> keys) {
        // Bits, not values: NaN tangents and signed zeros must match as they are.
        std::string bits(reinterpret_cast<const char*>(keys.data()), keys.size() * sizeof(CurveKey));
        // The bits were copied before the keys are moved from on the next line. A lookup that
        // finds nothing inserts a null CurveRef, so null here means that these keys are new.
        CurveRef& curve = m_curves[std::move(bits)];
        if (!curve) curve = std::make_shared<const ResponseCurve>(std::move(keys));
        return curve;
    }

private:
    std::unordered_map<std::string, CurveRef> m_curves;
};

// Hands a field's references to the fix-up pass of the tree being built and
// gives it the file's materials, which are all made before any object.
class LoaderContext : public FieldContext {
public:
    // The pointers are borrowed from the Loader and its current scope. fill sets only `pending`
    // and `owner`, as transform values need no materials or curves; applyComponent sets them all.
    std::vector<PendingReference>* pending = nullptr;
    const MaterialTable* table = nullptr;
    CurvePool* curves = nullptr;
    GameObject* owner = nullptr;
    std::string objectLabel;
    std::string field;

    // Accepts the request without looking for the target, which may come later in the file. The
    // location is stored now because the context is reset before the next field. Returning true
    // means only that the request was queued; a missing target is reported by resolve.
    bool requestReference(ReferenceRequest request) override {
        request.location = location();
        pending->push_back({std::move(request), owner, objectLabel, field});
        return true;
    }
    // Null unless a table was set, which only applyComponent does.
    const MaterialTable* materials() const override { return table; }
    CurveRef curveOf(std::vector<CurveKey> keys) override {
        // Without a pool the base class's own way of making a curve is used.
        return curves ? curves->curveOf(std::move(keys)) : FieldContext::curveOf(std::move(keys));
    }
};

struct TemplateEntry {
    std::string name;
    // Points into the parsed document, which must therefore outlive the load; loadSceneText holds
    // it until the Loader is done.
    const SceneJson* json = nullptr;
    GameObject* root = nullptr;
    // Building lets buildInstance notice a template that is reached again from inside itself: if A
    // holds a copy of B and B a copy of A, filling B finds A still Building and the load fails
    // instead of recursing without end.
    enum class State { Pending, Building, Built } state = State::Pending;
    // Child-index paths from the root to the objects marked "report".
    std::vector<std::vector<std::size_t>> reported;
    // The built tree's levels (1 for a root alone) and objects, which every copy adds.
    std::size_t levels = 0;
    std::size_t objects = 0;
};

// A tree whose references are fixed up together: the scene, or one template
// (whose references must be in place before anything copies it).
struct BuildScope {
    // Null for the scene's own scope. This decides how labels are worded, which paths findTarget
    // accepts and where markReported records an object.
    TemplateEntry* templ = nullptr;
    std::vector<PendingReference> pending;
};

// Levels from a root down to `object`; 0 for none.
std::size_t levelOf(const GameObject* object) {
    // Counts the object itself, so a root gives 1 and its child 2. For a parent pointer the result
    // is thus the number of levels above a new child, with null giving 0 for a new root.
    std::size_t levels = 0;
    for (; object; object = object->parent()) ++levels;
    return levels;
}

// Walked without recursion, though the limits keep trees shallow: this runs
// on trees that are still being checked.
void measureTree(GameObject& root, std::size_t& levels, std::size_t& objects) {
    levels = 0;
    objects = 0;
    std::vector<std::pair<GameObject*, std::size_t>> open{{&root, 1}};
    while (!open.empty()) {
        // Copied out by value, since pop_back destroys the element. A root with two children, one
        // of which has a child of its own, ends with 3 levels and 4 objects.
        auto [object, level] = open.back();
        open.pop_back();
        ++objects;
        levels = std::max(levels, level);
        for (GameObject* child : object->children()) open.emplace_back(child, level + 1);
    }
}

// The limits as text for messages, which several checks share.
const std::string kDepthLimit = std::to_string(kMaxSceneObjectDepth);
const std::string kObjectLimit = std::to_string(kMaxSceneObjects);

// Only a whole first step of "." or ".." makes a path relative: "../Frame" is relative, while
// "..Frame" and "Track/../Frame" are looked up as paths from a root.
bool isRelativePath(const std::string& path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// Good for one load: the materials, templates, object count and error all build up over it and are
// not reset.
class Loader {
public:
    Loader(std::string file, Scene& scene, const ComponentRegistry& registry)
        : m_file(std::move(file)), m_scene(scene), m_registry(registry) {}

    bool load(const SceneJson& document);
    const std::string& error() const { return m_error; }
    LoadedScene result;

private:
    bool fail(const std::string& objectLabel, const std::string& where, const std::string& what);
    std::string labelOf(const GameObject& object) const;
    static std::string labelAt(const GameObject* parent, std::size_t index);

    bool loadMaterials(const SceneJson& table);
    bool checkName(const SceneJson& name, const GameObject* parent, std::size_t index);
    bool buildTemplate(TemplateEntry& entry);
    bool buildEntry(const SceneJson& entry, GameObject* parent, std::size_t index);
    bool buildInstance(const SceneJson& entry, GameObject* parent, std::size_t index);
    bool fill(const SceneJson& entry, GameObject& object, bool isInstance);
    bool applyComponent(const SceneJson& entry, GameObject& object, bool isInstance, std::size_t index);
    bool resolve(BuildScope& scope);
    GameObject* findTarget(const BuildScope& scope, const PendingReference& p, std::string& problem) const;
    void markReported(GameObject& object);
    TemplateEntry* findTemplate(const std::string& name);

    std::string m_file;
    Scene& m_scene;
    const ComponentRegistry& m_registry;
    // Filled before the first object is made and only read afterwards, as each component's context
    // points to it.
    MaterialTable m_materials;
    CurvePool m_curves;
    // Entries are handed around by pointer and reference (findTemplate, BuildScope, the loop in
    // load), and growth of the vector would leave those dangling. load therefore adds all entries
    // before it fills the first.
    std::vector<TemplateEntry> m_templates;  // file order; never grows while building
    // The scope now being filled. It points to a local of load or buildTemplate; fill,
    // applyComponent and markReported need it set, while labelOf also copes with null.
    BuildScope* m_scope = nullptr;
    std::size_t m_objectCount = 0;       // every object built, against kMaxSceneObjects
    // Levels above the root of the tree being built: a template built for its
    // first copy is built where that copy goes, so its objects are held to the
    // depth limit there, before the recursion into them runs deep.
    std::size_t m_levelsAbove = 0;
    std::string m_error;
};

// Keeps the first message and returns false, so that callers can write `return fail(...)`. Empty
// parts are left out: label "object 'Track/Gate1'" with where "key 'tag'" gives "FILE: object
// 'Track/Gate1', key 'tag': WHAT", and without the where part "FILE: object 'Track/Gate1': WHAT".
bool Loader::fail(const std::string& objectLabel, const std::string& where, const std::string& what) {
    if (m_error.empty()) {
        m_error = m_file + ": ";
        if (!objectLabel.empty()) m_error += objectLabel + (where.empty() ? ": " : ", ");
        if (!where.empty()) m_error += where + ": ";
        m_error += what;
    }
    return false;
}

// For an object that exists already; labelAt serves entries that fail before they have one. The
// template is named because a path inside it could be mistaken for one in the scene.
std::string Loader::labelOf(const GameObject& object) const {
    std::string label = "object '" + object.path() + "'";
    if (m_scope && m_scope->templ) label += " of template '" + m_scope->templ->name + "'";
    return label;
}

// Names an entry by its place, as it may have no usable name: index 2 under "Track" gives "object
// 'Track/[2]'", and without a parent "object '[2]'".
std::string Loader::labelAt(const GameObject* parent, std::size_t index) {
    return "object '" + (parent ? parent->path() + "/" : std::string()) + "[" + std::to_string(index) + "]'";
}

TemplateEntry* Loader::findTemplate(const std::string& name) {
    for (auto& t : m_templates)
        if (t.name == name) return &t;
    return nullptr;
}

bool Loader::load(const SceneJson& document) {
    if (!document.is_object())
        return fail("", "", "needs an object with \"materials\", \"templates\" and \"objects\", got " +
                                describeJson(document));
    // Unknown keys are refused before anything is built, so a misspelt "object" is reported
    // instead of giving an empty scene.
    for (const auto& [key, value] : document.items())
        if (key != "materials" && key != "templates" && key != "objects")
            return fail("", "", "unknown key '" + key + "' (a scene file has \"materials\", \"templates\" and \"objects\")");
    // Before any template: a template's renderers share the scene's materials too.
    if (document.contains("materials") && !loadMaterials(document["materials"])) return false;

    if (document.contains("templates")) {
        const SceneJson& list = document["templates"];
        if (!list.is_array()) return fail("", "", "\"templates\" needs a list, got " + describeJson(list));
        // Every root exists before any is filled, so templates may name each other in any order.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const SceneJson& t = list[i];
            std::string label = "template [" + std::to_string(i) + "]";
            if (!t.is_object()) return fail(label, "", "needs an object, got " + describeJson(t));
            if (t.contains("template")) return fail(label, "key 'template'", "a template cannot be a copy of another template");
            if (!t.contains("name") || !t["name"].is_string() || t["name"].get<std::string>().empty())
                return fail(label, "key 'name'", "needs a non-empty name");
            std::string name = t["name"].get<std::string>();
            if (name.find('/') != std::string::npos) return fail(label, "key 'name'", "a name cannot contain '/'");
            // Copies and references find a template by name alone, so a second one of the same
            // name could not be reached.
            if (findTemplate(name)) return fail("template '" + name + "'", "", "is defined twice");
            // Roots are counted here and their descendants as buildEntry or buildInstance adds
            // them. Counting comes before the test, so object 100000 is still accepted and the
            // next one is refused.
            if (++m_objectCount > kMaxSceneObjects)
                return fail(label, "", "the file builds more than " + kObjectLimit + " objects (the most one scene file may build)");
            m_templates.push_back({name, &t, m_scene.createTemplate(name), TemplateEntry::State::Pending, {}});
        }
        // Templates that an earlier one copies are already built when their turn comes, and
        // buildTemplate returns at once for them. Those that no entry copies are built here too,
        // so their mistakes are also reported.
        for (auto& t : m_templates)
            if (!buildTemplate(t)) return false;
    }

    BuildScope sceneScope;
    m_scope = &sceneScope;
    if (document.contains("objects")) {
        const SceneJson& list = document["objects"];
        if (!list.is_array()) return fail("", "", "\"objects\" needs a list, got " + describeJson(list));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!buildEntry(list[i], nullptr, i)) return false;
    }
    // Runs after the last entry, so an object may refer to one further down the file.
    bool isResolved = resolve(sceneScope);
    m_scope = nullptr;
    return isResolved;
}

// Decodes each named material and adds it to m_materials only once it has decoded without a
// failure. The one context serves all entries and is reset before each.
bool Loader::loadMaterials(const SceneJson& table) {
    if (!table.is_object())
        return fail("", "", "\"materials\" needs an object of named materials, got " + describeJson(table));
    LoaderContext context;
    for (const auto& [name, entry] : table.items()) {
        const std::string label = "material '" + name + "'";
        if (name.empty()) return fail(label, "", "needs a non-empty name");
        auto material = std::make_shared<Material>(ShaderKind::Standard, name);
        context.reset();
        if (!decodeMaterial(entry, *material, context)) {
            // The location starts with the property's "." step ("._Color[1]").
            std::string where = context.failureLocation();
            if (where.starts_with(".")) where.erase(0, 1);
            return fail(label, where.empty() ? "" : "key '" + where + "'", context.failure());
        }
        m_materials.add(std::move(material));
    }
    return true;
}

// Fills a template's root and binds its references, at most once per load. Calls nest when a
// template holds a copy of one not yet built: each call puts its own scope in m_scope and restores
// the outer one, so the inner references are bound before the copy is made and do not mix with the
// outer queue.
bool Loader::buildTemplate(TemplateEntry& entry) {
    if (entry.state == TemplateEntry::State::Built) return true;
    entry.state = TemplateEntry::State::Building;
    BuildScope scope{&entry, {}};
    BuildScope* outer = m_scope;
    m_scope = &scope;
    bool isBuilt = fill(*entry.json, *entry.root, false) && resolve(scope);
    m_scope = outer;
    // Set after a failure as well; this does no harm to later copies because both callers end the
    // load when false is returned.
    entry.state = TemplateEntry::State::Built;
    // Measured after filling, so the copies of other templates inside this one are included in the
    // numbers that buildInstance checks.
    measureTree(*entry.root, entry.levels, entry.objects);
    return isBuilt;
}

bool Loader::checkName(const SceneJson& name, const GameObject* parent, std::size_t index) {
    if (!name.is_string() || name.get<std::string>().empty())
        return fail(labelAt(parent, index), "key 'name'", "needs a non-empty string, got " + describeJson(name));
    // Paths join names with '/', so such a name could never be referred to.
    if (name.get<std::string>().find('/') != std::string::npos)
        return fail(labelAt(parent, index), "key 'name'", "a name cannot contain '/'");
    return true;
}

// Creates one object and fills it, which recurses into its children; an entry with a "template"
// key goes to buildInstance instead. `index` serves only the messages about an entry that has no
// object yet.
bool Loader::buildEntry(const SceneJson& entry, GameObject* parent, std::size_t index) {
    if (!entry.is_object()) return fail(labelAt(parent, index), "", "needs an object, got " + describeJson(entry));
    if (entry.contains("template")) return buildInstance(entry, parent, index);
    if (!entry.contains("name")) return fail(labelAt(parent, index), "", "needs a \"name\"");
    if (!checkName(entry["name"], parent, index)) return false;
    // Checked before building, so that the recursion into children stays shallow.
    if (m_levelsAbove + levelOf(parent) + 1 > kMaxSceneObjectDepth)
        return fail(labelAt(parent, index), "",
                    "lies more than " + kDepthLimit + " levels deep (the most a scene file may nest objects)");
    if (++m_objectCount > kMaxSceneObjects)
        return fail(labelAt(parent, index), "",
                    "the file builds more than " + kObjectLimit + " objects (the most one scene file may build)");
    GameObject* object = m_scene.createObject(entry["name"].get<std::string>(), parent);
    return fill(entry, *object, false);
}

// Places a copy of a template under `parent`, building the template first if this is its first
// use. All checks on name, depth and count come before instantiate; then the copy is renamed, its
// marked objects are recorded, and fill applies the entry's own values over the template's.
bool Loader::buildInstance(const SceneJson& entry, GameObject* parent, std::size_t index) {
    const SceneJson& templateName = entry["template"];
    if (!templateName.is_string())
        return fail(labelAt(parent, index), "key 'template'", "needs a template name, got " + describeJson(templateName));
    TemplateEntry* templ = findTemplate(templateName.get<std::string>());
    if (!templ)
        return fail(labelAt(parent, index), "key 'template'",
                    "no template '" + templateName.get<std::string>() + "' in this file");
    if (templ->state == TemplateEntry::State::Building)
        return fail(labelAt(parent, index), "key 'template'", "template '" + templ->name + "' would contain a copy of itself");
    if (entry.contains("name") && !checkName(entry["name"], parent, index)) return false;
    // Also before a first copy's build, which would otherwise recurse through a
    // chain of templates each holding the next.
    if (m_levelsAbove + levelOf(parent) + 1 > kMaxSceneObjectDepth)
        return fail(labelAt(parent, index), "key 'template'",
                    "a copy of template '" + templ->name + "' here would lie more than " + kDepthLimit +
                        " levels deep (the most a scene file may nest objects)");
    const std::size_t levelsAbove = m_levelsAbove;
    // Inside the template, levels are counted from its own root, so the levels above the copy are
    // added for the time of the build. If the parent is on level 2 of the scene, the template's
    // root is checked as level 3 and its children as level 4.
    m_levelsAbove += levelOf(parent);
    const bool isBuilt = buildTemplate(*templ);
    m_levelsAbove = levelsAbove;
    if (!isBuilt) return false;
    // Needed besides the checks made during the build, because a template built earlier for a
    // shallower place is not walked again. A parent on level 60 takes a template of 4 levels (64)
    // but not one of 5 (65).
    if (m_levelsAbove + levelOf(parent) + templ->levels > kMaxSceneObjectDepth)
        return fail(labelAt(parent, index), "key 'template'",
                    "a copy of template '" + templ->name + "' here would lie more than " + kDepthLimit +
                        " levels deep (the most a scene file may nest objects)");
    // Compared before copying, since nested copies multiply: ten copies of a template that holds
    // ten copies of another already bring a hundred of the inner one. The sum refuses such a file
    // without first making the objects.
    if (m_objectCount + templ->objects > kMaxSceneObjects)
        return fail(labelAt(parent, index), "key 'template'",
                    "copying template '" + templ->name + "' would make the file build more than " + kObjectLimit +
                        " objects (the most one scene file may build)");
    m_objectCount += templ->objects;

    GameObject* copy = m_scene.instantiate(*templ->root, parent);
    // Renamed before fill, which skips "name", so that messages about the rest of the entry show
    // the copy's own path.
    if (entry.contains("name")) copy->setName(entry["name"].get<std::string>());
    // Each path leads from the copy's root to the counterpart of a marked object: {2, 0} means the
    // first child of the third child, and an empty path the copy itself. If this copy lies in
    // another template, markReported records it there in turn, so marks carry through nested
    // templates.
    for (const auto& indices : templ->reported) {
        GameObject* marked = copy;
        for (std::size_t i : indices) marked = marked->child(i);
        markReported(*marked);
    }
    return fill(entry, *copy, true);
}

// Applies the keys of an entry to an object that exists already. Keys that are absent leave the
// object as it is, which is how a copy keeps the template's values. `isInstance` also allows the
// "template" key and lets component entries change existing components.
bool Loader::fill(const SceneJson& entry, GameObject& object, bool isInstance) {
    LoaderContext context;
    context.pending = &m_scope->pending;
    context.owner = &object;
    for (const auto& [key, value] : entry.items()) {
        // The name was given by the caller when the object was created or copied.
        if (key == "name" || (isInstance && key == "template")) continue;
        context.reset();
        const std::string where = "key '" + key + "'";
        if (key == "tag") {
            if (!value.is_string()) return fail(labelOf(object), where, "needs a string, got " + describeJson(value));
            object.setTag(value.get<std::string>());
        } else if (key == "active") {
            if (!value.is_boolean()) return fail(labelOf(object), where, "needs true or false, got " + describeJson(value));
            object.setActive(value.get<bool>());
        } else if (key == "report") {
            if (!value.is_boolean()) return fail(labelOf(object), where, "needs true or false, got " + describeJson(value));
            if (value.get<bool>()) markReported(object);
        } else if (key == "position" || key == "euler" || key == "scale") {
            // Decoded into a local first, so the transform is touched only by a value that decoded
            // completely.
            Vector3 v;
            if (!FieldCodec<Vector3>::decode(value, v, context))
                return fail(labelOf(object), "key '" + key + context.failureLocation() + "'", context.failure());
            if (key == "position")
                object.transform().setLocalPosition(v);
            else if (key == "euler")
                object.transform().setLocalEulerAngles(v);
            else
                object.transform().setLocalScale(v);
        } else if (key == "components") {
            if (!value.is_array()) return fail(labelOf(object), where, "needs a list, got " + describeJson(value));
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!applyComponent(value[i], object, isInstance, i)) return false;
        } else if (key == "children") {
            if (!value.is_array()) return fail(labelOf(object), where, "needs a list, got " + describeJson(value));
            // Children go after those the object already has, and the label index follows that:
            // for a copy with three children, the first entry here is reported as "[3]", though it
            // is [0] in the file's list.
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!buildEntry(value[i], &object, object.childCount())) return false;
        } else {
            return fail(labelOf(object), where,
                        std::string("unknown key (an object has ") + kObjectKeys + (isInstance ? ", template)" : ")"));
        }
    }
    return true;
}

// Finds or creates the component an entry is about, then sets its fields one by one. Messages use
// the entry's index until the type is known and the type's name from then on.
bool Loader::applyComponent(const SceneJson& entry, GameObject& object, bool isInstance, std::size_t index) {
    const std::string at = "components[" + std::to_string(index) + "]";
    if (!entry.is_object())
        return fail(labelOf(object), at, "needs an object with a \"type\" and fields, got " + describeJson(entry));
    if (!entry.contains("type") || !entry["type"].is_string())
        return fail(labelOf(object), at, "needs a \"type\" (a component type name)");
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = m_registry.find(typeName);
    if (!type) return fail(labelOf(object), "component '" + typeName + "'", "unknown component type");

    // An instance's entry sets fields of the copy's own component of that type.
    Component* component = nullptr;
    // Types are compared by address, so the registry must return the same ComponentType that the
    // component reports. In a copy, two entries of one type both reach its first component, even
    // if the first entry has just added it; in a plain object each entry adds another component.
    if (isInstance)
        for (const auto& existing : object.components())
            if (&existing->componentType() == type) {
                component = existing.get();
                break;
            }
    if (!component) {
        // A type may be registered without a way to create it. Such a component can still have its
        // fields set in a copy that already has one.
        if (!type->create)
            return fail(labelOf(object), "component '" + typeName + "'", "cannot be created from a scene file");
        component = object.addComponent(type->create());
    }

    LoaderContext context;
    context.pending = &m_scope->pending;
    context.table = &m_materials;
    context.curves = &m_curves;
    context.owner = &object;
    context.objectLabel = labelOf(object);
    // Sets one field, whether it stands beside "type" or inside "fields".
    auto setField = [&](const std::string& key, const SceneJson& value) {
        const std::string fieldName = typeName + "." + key;
        const FieldInfo* field = type->findField(key);
        if (!field) return fail(labelOf(object), "field '" + fieldName + "'", "unknown field of " + typeName);
        if (field->isReadOnly())
            return fail(labelOf(object), "field '" + fieldName + "'", "is read-only state, not set by scene files");
        context.reset();
        // Set before the value is decoded, because requestReference copies it into the pending
        // reference.
        context.field = fieldName;
        if (!field->set(component, value, context))
            return fail(labelOf(object), "field '" + fieldName + context.failureLocation() + "'", context.failure());
        return true;
    };
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!value.is_boolean())
                return fail(labelOf(object), "field '" + typeName + ".enabled'", "needs true or false, got " + describeJson(value));
            component->setEnabled(value.get<bool>());
        } else if (key == "fields") {
            // Fields named like the entry's own keys ("type", "enabled") go here.
            if (!value.is_object())
                return fail(labelOf(object), "component '" + typeName + "', key 'fields'",
                            "needs an object of fields, got " + describeJson(value));
            for (const auto& [name, fieldValue] : value.items())
                if (!setField(name, fieldValue)) return false;
        } else if (!setField(key, value)) {
            return false;
        }
    }
    return true;
}

// Binds the queued references of one finished tree, in the order they were read, and stops at the
// first that fails. An object that was found can still be turned down by bind, which then gives
// the reason.
bool Loader::resolve(BuildScope& scope) {
    for (auto& p : scope.pending) {
        const std::string where = "field '" + p.field + p.request.location + "'";
        std::string problem;
        GameObject* target = findTarget(scope, p, problem);
        if (!target) return fail(p.objectLabel, where, problem);
        if (!p.request.bind(*target, problem)) return fail(p.objectLabel, where, problem);
    }
    scope.pending.clear();
    return true;
}

// Returns the object a reference names, or null with `problem` filled in. The path is read in one
// of four ways: as a template's name, relative to the owner, within the template being built, or
// from the scene's roots.
GameObject* Loader::findTarget(const BuildScope& scope, const PendingReference& p, std::string& problem) const {
    const std::string& path = p.request.path;
    if (p.request.isTemplate) {
        // Roots exist before any template is filled, so this also finds one that is not built yet,
        // and templates can refer to each other in a circle even though they cannot contain each
        // other.
        for (const auto& t : m_templates)
            if (t.name == path) return t.root;
        problem = "no template '" + path + "' in this file";
        return nullptr;
    }
    if (isRelativePath(path)) {
        GameObject* at = p.owner;
        std::size_t begin = 0;
        // For "../Frame" the first step ends at 2 and goes to the parent, the second covers 3 to 8
        // and finds "Frame", and begin is then 9, past the size of 8. The test is `<=` so that a
        // trailing '/' gives a last empty step, which is refused like a doubled '/'.
        while (at && begin <= path.size()) {
            std::size_t end = std::min(path.find('/', begin), path.size());
            std::string step = path.substr(begin, end - begin);
            begin = end + 1;
            if (step == ".") continue;
            // Climbing past a root gives null, which ends the walk as not found.
            if (step == "..")
                at = at->parent();
            else if (step.empty())
                at = nullptr;
            else
                at = at->findChild(step);
            if (!at) break;
        }
        if (!at) problem = "no object at '" + path + "' from '" + p.owner->path() + "'";
        return at;
    }
    if (scope.templ) {
        // Only the template's own tree: a run-time copy may land in a scene without the object.
        GameObject* root = scope.templ->root;
        if (path == root->name()) return root;
        // The root's name and the '/' are cut off before the search: in template "Gate",
        // "Gate/Frame/Light" looks for "Frame/Light" below the root.
        if (path.starts_with(root->name() + "/"))
            if (GameObject* found = root->findDescendant(path.substr(root->name().size() + 1))) return found;
        if (path.starts_with(root->name() + "/"))
            problem = "no object at '" + path + "'";
        else
            problem = "a template refers only to its own objects (a relative path, or one starting with '" +
                      root->name() + "/') and to other templates ({\"template\": \"Name\"}), not to '" + path + "'";
        return nullptr;
    }
    if (GameObject* found = m_scene.findByPath(path)) return found;
    problem = "no object at '" + path + "'";
    // A path that begins with a template's name probably meant the template, so the message adds
    // how to write that.
    std::string first = path.substr(0, path.find('/'));
    for (const auto& t : m_templates)
        if (t.name == first) problem += " (a template is named as {\"template\": \"" + first + "\"})";
    return nullptr;
}

// In the scene the object itself is listed. In a template its path of child indices is kept
// instead, because what gets reported are the copies, which do not exist yet.
void Loader::markReported(GameObject& object) {
    if (m_scope->templ) {
        std::vector<std::size_t> indices;
        // Collects indices from the object upwards, hence the reversal below: the first child of
        // the root's third child gives {0, 2}, stored as {2, 0}. The root itself gives an empty
        // path.
        for (GameObject* o = &object; o->parent(); o = o->parent()) {
            GameObject* parent = o->parent();
            for (std::size_t i = 0; i < parent->childCount(); ++i)
                if (parent->child(i) == o) indices.push_back(i);
        }
        std::reverse(indices.begin(), indices.end());
        m_scope->templ->reported.push_back(std::move(indices));
        return;
    }
    auto& list = result.reportedObjects;
    // A copy can be marked twice, by its template and by its own entry, and is listed once.
    if (std::find(list.begin(), list.end(), &object) == list.end()) list.emplace_back(&object);
}

}  // namespace

Result<LoadedScene> loadSceneText(std::string_view text, const std::string& fileLabel, Scene& scene,
                                  const ComponentRegistry& registry) {
    assert(scene.isBuilding() && "scene files load only into a scene being built");
    // Kept in a local for the whole load, since the template entries point into it.
    Result<SceneJson> document = parseJsonText(text, fileLabel);
    if (!document) return Result<LoadedScene>::failure(document.error());
    Loader loader(fileLabel, scene, registry);
    if (!loader.load(document.value())) return Result<LoadedScene>::failure(loader.error());
    return std::move(loader.result);
}

Result<LoadedScene> loadSceneFile(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry) {
    // A failed read, including a file over the size limit for scenes, returns its own error before
    // any parsing, with the scene untouched.
    Result<std::string> text = readTextFile(file, FileSizeLimit::kScene);
    if (!text) return Result<LoadedScene>::failure(text.error());
    return loadSceneText(text.value(), file.string(), scene, registry);
}
