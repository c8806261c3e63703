/*
 * Owns a scene's object trees, and builds, copies, moves and searches them. New objects enter
 * through attach, which links them and then makes them live if their surroundings are; templates
 * sit in a list of their own that the searches and goLive do not visit. Attaching, adopting and
 * detaching report to treeChanged, whose version counters show what has changed since an earlier
 * look. Copying builds and rewires the whole tree unattached, so nothing in it goes live half
 * finished.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"

Scene::Scene(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Scene::~Scene() {
    // Both lists are emptied here, while the scene's other members still exist.
    m_roots.clear();
    m_templates.clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    return attach(std::make_unique<GameObject>(*this, std::move(name)), parent);
}

// Gives place and its ancestors the new version, while other branches keep theirs: after a change
// under one root, the objects of another still show their old number. A null place means the root
// list, where only the scene-wide counters can move. The recursive search of the moved subtree
// comes last, so it is skipped when a cheaper test already answers.
void Scene::treeChanged(GameObject* place, const GameObject* moved, bool isLayoutComponent) {
    ++m_treeVersion;
    // A walk up the tree, a few objects deep: cheap next to the searches it spares.
    for (GameObject* o = place; o; o = o->m_parent) o->m_subtreeVersion = m_treeVersion;
    if (isLayoutComponent || isInLayoutTree(place) || (moved && holdsLayoutNode(*moved))) ++m_layoutTreeVersion;
}

bool Scene::isInLayoutTree(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->componentType().isLayoutNode) return true;
    return false;
}

bool Scene::holdsLayoutNode(const GameObject& subtree) {
    for (const auto& c : subtree.components())
        if (c->componentType().isLayoutNode) return true;
    for (std::size_t i = 0; i < subtree.childCount(); ++i)
        if (holdsLayoutNode(*subtree.child(i))) return true;
    return false;
}

GameObject* Scene::attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    treeChanged(parent, raw);
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(object));
    } else {
        m_roots.push_back(std::move(object));
    }
    // A child follows its parent, so anything added under a template stays dormant. A root goes
    // live at once, except during building, when it waits for goLive. Linking comes first, so the
    // object is already in its place when it goes live.
    if (parent ? parent->m_isLive : !m_isBuilding) raw->makeLive();
    return raw;
}

GameObject* Scene::createTemplate(std::string name) {
    m_templates.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return m_templates.back().get();
}

GameObject* Scene::templateNamed(const std::string& name) const {
    for (const auto& t : m_templates)
        if (t->name() == name) return t.get();
    return nullptr;
}

std::unique_ptr<GameObject> Scene::cloneTree(const GameObject& original) {
    // Maps each original object and component to its copy, for the second pass below.
    ReferenceMap copies;
    std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& from) {
        auto copy = std::make_unique<GameObject>(*this, from.m_name);
        copies[&from] = copy.get();
        copy->m_tag = from.m_tag;
        // Written to the fields directly; the copy is not live yet.
        copy->m_isActiveSelf = from.m_isActiveSelf;
        copy->m_transform.setLocalScale(from.m_transform.localScale());
        copy->m_transform.setLocalRotation(from.m_transform.localRotation());
        copy->m_transform.setLocalPosition(from.m_transform.localPosition());
        for (const auto& c : from.m_components) {
            if (c->isDestroyRequested()) continue;
            const ComponentType& type = c->componentType();
            // A component type without a clone function is logged and left out; the rest of the
            // tree is still copied.
            if (!type.clone) {
                m_engine->log().error("Cannot copy component " + type.name + " of '" + from.path() + "'", &from);
                continue;
            }
            std::unique_ptr<Component> cc = type.clone(*c);
            cc->m_gameObject = copy.get();
            copies[c.get()] = cc.get();
            copy->m_components.push_back(std::move(cc));
        }
        for (const auto& child : from.m_children) {
            if (child->m_isDestroyed) continue;
            auto childCopy = copyTree(*child);
            childCopy->m_parent = copy.get();
            copy->m_children.push_back(std::move(childCopy));
        }
        return copy;
    };
    std::unique_ptr<GameObject> copy = copyTree(original);

    // A reference into the copied tree (a spark's light, a gate's own
    // detector) follows it to the copy; references elsewhere stay as they are.
    std::function<void(GameObject&)> remap = [&](GameObject& object) {
        for (const auto& c : object.m_components)
            for (const FieldInfo* f : c->componentType().allFields())
                if (f->remap) f->remap(c.get(), copies);
        for (const auto& child : object.m_children) remap(*child);
    };
    // A separate pass, because a reference may point to an object copied later in the walk and so
    // not yet in the map.
    remap(*copy);
    return copy;
}

GameObject* Scene::instantiate(const GameObject& original, GameObject* parent) {
    return attach(cloneTree(original), parent);
}

GameObject* Scene::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
    std::unique_ptr<GameObject> copy = cloneTree(original);
    // Placed (relative to its new parent) before it wakes, so its handlers see the final pose.
    copy->m_parent = parent;
    copy->m_transform.setPositionAndRotation(position, rotation);
    // The link was only borrowed to work out the pose; attach sets it again together with the
    // parent's child list.
    copy->m_parent = nullptr;
    return attach(std::move(copy), parent);
}

// Unlike attach, this never calls makeLive: the object keeps the state it arrives in.
GameObject* Scene::adoptRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    treeChanged(nullptr, raw);
    raw->m_parent = nullptr;
    m_roots.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> Scene::detach(GameObject& object) {
    // Reported before unlinking, while m_parent still leads to the ancestors whose versions must
    // change.
    treeChanged(object.m_parent, &object);
    auto& siblings = object.m_parent ? object.m_parent->m_children : m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) {
        // A template root: it lives in the template list.
        it = std::find_if(m_templates.begin(), m_templates.end(), [&](const auto& p) { return p.get() == &object; });
        std::unique_ptr<GameObject> owned = std::move(*it);
        m_templates.erase(it);
        return owned;
    }
    // Ownership moves out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.m_parent = nullptr;
    return owned;
}

// The flag is cleared first and the size read again each round: a root created while another goes
// live is made live by attach, and the check here then skips it.
void Scene::goLive() {
    m_isBuilding = false;
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (!m_roots[i]->m_isLive) m_roots[i]->makeLive();
}

namespace {

GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& objects, const std::string& name,
                   bool activeOnly) {
    for (const auto& o : objects) {
        if (o->isDestroyRequested()) continue;
        if (activeOnly && !o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
    }
    return nullptr;
}

// Visits an object before its children. A false from the visitor ends the walk at every level,
// which is how the searches stop at their first match.
template <class Visit>
bool walk(GameObject& object, Visit& visit) {
    if (!visit(object)) return false;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (!walk(*object.child(i), visit)) return false;
    return true;
}

}  // namespace

GameObject* Scene::find(const std::string& name) const {
    // A slash anywhere selects the path search, so '/Car' matches only a root, while 'Car' matches
    // at any depth. findByPath also returns inactive objects, hence the check on its result.
    if (name.find('/') != std::string::npos) {
        GameObject* o = findByPath(name[0] == '/' ? name.substr(1) : name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.activeInHierarchy() && !o.isDestroyRequested() && o.name() == name) {
            found = &o;
            return false;
        }
        return true;
    };
    for (const auto& root : m_roots)
        if (!walk(*root, visit)) break;
    return found;
}

// Splits at the first slash: 'Car/Body/Wheel' looks for the root 'Car', then asks it for
// 'Body/Wheel'. Without a slash, substr takes the whole string and the root itself is the answer.
GameObject* Scene::findByPath(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    GameObject* root = findIn(m_roots, rootName, false);
    if (!root || slash == std::string::npos) return root;
    return root->findDescendant(path.substr(slash + 1));
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.activeInHierarchy() && !o.isDestroyRequested() && o.compareTag(tag)) {
            found = &o;
            return false;
        }
        return true;
    };
    for (const auto& root : m_roots)
        if (!walk(*root, visit)) break;
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    // Returns true even on a match, so the walk covers every root's whole tree.
    auto visit = [&](GameObject& o) {
        if (o.activeInHierarchy() && !o.isDestroyRequested() && o.compareTag(tag)) out.push_back(&o);
        return true;
    };
    for (const auto& root : m_roots) walk(*root, visit);
    return out;
}

// Includes inactive objects and those awaiting destruction, which the searches by name and tag
// pass over; templates are not included.
std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    auto visit = [&](GameObject& o) { out.push_back(&o); return true; };
    for (const auto& root : m_roots) walk(*root, visit);
    return out;
}
