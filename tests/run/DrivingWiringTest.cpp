/*
 * Checks in the full run scene that the run controller, the vehicle and the sound manager react to
 * each other. The tests start a run, raise the player's death event directly instead of causing a
 * crash, and read the game state and the music. The last one checks the distance rule for
 * placements on the road.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "services/SoundManager.h"

namespace {

using runtest::RealScene;
using Tarvo::PlayingState;
using Tarvo::SoundManager;

TEST(RunAndSound, MusicPlaysFromTheStartStopsAtDeathAndReturnsWithARevival) {
    RealScene scene;
    scene.RemoveAdvertController();
    SoundManager& sounds = *SoundManager::Instance();
    // Silences the music first, so that the Playing state below can only come from StartGame.
    sounds.StopMusic();
    scene.manager().StartGame();
    EXPECT_EQ(sounds.musicState, PlayingState::Playing);
    EXPECT_TRUE(sounds.motorSource->isPlaying()) << "the vehicle starts its engine";

    PlayerController::PlayerDied().Raise();
    EXPECT_EQ(scene.manager().GameState(), GameState::GameOver);
    EXPECT_EQ(sounds.musicState, PlayingState::Stopped);
    EXPECT_EQ(sounds.gameOver.simultaneousPlayCount, 1) << "the game-over sound";

    scene.manager().RevivePlayer();
    EXPECT_EQ(sounds.musicState, PlayingState::Playing);
}

TEST(RunAndSound, ADisabledRunControllerDoesNotHearThePlayerDie) {
    RealScene scene;
    scene.manager().StartGame();
    scene.manager().SetEnabled(false);
    PlayerController::PlayerDied().Raise();
    EXPECT_EQ(scene.manager().GameState(), GameState::Playing);
    scene.manager().SetEnabled(true);
    PlayerController::PlayerDied().Raise();
    EXPECT_EQ(scene.manager().GameState(), GameState::GameOver);
}

// Distance is measured in the ground plane: offsets 3 and 3.9 give about 4.92, inside the limit of
// 5, while 3 and 4.01 give about 5.01, just outside.
TEST(RoadSpacing, KeepsPlacementsFiveUnitsFromTheVehicle) {
    RealScene scene;
    GameManager& run = scene.manager();
    lf::Transform& vehicle = run.playerController->transform();
    const lf::Vec3 offRoad(60, 0, 0);
    EXPECT_FALSE(run.IsPositionTooCloseToPlayerOrCars(offRoad));
    vehicle.SetPosition(offRoad + lf::Vec3(3, 5, 3.9f));  // height does not count
    EXPECT_TRUE(run.IsPositionTooCloseToPlayerOrCars(offRoad));
    vehicle.SetPosition(offRoad + lf::Vec3(3, 0, 4.01f));
    EXPECT_FALSE(run.IsPositionTooCloseToPlayerOrCars(offRoad));
}

}  // namespace
