#pragma once
#include <memory>
#include <string>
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

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Every object, depth first in child order, inactive ones included.
    std::vector<GameObject*> allObjects() const;

    bool isBuilding() const { return m_isBuilding; }

private:
    friend class Engine;
    friend class GameObject;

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
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& root : m_roots)
        if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : m_roots)
        for (T* t : root->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}
