#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/transform.h"

class GameObject;

// Tells whether any of a set of objects may have moved in the world, in a
// time that does not grow with the set: the guide line asks every frame
// while its hundreds of anchors stand still.
//
// It listens on each followed object's transform, which hears every write to
// the object and to any ancestor (a move in the tree included). The listener
// slot holds one listener; path anchors carry no physics body and no UI
// rectangle, so it is free. Where another listener holds it, that object's
// change count is read on every version() instead.
//
// A destroyed object simply stops counting: whoever follows objects must
// notice their removal by a tree version (the scene's, or the subtree version
// of an object they all lie under). Main thread only.
class AnchorWatch final : public TransformListener {
public:
    AnchorWatch() = default;
    // A copy (of a copied component) follows nothing: the listener slots
    // still name the original.
    AnchorWatch(const AnchorWatch&) : TransformListener() {}
    AnchorWatch& operator=(const AnchorWatch&) = delete;
    ~AnchorWatch() override { restart(0); }

    // Stops following every object, handing their listener slots back, and
    // names the set to be followed next (see followedSet).
    void restart(std::uint64_t set);
    // Follows `object` from now on; following one twice is harmless.
    void follow(GameObject& object);
    // The name the user gave the followed set at the last restart; zero for
    // a new watch and a copy, which follow nothing.
    std::uint64_t followedSet() const { return m_set; }
    // Between two restarts: stays the same while no followed object's world
    // pose is written, and changes when one is (a removed object may change
    // it too).
    std::uint64_t version() const;

    void onTransformChanged() override { ++m_writes; }

private:
    std::uint64_t m_set = 0;
    std::uint64_t m_writes = 0;
    std::vector<Ref<GameObject>> m_listened;
    std::vector<Ref<GameObject>> m_polled;
};
