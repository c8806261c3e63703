#include "platform/core/cached_service.h"

#include <memory>

#include <gtest/gtest.h>

#include "support/headless_world.h"

namespace {

struct CountingService : EngineService {
    int frames = 0;
};

class CachedServiceTest : public HeadlessWorld {};

// A lookup that missed must not stick: a service added after the first use
// (as a test or the app may add one late) is found at the next.
TEST_F(CachedServiceTest, FindsAServiceAddedAfterAMissAndCopiesLookUpAfresh) {
    CachedService<CountingService> cached;
    EXPECT_EQ(cached.get(engine()), nullptr);
    auto* added = engine().addService(std::make_unique<CountingService>());
    EXPECT_EQ(cached.get(engine()), added);

    // A copy made in another engine must find that engine's service.
    rebuildEngine();
    CachedService<CountingService> copy = cached;
    EXPECT_EQ(copy.get(engine()), nullptr);
    auto* other = engine().addService(std::make_unique<CountingService>());
    EXPECT_EQ(copy.get(engine()), other);
    copy = CachedService<CountingService>();
    EXPECT_EQ(copy.get(engine()), other);
}

}  // namespace
