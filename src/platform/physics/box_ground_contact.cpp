/*
 * Skips Bullet's box-plane test while a box is well above the plane. CreateFunc builds the
 * algorithm object in the dispatcher's memory, and the constructor looks up the manifold its base
 * class made for the pair. On each call processCollision weighs that manifold's contact count and
 * breaking threshold against the box's height, then either returns early or runs the base test.
 */
#include "platform/physics/box_ground_contact.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace {

// Beyond the threshold, so that rounding in Bullet's own transforms (a few
// float steps at the race's distances) can never turn a skipped test into a
// found point.
constexpr btScalar kSafetyMetres = 0.05f;

// The dispatcher's pool hands out blocks the size of its largest default
// algorithm and does not check in release builds.
static_assert(sizeof(BoxGroundContact) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

BoxGroundContact::BoxGroundContact(const btCollisionAlgorithmConstructionInfo& ci,
                                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                   bool isSwapped, int perturbations, int wantedPoints)
    : btConvexPlaneCollisionAlgorithm(nullptr, ci, body0, body1, isSwapped, perturbations, wantedPoints),
      m_isSwapped(isSwapped) {
    btManifoldArray own;
    // The pointer is borrowed: the base class still owns the manifold and releases it.
    getAllContactManifolds(own);
    if (own.size() > 0) m_manifold = own[0];
}

bool BoxGroundContact::isClearOfThePlane(const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1) const {
    const btCollisionObjectWrapper* boxWrap = m_isSwapped ? body1 : body0;
    const btCollisionObjectWrapper* planeWrap = m_isSwapped ? body0 : body1;
    // The casts are unchecked, so the algorithm may be registered for box and static plane pairs
    // only.
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const auto* plane = static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape());
    const btTransform& planePose = planeWrap->getWorldTransform();
    // A direction takes the rotation only, while the point on the plane below takes the whole
    // pose.
    const btVector3 normal = planePose.getBasis() * plane->getPlaneNormal();
    const btVector3 onPlane = planePose * (plane->getPlaneNormal() * plane->getPlaneConstant());
    const btScalar height = normal.dot(boxWrap->getWorldTransform().getOrigin() - onPlane);
    // Half the box's diagonal, which holds for any orientation: half extents (1, 1, 0.5) give 1.5,
    // so a centre 4 above the plane leaves a gap of 2.5.
    const btScalar reach = box->getHalfExtentsWithMargin().length();
    return height - reach > m_manifold->getContactBreakingThreshold() + kSafetyMetres;
}

void BoxGroundContact::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
    // The null test must come first, since isClearOfThePlane dereferences m_manifold. A pair that
    // still holds points goes to the base test, which refreshes them and drops stale ones.
    if (m_manifold && m_manifold->getNumContacts() == 0 && isClearOfThePlane(body0, body1)) {
        // What Bullet's test leaves behind when it finds nothing.
        resultOut->setPersistentManifold(m_manifold);
        return;
    }
    btConvexPlaneCollisionAlgorithm::processCollision(body0, body1, dispatchInfo, resultOut);
}

btCollisionAlgorithm* BoxGroundContact::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                            const btCollisionObjectWrapper* body0,
                                                                            const btCollisionObjectWrapper* body1) {
    // The pool returns raw memory, so the object is constructed in place; m_swapped says which
    // wrapper is the plane.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxGroundContact));
    return new (memory) BoxGroundContact(ci, body0, body1, m_swapped, perturbations, wantedPoints);
}
