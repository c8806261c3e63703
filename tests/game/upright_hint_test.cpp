#include <string>

#include <gtest/gtest.h>

#include "flight/drone_movement.h"
#include "game/game_world.h"
#include "game/upright_hint.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "scene/display_msg.h"

// A drone on its back on the ground: after a second the message panel says
// which key turns it upright, and the message goes once it is upright.

namespace {

class UprightWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        GameObject* panel = create("Message");
        label = panel->addComponent<Text>();
        panel->addComponent<DisplayMsg>([&](DisplayMsg& m) { m.msgTxt = label; });
        hint = create("Upright Hint")->addComponent<UprightHint>([&](UprightHint& h) { h.drone = drone; });
        stepFrames(1);
    }
    // The drone at rest at `height` metres, turned over when `isOnItsBack`.
    void place(float height, bool isOnItsBack) {
        body->setPosition({0, height, 0});
        body->setRotation(Quaternion::euler(isOnItsBack ? 180.0f : 0.0f, 0, 0));
        body->setVelocity({});
        body->setAngularVelocity({});
    }

    Text* label = nullptr;
    UprightHint* hint = nullptr;
};

TEST_F(UprightWorld, TheHintNamesTheDronesOwnFlipBinding) {
    EXPECT_EQ(UprightHint::hintText(), "Upside down: press Space (controller B) to turn the drone upright");
}

TEST_F(UprightWorld, ADroneOnItsBackForASecondGetsTheHintUntilItIsUpright) {
    place(0.3f, true);
    stepFor(0.8);
    EXPECT_EQ(label->text, "") << "not yet a second";
    stepFor(0.4);
    EXPECT_EQ(label->text, UprightHint::hintText());
    drone->FlipDrone();
    stepFor(0.5);
    EXPECT_EQ(label->text, "");
}

TEST_F(UprightWorld, ANewerMessageIsNotClearedWhenTheDroneTurnsUpright) {
    place(0.3f, true);
    stepFor(1.2);
    ASSERT_EQ(label->text, UprightHint::hintText());
    DisplayMsg::show("Lap complete", 0);
    place(0.3f, false);
    stepFor(0.2);
    EXPECT_EQ(label->text, "Lap complete");
}

TEST_F(UprightWorld, FallingOnItsBackIsNotLyingOnIt) {
    place(40, true);
    stepFor(1.5);
    EXPECT_GT(body->velocity().length(), 1.0f);
    EXPECT_EQ(label->text, "");
}

}  // namespace
