#pragma once
#include <memory>
#include <type_traits>

// Shared by an engine object and every Ref to it; it outlives the object so a
// Ref can tell that its target is gone.
struct Lifeline {
    bool isAlive = true;
};

// Base of everything a Ref can name (scene objects and components). The
// lifeline dies with the object.
class EngineObject {
public:
    EngineObject() = default;
    // A copy is a new object with a lifeline of its own: Refs to the original
    // never follow it to the copy.
    EngineObject(const EngineObject&) : EngineObject() {}
    EngineObject& operator=(const EngineObject&) { return *this; }
    virtual ~EngineObject() { m_lifeline->isAlive = false; }

    const std::shared_ptr<Lifeline>& lifeline() const { return m_lifeline; }

private:
    std::shared_ptr<Lifeline> m_lifeline = std::make_shared<Lifeline>();
};

// A reference to a scene object or component that reads as empty once its
// target has been destroyed: the engine-wide rule for optional references and
// class-wide slots (`current`, `Instance`). Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target), m_lifeline(target ? target->lifeline() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (m_lifeline && m_lifeline->isAlive) ? m_target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* m_target = nullptr;
    std::shared_ptr<Lifeline> m_lifeline;
};
