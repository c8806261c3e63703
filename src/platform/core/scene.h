#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"

class Engine;

// The running tree of objects plus the scene's templates (object trees
// defined once and copied by name). Searches walk roots and children in
// order, so their results are deterministic.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const { return *m_engine; }

    // A new, active object as the last child of `parent` (or a new root). In a
    // running scene it is live at once; while the scene is being built it goes
    // live with the rest of the scene.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies an object tree (a template or any object) with its components'
    // values. The copy wakes as a whole once it is complete.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);

    // A template root, never live; copy it with instantiate.
    GameObject* createTemplate(std::string name);
    GameObject* templateNamed(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return m_templates; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    // An active object by exact name anywhere (or by a "A/B" path); null if none.
    GameObject* find(const std::string& name) const;
    // Any object by its full path from a root, inactive ones included.
    GameObject* findByPath(const std::string& path) const;
    // The first active object with the tag; null if none.
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;

    // Components of a type in tree order (roots in order, each object's
    // components before its children's). Unless asked for, those on an
    // inactive object or below one are left out; components to be destroyed
    // always are.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Every object, depth first in child order, inactive ones included.
    std::vector<GameObject*> allObjects() const;

    bool isBuilding() const { return m_isBuilding; }

    // Grows whenever an object or a component is added or removed, or an
    // object moves in the tree or is renamed, so what was found in the tree stays right
    // while it is unchanged (components asked to be destroyed are still there).
    // What searches only below one object keys to GameObject::subtreeVersion.
    std::uint64_t treeVersion() const { return m_treeVersion; }
    // Grows with treeVersion, but only for the changes that reach a laid-out
    // tree (an object with a layout-node component, see
    // ComponentType::isLayoutNode, and everything below it): an object in
    // one gains or loses a child or a component or is renamed, a subtree
    // holding a layout node comes or goes, a layout node is added or
    // removed. What lays those trees out keys its structure to this, so the
    // rest of the scene (sparks, gate parts, the guide line) changes without
    // making it look again.
    std::uint64_t layoutTreeVersion() const { return m_layoutTreeVersion; }

private:
    friend class Engine;
    friend class GameObject;

    // Every component of one type in the tree, inactive and to-be-destroyed
    // ones included, as of one tree version.
    struct TypeIndex {
        std::uint64_t version = 0;
        bool isBuilt = false;
        std::vector<Component*> found;
    };
    // Type searches run every frame (canvases, cameras, render lists) while
    // the tree rarely changes, so each type's components are found once per
    // tree version. Whatever adds or removes an object or a component, or
    // moves an object in the tree, bumps the version; whether objects and
    // components are active is checked on every search.
    // `place` (null: the list of roots) gained or lost `moved` with its
    // subtree, or a component (`isLayoutComponent` when it is a layout
    // node), or was renamed. Stamps the subtree version of `place` and of
    // every ancestor.
    void treeChanged(GameObject* place, const GameObject* moved = nullptr, bool isLayoutComponent = false);
    // Everything went at once (the scene is torn down).
    void wholeTreeChanged() {
        ++m_treeVersion;
        ++m_layoutTreeVersion;
    }
    static bool isInLayoutTree(const GameObject* object);
    static bool holdsLayoutNode(const GameObject& subtree);
    template <class T>
    const std::vector<Component*>& everyComponentOf() const;
    template <class T>
    static void collectEvery(const GameObject& object, std::vector<Component*>& found);
    // Whether a search that skips inactive objects reaches `object`.
    static bool isSearched(const GameObject& object);

    // Makes a detached object the last child of `parent` (or the last root);
    // it goes live when its new place is live.
    GameObject* attach(std::unique_ptr<GameObject> object, GameObject* parent);
    // Takes ownership of a detached object as the last root.
    GameObject* adoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> detach(GameObject& object);
    std::unique_ptr<GameObject> cloneTree(const GameObject& original);
    // Makes every object live and active ones wake, in tree order.
    void goLive();

    Engine* m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::vector<std::unique_ptr<GameObject>> m_templates;
    bool m_isBuilding = false;
    std::uint64_t m_treeVersion = 0;
    std::uint64_t m_layoutTreeVersion = 0;
    mutable std::unordered_map<const std::type_info*, TypeIndex> m_typeIndex;
};

inline bool Scene::isSearched(const GameObject& object) {
    // The same test as the depth-first searches, applied to each object on the way down.
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf() || (o->isLive() && !o->activeInHierarchy())) return false;
    return true;
}

template <class T>
void Scene::collectEvery(const GameObject& object, std::vector<Component*>& found) {
    for (const auto& c : object.components())
        if (componentAs<T>(c.get())) found.push_back(c.get());
    for (std::size_t i = 0; i < object.childCount(); ++i) collectEvery<T>(*object.child(i), found);
}

template <class T>
const std::vector<Component*>& Scene::everyComponentOf() const {
    TypeIndex& index = m_typeIndex[&typeid(T)];
    if (!index.isBuilt || index.version != m_treeVersion) {
        index.found.clear();
        for (const auto& root : m_roots) collectEvery<T>(*root, index.found);
        index.version = m_treeVersion;
        index.isBuilt = true;
    }
    return index.found;
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (Component* c : everyComponentOf<T>())
        if (!c->isDestroyRequested() && (includeInactive || isSearched(*c->gameObject()))) return componentAs<T>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : everyComponentOf<T>())
        if (!c->isDestroyRequested() && (includeInactive || isSearched(*c->gameObject())))
            out.push_back(componentAs<T>(c));
    return out;
}
