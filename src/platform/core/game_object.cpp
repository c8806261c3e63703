/*
 * Keeps the nodes of the scene tree consistent while they are switched, moved, given components
 * and removed. Changes to the own flag, the live flag or the parent lead to refreshHierarchyState,
 * which recomputes the cached in-hierarchy flag and carries a change through components and then
 * children. Parents own their children through unique_ptr and children point back with a raw
 * pointer, so a move passes ownership through the scene. Renames, moves and new components are
 * reported to the scene with treeChanged.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go before this object's lifeline dies, so their
    // destructors still see a valid owner.
    m_children.clear();
    m_components.clear();
}

Engine& GameObject::engine() const { return m_scene->engine(); }

void GameObject::setName(std::string name) {
    m_name = std::move(name);
    m_scene->treeChanged(this);
}

void GameObject::setActive(bool isActive) {
    if (m_isActiveSelf == isActive) return;
    m_isActiveSelf = isActive;
    refreshHierarchyState();
}

// An unchanged result ends the walk, so a child whose own flag is off stays untouched, with all
// below it, when its parent is switched on.
void GameObject::refreshHierarchyState() {
    bool shouldBeActive = m_isLive && !m_isDestroyed && m_isActiveSelf &&
                          (!m_parent || m_parent->m_isActiveInHierarchy);
    if (shouldBeActive == m_isActiveInHierarchy) return;
    // Stored before any handler runs: the children compute their state from this flag, and a
    // nested call compares against it.
    m_isActiveInHierarchy = shouldBeActive;
    Engine& e = engine();
    if (!shouldBeActive) e.routines().stopAllOn(*this);
    // Index loops: handlers may add components or children, or switch this
    // object again; each step re-reads the current state.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (m_isActiveInHierarchy != shouldBeActive) return;  // a handler switched us back
        e.refreshComponent(*m_components[i]);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_isActiveInHierarchy != shouldBeActive) return;
        m_children[i]->refreshHierarchyState();
    }
}

// The whole subtree is marked before the refresh, because an object that is not live counts as
// inactive there.
void GameObject::makeLive() {
    markLive(engine());
    refreshHierarchyState();
}

void GameObject::markLive(Engine& e) {
    m_isLive = true;
    for (auto& c : m_components) e.list(*c);
    for (auto& child : m_children) child->markLive(e);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

GameObject* GameObject::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// Returns a snapshot of non-owning pointers, so the caller can change the child list while looping
// over it.
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(m_children.size());
    for (const auto& c : m_children) out.push_back(c.get());
    return out;
}

// With duplicate names the first in child order wins. Children already marked destroyed are passed
// over.
GameObject* GameObject::findChild(const std::string& childName) const {
    for (const auto& c : m_children)
        if (c->m_name == childName && !c->m_isDestroyed) return c.get();
    return nullptr;
}

// "A/B" looks up "A" (begin 0, end 1), then "B" (begin 2, end 3) and stops. Empty parts are looked
// up too, so "" or "A/" gives null unless a child has an empty name.
GameObject* GameObject::findDescendant(const std::string& relativePath) const {
    const GameObject* at = this;
    std::size_t begin = 0;
    while (at && begin <= relativePath.size()) {
        std::size_t end = relativePath.find('/', begin);
        if (end == std::string::npos) end = relativePath.size();
        at = at->findChild(relativePath.substr(begin, end - begin));
        begin = end + 1;
        if (end == relativePath.size()) break;
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isAncestorOf(const GameObject& other) const {
    for (const GameObject* o = other.m_parent; o; o = o->m_parent)
        if (o == this) return true;
    return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == m_parent) return;
    // isAncestorOf does not count the object itself, hence the separate test. Either case would
    // make a cycle in the ownership.
    if (newParent == this || (newParent && isAncestorOf(*newParent))) {
        engine().log().error("Cannot move '" + path() + "' under its own descendant", this);
        return;
    }
    // Read before the detach, while the old parent chain still defines the world pose.
    Vector3 worldPosition = m_transform.position();
    Quaternion worldRotation = m_transform.rotation();
    Vector3 worldScale = m_transform.lossyScale();

    std::unique_ptr<GameObject> self = m_scene->detach(*this);
    if (newParent) {
        m_parent = newParent;
        newParent->m_children.push_back(std::move(self));
        // Leaving the old place was a change there; arriving is one here.
        m_scene->treeChanged(newParent, this);
    } else {
        m_scene->adoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        Vector3 parentScale = m_parent ? m_parent->m_transform.lossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 it
        // stays 6.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        m_transform.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
        m_transform.setPositionAndRotation(worldPosition, worldRotation);
    } else {
        m_transform.setLocalPosition(m_transform.localPosition());
    }
    // While the scene is being built the object stays not live, so the refresh runs no handlers
    // for it.
    if (!m_isLive && m_parent && m_parent->m_isLive && !m_scene->isBuilding())
        makeLive();  // wakes the subtree as well
    else
        refreshHierarchyState();
}

// Starts with the root's own name, which findDescendant called on that root does not expect.
std::string GameObject::path() const {
    if (!m_parent) return m_name;
    return m_parent->path() + "/" + m_name;
}

// The component must be non-null and without an owner. On an object that is not live it is only
// stored; markLive lists it later.
Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    assert(component && !component->m_gameObject);
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    m_scene->treeChanged(this, nullptr, raw->componentType().isLayoutNode);
    if (m_isLive) {
        engine().list(*raw);
        if (m_isActiveInHierarchy) engine().refreshComponent(*raw);
    }
    return raw;
}

int GameObject::sendMessage(const std::string& method, const MessageArg& arg) {
    int received = 0;
    // The size is read again each round, so components added by a called method get the message
    // too. Inactive objects also receive it.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        const MethodInfo* info = c.componentType().findMethod(method);
        if (!info || c.isDestroyRequested()) continue;
        std::string error;
        if (c.callMethod(method, arg, &error))
            ++received;
        else if (!error.empty())
            engine().log().error(error, this);
    }
    return received;
}

void GameObject::destroy() {
    if (m_isDestroyRequested) return;
    // Templates and objects of a scene still being built are left as they are.
    if (!m_isLive) return;
    engine().requestDestroy(*this);
}
