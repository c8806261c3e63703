#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/demo_pilot.h"
#include "game/demo_pilot_handover.h"
#include "game_world.h"

namespace {

using DemoPilotTest = GameWorld;

struct LapCase {
    std::string name;
    int profile;          // 0 Advanced, 1 Intermediate, 2 Beginner
    Vector3 startEuler;   // the drone's pose on the pad when it is handed over
    int frameBudget;      // frames of 0.02 s for the first lap, from the pad
};

class DemoPilotLap : public GameWorld, public ::testing::WithParamInterface<LapCase> {};

// The first lap starts on the pad below and behind gate 0, so it includes the
// climb and the line-up. The budgets leave about a third over what the pilot
// takes now: circling a gate, crashing or stalling never fits.
TEST_P(DemoPilotLap, CompletesALapOfTheTestTrackWithinItsFrameBudget) {
    const LapCase& c = GetParam();
    drone->_profileIndex = c.profile;
    drone->UpdateValuesFromEditor();
    player->transform().setEulerAngles(c.startEuler);
    DemoPilot* pilot = handPlayerDroneToDemoPilot(scene());
    ASSERT_NE(pilot, nullptr);

    const int frames = runUntil(c.frameBudget, [&] { return pilot->lapsCompleted == 1; });
    EXPECT_LT(frames, c.frameBudget) << "gates passed: " << pilot->gatesPassed;
    EXPECT_EQ(pilot->gatesPassed, 4);
    EXPECT_TRUE(settings().hasKey(TrackManager::kBestLapKey));
    EXPECT_TRUE(logged().texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, DemoPilotLap,
                         ::testing::Values(LapCase{"Advanced", 0, {0, 0, 0}, 1200},
                                           LapCase{"Intermediate", 1, {0, 0, 0}, 1650},
                                           LapCase{"Beginner", 2, {0, 0, 0}, 2250},
                                           // Only the flip the player has too rights it.
                                           LapCase{"StartingOnItsSide", 1, {0, 0, 90}, 1650}),
                         [](const auto& info) { return info.param.name; });

// A gate moved once the pilot is on its way is flown through where it now
// is, whether it moved itself or with the whole track.
class DemoPilotMovedGate : public GameWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(DemoPilotMovedGate, IsFlownThroughWhereItNowIs) {
    DemoPilot* pilot = handPlayerDroneToDemoPilot(scene());
    ASSERT_NE(pilot, nullptr);
    stepFor(0.5f);
    ASSERT_EQ(pilot->gatesPassed, 0);
    GameObject* moved = GetParam() ? track.root : track.gates[static_cast<std::size_t>(track.manager->waypointCounter())];
    moved->transform().setPosition(moved->transform().position() + Vector3{0, 5, 0});

    runUntil(1000, [&] { return pilot->gatesPassed == 1; });
    EXPECT_EQ(pilot->gatesPassed, 1);
}

INSTANTIATE_TEST_SUITE_P(DemoPilot, DemoPilotMovedGate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithTheTrack" : "Alone"; });

TEST_F(DemoPilotTest, WithoutATrackHoldsWhereItTookTheDrone) {
    track.root->setActive(false);
    body->setPosition({4, 6, -3});
    body->setVelocity({3, 1, -2});
    handPlayerDroneToDemoPilot(scene());
    stepFor(10);
    EXPECT_LT(Vector3::distance(body->position(), {4, 6, -3}), 0.5f);
    EXPECT_LT(body->velocity().length(), 0.2f);
}

TEST_F(DemoPilotTest, TakesThePlayerDroneOnceAndGivesItBackAsItWas) {
    ASSERT_FALSE(drone->customFeed);   // the scene flies it with a controller
    DemoPilot* pilot = handPlayerDroneToDemoPilot(scene());
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(handPlayerDroneToDemoPilot(scene()), pilot);
    EXPECT_EQ(player->getComponents<DemoPilot>().size(), 1u);
    stepFor(1);
    EXPECT_TRUE(drone->customFeed);
    EXPECT_GT(body->position().y, 1);   // it took off

    pilot->setEnabled(false);
    EXPECT_FALSE(drone->customFeed);
    EXPECT_EQ(drone->CustomFeed_throttle, 0);
    EXPECT_EQ(drone->CustomFeed_pitch, 0);

    player->setTag("Untagged");
    EXPECT_EQ(handPlayerDroneToDemoPilot(scene()), nullptr);
}

TEST_F(DemoPilotTest, HandoverFliesThePlayerDroneOfEverySceneLoaded) {
    engine().addService(std::make_unique<DemoPilotHandover>());
    stepFrames(2);
    EXPECT_NE(scene().findWithTag("Player")->getComponent<DemoPilot>(), nullptr);

    engine().reloadScene();
    stepFrames(1);
    GameObject* reloaded = scene().findWithTag("Player");
    ASSERT_NE(reloaded, nullptr);
    stepFor(1);
    EXPECT_NE(reloaded->getComponent<DemoPilot>(), nullptr);
    EXPECT_GT(reloaded->transform().position().y, 1);
}

}  // namespace
