#pragma once
#include <utility>

// A public field of a physics component whose every write its owner hears of
// (the owner's private `fieldWritten()`), so the physics world learns what
// changed without comparing every collider's fields before each step and ray
// cast. It reads as the value; the only way to write it is assignment, so a
// write in place (`collider.size.x = 2`) does not compile: assign the whole
// value (`collider.size = {2, collider.size->y, collider.size->z}`).
//
// A copy of a component copies the values, and its copy constructor binds
// them to the copy (`size(*this, other.size)`): the field has no copy
// constructor of its own, so an owner that forgot one cannot be copied at all
// instead of telling the original about the copy's writes.
//
// Written on the main thread only, like the world it tells.
template <class Owner, class T>
class WatchedField {
public:
    WatchedField(Owner& owner, T value) : m_owner(&owner), m_value(std::move(value)) {}
    WatchedField(Owner& owner, const WatchedField& from) : m_owner(&owner), m_value(from.m_value) {}
    WatchedField(const WatchedField&) = delete;

    WatchedField& operator=(const T& value) {
        m_value = value;
        m_owner->fieldWritten();
        return *this;
    }
    WatchedField& operator=(const WatchedField& other) { return *this = other.m_value; }

    operator const T&() const { return m_value; }
    const T& get() const { return m_value; }
    const T* operator->() const { return &m_value; }

private:
    Owner* m_owner;
    T m_value;
};
