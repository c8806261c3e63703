#include "platform/core/kept_component.h"

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "support/headless_world.h"

namespace {

class Part : public Component {
public:
    DRONESIM_COMPONENT(Part)
};

const ComponentType& Part::type() {
    static const ComponentType t = ComponentType::define<Part, Component>("KeptPart");
    return t;
}

class KeptComponentTest : public HeadlessWorld {};

// The kept component must follow the object asked about: a miss is asked
// again, another object is searched anew, and a destroyed component is not
// handed out.
TEST_F(KeptComponentTest, FollowsTheObjectAskedAboutAndForgetsWhatIsGone) {
    GameObject* first = create("First");
    GameObject* second = create("Second");
    KeptComponent<Part> kept;
    EXPECT_EQ(kept.on(*first), nullptr);
    Part* onFirst = first->addComponent<Part>();
    EXPECT_EQ(kept.on(*first), onFirst);

    EXPECT_EQ(kept.on(*second), nullptr);
    Part* onSecond = second->addComponent<Part>();
    EXPECT_EQ(kept.on(*second), onSecond);
    EXPECT_EQ(kept.on(*first), onFirst);

    onFirst->destroy();
    stepFrames(1);
    EXPECT_EQ(kept.on(*first), nullptr);
    Part* again = first->addComponent<Part>();
    EXPECT_EQ(kept.on(*first), again);
}

}  // namespace
