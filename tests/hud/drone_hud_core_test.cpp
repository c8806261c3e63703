#include <gtest/gtest.h>

#include "drone_hud_world.h"
#include "hud/drone_hud.h"

namespace {

using DroneHudCore = DroneHudWorld;

TEST_F(DroneHudCore, EnableMakesTheDisplayCurrentAndActive) {
    DroneHUD* hud = add();
    EXPECT_EQ(DroneHUD::current.get(), hud);
    EXPECT_TRUE(hud->isActive);
    EXPECT_EQ(hud->waitInit, 6);
}

}  // namespace
