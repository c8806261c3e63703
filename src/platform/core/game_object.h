#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/transform.h"

class Engine;
class Scene;

// A node of the scene tree: name, tag, its own active flag, one transform,
// ordered children and any number of components. Objects are made by the
// Scene (createObject, instantiate) and owned by their parent or the scene.
//
// An object is "live" once it belongs to the running scene; template trees
// and objects of a scene still being built are not, and run no handlers.
class GameObject : public EngineObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    // A rename counts as a change of the tree (see Scene::treeVersion):
    // whatever finds objects by name must look again.
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(const std::string& tag) const { return m_tag == tag; }

    // The own flag, and whether it and every ancestor are on.
    bool activeSelf() const { return m_isActiveSelf; }
    bool activeInHierarchy() const { return m_isActiveInHierarchy; }
    // Runs the affected enable/disable handlers at once (re-entrantly); inside
    // them activeSelf already shows the new state.
    void setActive(bool isActive);
    bool isLive() const { return m_isLive; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

    GameObject* parent() const { return m_parent; }
    // The topmost ancestor (the object itself when it has no parent).
    GameObject* root();
    std::size_t childCount() const { return m_children.size(); }
    GameObject* child(std::size_t index) const;
    // Children in order, inactive ones included.
    std::vector<GameObject*> children() const;
    // Direct child with exactly this name, inactive ones included; null if none.
    GameObject* findChild(const std::string& childName) const;
    // Descendant by a relative path "A/B/C" of child names; null if none.
    GameObject* findDescendant(const std::string& relativePath) const;
    // Moves under `newParent` (null = scene root), as its last child. Keeping
    // the world pose rewrites the local pose.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    bool isAncestorOf(const GameObject& other) const;
    // "Root/Child/Grandchild": how reports, logs and scene references name it.
    std::string path() const;
    // Moves whenever what this object holds changes: it or a descendant gains
    // or loses a child (created, copied in, destroyed, moved in or out) or a
    // component, or is renamed. It stays put for changes elsewhere in the
    // scene, for the object's own moves in the tree (what it holds is the
    // same), for switching objects on or off and for transform writes. So
    // what was found under an object stays right while this is unchanged,
    // and the rest of the scene (sparks, the HUD) can change without making
    // it look again. The value is the scene's treeVersion of the last such
    // change; only its changes over time mean anything.
    std::uint64_t subtreeVersion() const { return m_subtreeVersion; }

    // Adds a component; it wakes and is enabled at once if the object is live
    // and active, and starts before its first update.
    template <class T>
    T* addComponent() { return static_cast<T*>(addComponent(std::make_unique<T>())); }
    // The same, with `init(T&)` run on the new component before it wakes (how
    // code sets the values a scene file would).
    template <class T, class Init>
    T* addComponent(Init&& init) {
        auto made = std::make_unique<T>();
        init(*made);
        return static_cast<T*>(addComponent(std::move(made)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Type queries honour inheritance: a subclass is found by its base type.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then descendants in depth-first child order. Inactive
    // objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then the nearest ancestor and upward.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInParent(bool includeInactive = false) const;

    // Every component here with an operation of that name receives it; a
    // missing operation is no error. Returns how many received it.
    int sendMessage(const std::string& method, const MessageArg& arg = {});

    // Removes the object with its children at the end of the frame.
    void destroy();
    bool isDestroyRequested() const { return m_isDestroyRequested; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    void refreshHierarchyState();
    // Joins the running scene with the subtree, then wakes what is active.
    void makeLive();
    void markLive(Engine& engine);
    // Depth-first over this object and its descendants; `visit` returns false to stop.
    template <class T, class Visit>
    bool visitDown(bool includeInactive, Visit& visit) const;

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_isActiveSelf = true;
    bool m_isActiveInHierarchy = false;
    bool m_isLive = false;
    bool m_isDestroyRequested = false;
    bool m_isDestroyed = false;
    std::uint64_t m_subtreeVersion = 0;
    Transform m_transform{*this};
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

// `component` as a T, or null. Type queries run every frame over whole scenes,
// and a dynamic_cast compares type names as strings; the answer for one
// concrete class never changes, so it is worked out once per class and type
// and kept in the class's record (see Component::classFacts). Main thread
// only, like every scene query.
template <class T>
T* componentAs(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        static const std::size_t query = ComponentClassFacts::newQueryNumber();
        std::vector<signed char>& isA = component->classFacts().isA;
        if (query >= isA.size()) isA.resize(query + 1, -1);
        signed char& known = isA[query];
        if (known < 0) known = dynamic_cast<T*>(component) != nullptr ? 1 : 0;
        return known ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : m_components)
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyRequested()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyRequested()) out.push_back(t);
    return out;
}

template <class T, class Visit>
bool GameObject::visitDown(bool includeInactive, Visit& visit) const {
    if (!includeInactive && (!m_isActiveSelf || (m_isLive && !m_isActiveInHierarchy))) return true;
    for (const auto& c : m_components)
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyRequested())
            if (!visit(t)) return false;
    for (const auto& child : m_children)
        if (!child->visitDown<T>(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](T* t) { found = t; return false; };
    visitDown<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](T* t) { out.push_back(t); return true; };
    visitDown<T>(includeInactive, visit);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (!includeInactive && !o->m_isActiveInHierarchy && o->m_isLive) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (!includeInactive && !o->m_isActiveInHierarchy && o->m_isLive) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}
