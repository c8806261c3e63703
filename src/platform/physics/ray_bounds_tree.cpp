/*
 * Finds the collision objects that a ray or batch of rays may hit, by testing boxes before any
 * exact shape test. Objects are sorted by size into a loose list or the item array, which `build`
 * splits into a tree of index ranges. Later changes go beside that tree or blank out its entries,
 * so its ranges stay valid. `gather` combines the three sources for one box. To rebuild, call
 * `clear`, then `add` for each object, then `build`, since `build` alone resets neither the joined
 * items nor the change count.
 */
#include "platform/physics/ray_bounds_tree.h"

#include <algorithm>

BroadphaseRay::BroadphaseRay(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom) {
    // As Bullet's single-ray callback: a zero component gets a huge inverse
    // instead of a division by zero.
    btVector3 direction = rayTo - rayFrom;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
        inverseDirection[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        signs[i] = inverseDirection[i] < 0.0;
    }
    // The direction has unit length, so this is the segment's length, the farthest distance the
    // slab test accepts.
    lambdaMax = direction.dot(rayTo - rayFrom);
    reachOf(rayFrom, rayTo, reach);
}

void BroadphaseRay::reachOf(const btVector3& rayFrom, const btVector3& rayTo, btVector3 reach[2]) {
    // Far above the error of the slab test's few float operations, and of
    // these, at any distance from the origin.
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    // From the origin to (100, 0, 0), x grows by 0.001 + 0.1 + 0.001 = 0.102 and y by only 0.001.
    const btVector3 grow = slack + (rayTo - rayFrom).absolute() * btScalar(1e-3) +
                           (rayFrom.absolute() + rayTo.absolute()) * btScalar(1e-5);
    reach[0] = rayFrom;
    reach[0].setMin(rayTo);
    reach[0] -= grow;
    reach[1] = rayFrom;
    reach[1].setMax(rayTo);
    reach[1] += grow;
}

void RayBoundsTree::clear() {
    m_items.clear();
    m_loose.clear();
    m_joined.clear();
    m_nodes.clear();
    m_changes = 0;
}

RayBoundsTree::Item RayBoundsTree::itemOf(btCollisionObject* object) {
    // The object must already be in the broadphase, as its handle and tree leaf are read
    // unchecked.
    const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
    Item item;
    item.bounds[0] = proxy->leaf->volume.Mins();
    item.bounds[1] = proxy->leaf->volume.Maxs();
    item.centre = (item.bounds[0] + item.bounds[1]) * btScalar(0.5);
    item.object = object;
    return item;
}

void RayBoundsTree::add(btCollisionObject* object) {
    const Item item = itemOf(object);
    const btVector3 extent = item.bounds[1] - item.bounds[0];
    if (extent[extent.maxAxis()] < kLooseExtent)
        m_items.push_back(item);
    else
        m_loose.push_back(object);
}

bool RayBoundsTree::join(btCollisionObject* object) {
    const Item item = itemOf(object);
    const btVector3 extent = item.bounds[1] - item.bounds[0];
    if (extent[extent.maxAxis()] < kLooseExtent)
        m_joined.push_back(item);
    else
        m_loose.push_back(object);
    // The eighth change still returns true, the ninth false. A move counts twice, as a leave and a
    // join.
    return ++m_changes <= kMaxChanges;
}

bool RayBoundsTree::leave(const btCollisionObject* object) {
    auto isIt = [object](const Item& item) { return item.object == object; };
    if (auto at = std::find_if(m_joined.begin(), m_joined.end(), isIt); at != m_joined.end()) {
        m_joined.erase(at);
    } else if (auto struck = std::find_if(m_items.begin(), m_items.end(), isIt); struck != m_items.end()) {
        // Erasing would shift later items out of the ranges the leaves hold, so the slot stays and
        // `gather` skips it.
        struck->object = nullptr;
    } else {
        std::erase(m_loose, object);
    }
    return ++m_changes <= kMaxChanges;
}

void RayBoundsTree::build() {
    m_nodes.clear();
    if (m_items.empty()) return;
    // Each split leaves both halves non-empty, so n items need at most 2n - 1 nodes.
    m_nodes.reserve(2 * m_items.size());
    m_nodes.emplace_back();
    split(0, 0, static_cast<std::uint32_t>(m_items.size()), 0);
}

// Halves the items at the median of their centres along the axis where the
// centres spread most.
void RayBoundsTree::split(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth) {
    btVector3 low = m_items[begin].bounds[0];
    btVector3 high = m_items[begin].bounds[1];
    btVector3 centreLow = m_items[begin].centre;
    btVector3 centreHigh = m_items[begin].centre;
    for (std::uint32_t i = begin + 1; i < end; ++i) {
        low.setMin(m_items[i].bounds[0]);
        high.setMax(m_items[i].bounds[1]);
        centreLow.setMin(m_items[i].centre);
        centreHigh.setMax(m_items[i].centre);
    }
    m_nodes[node].bounds[0] = low;
    m_nodes[node].bounds[1] = high;
    if (end - begin <= kLeafItems || depth >= kMaxDepth) {
        m_nodes[node].first = begin;
        m_nodes[node].count = end - begin;
        return;
    }
    const int axis = (centreHigh - centreLow).maxAxis();
    const std::uint32_t middle = begin + (end - begin) / 2;
    // Only the halves matter, so a full sort is not needed. Five items split into two and three,
    // even when all centres coincide.
    std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
    // Children are appended as a pair, so one index finds both. Nodes are reached by index because
    // appending may move the array.
    const auto left = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    m_nodes.emplace_back();
    m_nodes[node].first = left;
    m_nodes[node].count = 0;
    split(left, begin, middle, depth + 1);
    split(left + 1, middle, end, depth + 1);
}

void RayBoundsTree::gather(const btVector3 reach[2], std::vector<Candidate>& into) const {
    into.clear();
    for (btCollisionObject* object : m_loose) into.push_back({nullptr, object});
    for (const Item& item : m_joined)
        if (BroadphaseRay::meet(reach, item.bounds)) into.push_back({item.bounds, item.object});
    if (m_nodes.empty()) return;
    // Each level leaves at most one sibling waiting, so the depth limit also bounds this stack.
    std::uint32_t stack[kMaxDepth + 2];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = m_nodes[stack[--depth]];
        if (!BroadphaseRay::meet(reach, node.bounds)) continue;
        if (node.count == 0) {
            stack[depth++] = node.first;
            stack[depth++] = node.first + 1;
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const Item& item = m_items[i];
            // A single item's box equals its node's, which has just passed, so the second test is
            // skipped.
            if (item.object && (node.count == 1 || BroadphaseRay::meet(reach, item.bounds)))
                into.push_back({item.bounds, item.object});
        }
    }
}
