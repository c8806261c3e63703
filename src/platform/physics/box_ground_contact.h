#pragma once
// Bullet back end only: included by physics_world.cpp, never by game code.
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>

// Box against a static plane, as Bullet's convex-plane test with several
// contact points, but without the work when the box is clearly clear of the
// plane. Bullet's test makes one support query and then, while the pair has
// fewer points than it wants, three more with the box tipped slightly; for a
// drone flying metres above the ground all four find nothing, every step, for
// each box of the drone. Here, when the pair holds no contact point and the
// box's bounding sphere (every vertex, margin included, tipped or not) stays
// above the plane by more than the contact threshold, the test is skipped: it
// would add nothing and refresh nothing, so the outcome is the same bit for
// bit. Every other case goes through Bullet's test unchanged.
class BoxGroundContact final : public btConvexPlaneCollisionAlgorithm {
public:
    BoxGroundContact(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, bool isSwapped, int perturbations, int wantedPoints);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Registers the algorithm for box-plane and plane-box pairs. `perturbations`
    // and `wantedPoints` are those given to the configuration's
    // setPlaneConvexMultipointIterations.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        int perturbations = 3;
        int wantedPoints = 3;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    bool isClearOfThePlane(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) const;

    btPersistentManifold* m_manifold = nullptr;   // the base's own, null when the pair needs none
    bool m_isSwapped = false;
};
