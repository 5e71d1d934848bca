/*
 * Each test here builds the game's real scene through RealScene, except one that makes its own
 * clips, and reads back what the content builders put there. The singletons, such as
 * CharacterManager and SoundManager, are fetched after the scene is constructed and dereferenced
 * without a null check, so that order matters. Some tests measure content at rest: vehicle sizes,
 * obstacle kinds, clip lengths, the rig of the vehicle. Others start a run and step the harness
 * for some seconds before looking at positions or at which clips were made. EveryClip serves the
 * sound test that must walk the whole set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "actors/ObstacleController.h"
#include "actors/ObstacleNE.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "content/Obstacles.h"
#include "content/Roster.h"
#include "content/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "services/SoundManager.h"

namespace {

using runtest::RealScene;
using namespace lf;

// Measures each vehicle as it appears in play, which is the mesh bounds multiplied by ModelScale
// for its index. Names and shapes go into sets, so a duplicate leaves a set smaller than the
// roster and fails the comparison after the loop.
TEST(Roster, HasEighteenOrMoreDistinctVehiclesAndTheLateOnesAreBuiltFourTimesLarger) {
    RealScene scene;
    CharacterManager& roster = *CharacterManager::Instance();
    // Fatal, because a short roster would make the comparisons below say little.
    ASSERT_GE(roster.characters.size(), 18u);
    std::set<std::string> names;
    std::set<std::pair<std::size_t, float>> shapes;
    int free = 0;
    for (int i = 0; i < static_cast<int>(roster.characters.size()); ++i) {
        GameObject& model = Instantiate(*roster.characters[i]);
        const Mesh& mesh = *model.GetComponent<MeshHolder>()->sharedMesh();
        // The scale depends on the index, so raw meshes of different sizes can meet the same
        // limits: a mesh 1 unit long with a scale of 4 measures 4, between 3.5 and 5.
        const Vec3 size = mesh.bounds().size() * PlayerController::ModelScale(i);
        EXPECT_GT(size.z, 3.5f) << i << ": as long as a car, on the vehicle";
        EXPECT_LT(size.z, 5.0f) << i;
        // The lowest point is scaled too, so a model drawn at a scale of 4 needs its raw bottom at
        // -0.125 to stand at -0.5.
        EXPECT_NEAR(mesh.bounds().min().y * PlayerController::ModelScale(i), -0.5f, 1e-3)
            << i << ": wheels on the road";
        // Two models count as the same only if both the triangle count and the scaled height are
        // exactly equal.
        shapes.insert({mesh.triangleCount(), size.y});
        const Character& character = roster.CharacterAt(i);
        names.insert(character.characterName);
        free += character.isFree;
        // A vehicle that isn't free needs a price above zero; the price of a free one isn't looked
        // at.
        EXPECT_TRUE(character.isFree || character.price > 0) << i;
    }
    EXPECT_EQ(names.size(), roster.characters.size()) << "names are purchase keys";
    EXPECT_EQ(shapes.size(), roster.characters.size()) << "every model its own";
    EXPECT_GE(free, 1);
}

// Walks the kinds in list order, which carries meaning: the monster must be the last entry, and at
// least two plain kinds must come before it.
TEST(Obstacles, RunFromPlainKindsToAMonsterAndOneThrowsWrecks) {
    RealScene scene;
    const std::vector<Template> kinds = content::ObstacleKinds();
    int plain = 0;
    int volumes = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        GameObject& obstacle = Instantiate(kinds[i]);
        EXPECT_TRUE(obstacle.CompareTag("Obstacle"));
        ASSERT_NE(obstacle.GetComponent<Rigidbody>(), nullptr);
        const bool monster = obstacle.GetComponent<ObstacleController>()->isMonster;
        plain += !monster;
        // Holds in both directions: with four kinds, index 3 must be a monster and indices 0 to 2
        // must not be.
        EXPECT_EQ(monster, i + 1 == kinds.size()) << "the monster is the hardest";
        if (const ObstacleNE* volume = obstacle.GetComponentInChildren<ObstacleNE>()) {
            ++volumes;
            // The trigger collider is looked up on the object that carries ObstacleNE, so the two
            // must sit together even when that object is a child of the obstacle.
            EXPECT_TRUE(volume->GetComponent<BoxCollider>()->isTrigger());
        }
    }
    EXPECT_GE(plain, 2);
    EXPECT_EQ(volumes, 1);
}

// Checks lengths without asking for samples, so no clip has to be synthesised for it. Effects and
// the motor must lie between 0.02 and 3 seconds, music tracks must last at least 20.
TEST(Sounds, EverySlotHasAClipAndTheMusicLastsTensOfSeconds) {
    RealScene scene;
    Tarvo::SoundManager& sounds = *Tarvo::SoundManager::Instance();
    for (const Tarvo::Sound* slot :
         {&sounds.button, &sounds.gameOver, &sounds.tick, &sounds.rewarded, &sounds.unlock,
          &sounds.hitGold, &sounds.switchCharacter, &sounds.missle, &sounds.pcikup, &sounds.boom,
          &sounds.motorSound}) {
        // Fatal, since the lines below read through the clip.
        ASSERT_TRUE(slot->clip);
        EXPECT_GT(slot->clip->length(), 0.02f) << slot->clip->name();
        EXPECT_LT(slot->clip->length(), 3.0f) << slot->clip->name();
    }
    ASSERT_GE(sounds.musicTracks.size(), 3u);
    for (const Tarvo::Sound& track : sounds.musicTracks) {
        EXPECT_GE(track.clip->length(), 20.0f) << track.clip->name();
    }
    // The test has stepped no frame itself, so the music must already be playing once RealScene is
    // constructed.
    EXPECT_TRUE(sounds.bgmSource->isPlaying()) << "the music starts with the scene";
}

// Gathers the eleven named slots and then the music tracks. The pointers lead into the manager
// itself, so they hold only while it lives and its track list isn't resized. A new slot has to be
// added to this list by hand.
std::vector<const Tarvo::Sound*> EveryClip(const Tarvo::SoundManager& sounds) {
    std::vector<const Tarvo::Sound*> all = {&sounds.button,
                                            &sounds.gameOver,
                                            &sounds.tick,
                                            &sounds.rewarded,
                                            &sounds.unlock,
                                            &sounds.hitGold,
                                            &sounds.switchCharacter,
                                            &sounds.missle,
                                            &sounds.pcikup,
                                            &sounds.boom,
                                            &sounds.motorSound};
    for (const Tarvo::Sound& track : sounds.musicTracks) all.push_back(&track);
    return all;
}

// Samples are made on demand, and a silent run must not demand them. Three seconds of play plus
// one direct request for an effect must leave samplesMade false on each clip.
TEST(Sounds, ARunWithoutASoundCardMakesNoSamples) {
    RealScene scene;
    scene.manager().StartGame();
    scene.harness.Seconds(3);
    // Asked for directly, so at least one effect is requested whatever the run happens to meet.
    Tarvo::SoundManager::Instance()->PlaySound(Tarvo::SoundManager::Instance()->boom, false, false,
                                               1);
    scene.harness.Frames(1);
    for (const Tarvo::Sound* sound : EveryClip(*Tarvo::SoundManager::Instance())) {
        EXPECT_FALSE(sound->clip->samplesMade()) << sound->clip->name();
    }
}

// Compares the length a clip announces before synthesis with the one it has afterwards, and checks
// that the result is audible.
TEST(Sounds, EveryClipIsMadeToTheLengthItWasPlannedWith) {
    // In place before the samples are made, so that warnings raised during synthesis are caught.
    lf::LogCapture log;
    // Clips of the test's own: making the ones the game shares would leave them made for
    // every later test in the process.
    const content::SoundClips clips = content::MakeSoundClips();
    std::vector<std::shared_ptr<lf::AudioClip>> all(clips.effects.begin(), clips.effects.end());
    all.push_back(clips.motor);
    all.insert(all.end(), clips.music.begin(), clips.music.end());
    for (const std::shared_ptr<lf::AudioClip>& clip : all) {
        // Must be read before samples(), which makes the clip; read later, it could no longer show
        // a difference.
        const float planned = clip->length();
        const std::vector<float>& samples = clip->samples();
        EXPECT_FLOAT_EQ(clip->length(), planned) << clip->name();
        const auto loud = std::count_if(samples.begin(), samples.end(),
                                        [](float s) { return std::abs(s) > 0.01f; });
        // More than a tenth of the samples must exceed 0.01 in size: for 22050 samples, over 2205.
        // This catches a recipe that yields silence or a brief click.
        EXPECT_GT(loud, static_cast<long>(samples.size() / 10)) << clip->name();
        EXPECT_FALSE(clip->cacheKey().empty()) << clip->name();
    }
    EXPECT_TRUE(log.Texts(lf::LogLevel::Warning).empty())
        << "a clip's recipe and its planned length disagree";
}

// Looks at the scene as loaded, before a run starts: the body must be moved by physics with its
// rotation frozen, and its spin limit must match the controller's own field.
TEST(MainScene, TheVehicleDrivesOnItsBodyWithTheCameraBehindAndAbove) {
    RealScene scene;
    GameManager& run = scene.manager();
    PlayerController& player = *run.playerController;
    EXPECT_TRUE(player.gameObject().CompareTag("Player"));
    Rigidbody& body = *player.rigid;
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(body.useGravity());
    EXPECT_EQ(body.constraints(), MotionLocks::FreezeRotation);
    EXPECT_EQ(body.maxAngularVelocity(), player.maxAngularVelocity);
    EXPECT_NE(player.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(player.transform().position().x, 0);
    EXPECT_LT(run.horizontalThresholdSwipe, 1);
    EXPECT_LT(run.verticalThresholdSwipe, 1);
    const CameraController& rig = *player.cameraController;
    EXPECT_EQ(rig.originalDistance.x, 0) << "lane shifts in step with the lanes";
    EXPECT_GT(rig.originalDistance.y, 2);
    EXPECT_LT(rig.originalDistance.z, -5);
}

// Drives for a second, swipes right by a fifth of the screen's width, and gives the lane change
// another second to finish before the positions are read.
TEST(MainScene, ARunDrivesForwardAndASwipeChangesLane) {
    RealScene scene;
    // Switched on by hand here; the camera checks at the end rely on it following the vehicle.
    Camera::main()->GetComponent<CameraController>()->SetEnabled(true);
    PlayerController& player = *scene.manager().playerController;
    scene.manager().StartGame();
    scene.harness.Seconds(1);
    const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    scene.harness.platform().input().Swipe(centre, centre + Vec2(Screen::width() * 0.2f, 0), 3);
    scene.harness.Seconds(1);
    // One lane to the right of the start at x = 0 is x = 4.
    EXPECT_NEAR(player.transform().position().x, 4, 0.05);
    EXPECT_GT(player.transform().position().z, 50);
    EXPECT_NEAR(Camera::main()->transform().position().x, 4, 0.2) << "the camera came along";
    // The distance along the road is compared with the resting offset, with 3 units of slack for
    // the lag.
    EXPECT_NEAR(Camera::main()->transform().position().z - player.transform().position().z,
                player.cameraController->originalDistance.z, 3.0)
        << "behind the vehicle, trailing a little at speed";
}

}  // namespace
