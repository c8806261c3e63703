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
    // The box around the segment, grown well beyond the slab test's float
    // error: a box apart from it is one the slab test cannot pass, found
    // with fewer operations.
    btVector3 reach[2];

    BroadphaseRay(const btVector3& rayFrom, const btVector3& rayTo);
    static void reachOf(const btVector3& rayFrom, const btVector3& rayTo, btVector3 reach[2]);

    bool mayCross(const btVector3 bounds[2]) const { return meet(reach, bounds) && crosses(bounds); }

    static bool meet(const btVector3 a[2], const btVector3 b[2]) {
        return a[0].x() <= b[1].x() && b[0].x() <= a[1].x() && a[0].y() <= b[1].y() && b[0].y() <= a[1].y() &&
               a[0].z() <= b[1].z() && b[0].z() <= a[1].z();
    }

    bool crosses(const btVector3 bounds[2]) const {
        btScalar entry = 1;
        return btRayAabb2(from, inverseDirection, signs, bounds, entry, 0, lambdaMax);
    }
    // A collision object's broadphase bounds: those Bullet's own walk tests
    // (the world's broadphase is a btDbvtBroadphase, whose proxies keep them
    // in their tree leaf, grown ahead of a moving object).
    bool crosses(const btCollisionObject& object) const {
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        return crosses(bounds);
    }
};

// The static collision objects' broadphase bounds in a bounding-volume tree
// of our own, for ray casts: a batch of rays gathers the few objects whose
// bounds the box around it meets, instead of each ray walking both of
// Bullet's trees with a virtual call per node.
//
// The tree keeps each object's bounds as they were when it joined, and a
// node's box holds its objects' boxes. A ray that crosses an object's
// current bounds meets every box around them, and the box around its
// batch, so as long as no object's bounds grew since it joined, no object
// Bullet would test is missed. Static bounds change only when the world
// places an object anew, and the world has it leave and join again then.
// Candidates still go through `crosses(object)` against their current
// bounds, exactly as Bullet's walk would.
class RayBoundsTree {
public:
    RayBoundsTree() { m_joined.reserve(kMaxChanges + 1); }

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

    // An object some ray of a batch may cross, with its bounds as built
    // (null for world-wide bounds, which every ray may cross).
    struct Candidate {
        const btVector3* bounds;
        btCollisionObject* object;
        // Whether `ray` may cross the object's bounds as built.
        bool mayBeCrossedBy(const BroadphaseRay& ray) const { return !bounds || ray.mayCross(bounds); }
    };
    // Replaces `into` with the objects whose bounds, as built, meet the box
    // `reach` (the box around a batch of rays), in no meaningful order. Valid
    // until the tree next changes.
    void gather(const btVector3 reach[2], std::vector<Candidate>& into) const;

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
