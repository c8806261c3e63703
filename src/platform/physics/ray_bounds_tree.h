#pragma once
// Bullet back end only: included by the physics world's own files.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

// A ray as Bullet's world ray test puts it to the broadphase: the same
// inverse direction, signs and length, computed the same way, so that
// `crosses` gives, bit for bit, the answer Bullet's tree walk gives for
// the same bounds.
struct BroadphaseRay {
    btVector3 from;
    btVector3 inverseDirection;
    unsigned int signs[3];
    btScalar lambdaMax;

    BroadphaseRay(const btVector3& rayFrom, const btVector3& rayTo);

    bool crosses(const btVector3 bounds[2]) const {
        btScalar entry = 1;
        return btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, lambdaMax);
    }
    // A collision object's broadphase bounds: those Bullet's own walk tests.
    bool crosses(const btCollisionObject& object) const {
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        return crosses(bounds);
    }
};

// The static collision objects' broadphase bounds in a bounding-volume tree
// of our own, for ray casts: a ray visits the few whose bounds it may cross
// instead of walking both of Bullet's trees with a virtual call per node.
//
// The tree keeps each object's bounds as they were when it was built, and a
// node's box holds its objects' boxes; a ray that crosses an object's
// current bounds crosses every box around them (the slab test is monotonic
// in the box), so as long as no object's bounds grew since the build, no
// object Bullet would test is missed. Static bounds change only when the
// world places an object anew, and the world rebuilds the tree then.
// Candidates still go through `crosses(object)` against their current
// bounds, exactly as Bullet's walk would.
class RayBoundsTree {
public:
    // Forgets every object; `add` them again and `build`.
    void clear();
    void add(btCollisionObject* object);
    void build();

    // Between builds: an object that joins is kept beside the tree, one that
    // leaves is struck out, with its current bounds (so a moved object leaves
    // and joins again). False once enough have changed that the tree should
    // be built again; it still answers rightly until then.
    [[nodiscard]] bool join(btCollisionObject* object);
    [[nodiscard]] bool leave(const btCollisionObject* object);

    // Calls visit(object) for each object whose bounds, as built, the ray
    // crosses, and for each one of world-wide bounds, in no meaningful order.
    template <class Visit>
    void forEachCandidate(const BroadphaseRay& ray, Visit&& visit) const;

private:
    struct Item {
        btVector3 bounds[2];
        btVector3 centre;
        btCollisionObject* object;
    };
    // Children of an inner node are `first` and `first + 1`; a leaf holds
    // items [first, first + count).
    struct Node {
        btVector3 bounds[2];
        std::uint32_t first = 0;
        std::uint32_t count = 0;   // 0: inner node
    };
    static constexpr std::uint32_t kLeafItems = 2;
    static constexpr int kMaxDepth = 64;

    void split(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth);

    // Bounds this wide (a ground plane's) would widen every box above them
    // to the whole world: such objects are tried by every ray instead.
    static constexpr btScalar kLooseExtent = 1e6f;
    // Joined or left since the build, beyond which a build is due: each one
    // costs every ray a test.
    static constexpr std::size_t kMaxChanges = 8;

    static Item itemOf(btCollisionObject* object);

    std::vector<Item> m_items;          // a struck-out item's object is null
    std::vector<btCollisionObject*> m_loose;
    std::vector<Item> m_joined;         // since the build
    std::size_t m_changes = 0;
    std::vector<Node> m_nodes;
};

template <class Visit>
void RayBoundsTree::forEachCandidate(const BroadphaseRay& ray, Visit&& visit) const {
    for (btCollisionObject* object : m_loose) visit(*object);
    for (const Item& item : m_joined)
        if (ray.crosses(item.bounds)) visit(*item.object);
    if (m_nodes.empty()) return;
    std::uint32_t stack[kMaxDepth + 2];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = m_nodes[stack[--depth]];
        if (!ray.crosses(node.bounds)) continue;
        if (node.count == 0) {
            stack[depth++] = node.first;
            stack[depth++] = node.first + 1;
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
            if (m_items[i].object && (node.count == 1 || ray.crosses(m_items[i].bounds))) visit(*m_items[i].object);
    }
}
