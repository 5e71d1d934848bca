/*
 * Runs the sound service against a backend that records the plays and their volumes. SoundScene
 * loads a scene with the service and its four audio sources, after storing the music and sound
 * switches if a test gives them. Tests then call the service, step simulated time in frames of 0.1
 * s, and read the recorded plays, the service's state and the events heard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "services/SoundManager.h"
#include "support/Harness.h"
#include "support/Listening.h"
#include "support/RecordingAudio.h"

namespace {

using Tarvo::PlayingState;
using Tarvo::Sound;
using Tarvo::SoundManager;

using lf::testing::RecordingBackend;

// At a rate of 1000, one second is 1000 zero samples.
std::shared_ptr<lf::AudioClip> Silence(const char* name, float seconds) {
    return lf::synth::MakeClip(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000)),
                               1000);
}

// The sound service with one-second clips; the switches as stored before it starts.
struct SoundScene {
    // The order matters: the recorder's address is taken before its ownership moves to the audio,
    // and the switches are stored before LoadScene runs the service's first frame. An empty
    // argument stores nothing, as on a first launch.
    explicit SoundScene(std::optional<int> music = {}, std::optional<int> sound = {}) {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        audio.emplace(std::move(backend));
        if (music) lf::Preferences::SetInt("MusicPreference", *music);
        if (sound) lf::Preferences::SetInt("SoundPreference", *sound);
        harness.LoadScene("Sound", [this] {
            lf::GameObject& object = lf::GameObject::Create("Sound");
            service = &object.AddComponent<SoundManager>();
            const auto source = [&object](const char* name) -> lf::AudioSource& {
                return lf::GameObject::Create(name, object.transform())
                    .AddComponent<lf::AudioSource>();
            };
            service->bgmSource = source("Music");
            service->sfxSource = source("Effects");
            service->specialSfxSource = source("Special");
            service->motorSource = source("Motor");
            service->button.clip = Silence("button", 1);
            service->motorSound.clip = Silence("motor", 1);
            service->musicTracks = {{Silence("trackA", 1), 0}, {Silence("trackB", 1), 0}};
        });
    }
    int MusicPlays() const { return recorder->PlaysOf("trackA") + recorder->PlaysOf("trackB"); }
    SoundManager& sounds() { return *service; }

    // Declared first, so the engine and the in-memory preferences exist before the constructor's
    // body uses them, and the listeners below are removed before the engine goes. The event
    // vectors likewise precede the listeners that write to them.
    lf::testing::Harness harness{1, 0.1};
    std::vector<bool> musicEvents;
    std::vector<bool> soundEvents;
    lf::testing::Listening<bool> musicHeard{SoundManager::MusicStatusChanged(),
                                            [this](bool on) { musicEvents.push_back(on); }};
    lf::testing::Listening<bool> soundHeard{SoundManager::SoundStatusChanged(),
                                            [this](bool on) { soundEvents.push_back(on); }};
    RecordingBackend* recorder = nullptr;
    std::optional<lf::Audio> audio;
    SoundManager* service = nullptr;
};

TEST(SoundManager, OnAFirstLaunchBothSwitchesAreOnAndMusicStarts) {
    SoundScene scene;
    EXPECT_FALSE(scene.sounds().IsMusicOff());
    EXPECT_FALSE(scene.sounds().IsSoundOff());
    EXPECT_TRUE(scene.sounds().bgmSource->isPlaying());
    EXPECT_EQ(scene.sounds().musicState, PlayingState::Playing);
    // The listeners were attached before the scene was loaded, so an event raised at start-up
    // would show up in these vectors.
    EXPECT_TRUE(scene.musicEvents.empty()) << "applying the stored switches changes nothing";
    EXPECT_TRUE(scene.soundEvents.empty());
}

TEST(SoundManager, OverlappingPlaysShareTheVolumeAndAnEighthIsDropped) {
    SoundScene scene;
    Sound& button = scene.sounds().button;
    for (int i = 0; i < 8; ++i) scene.sounds().PlaySound(button, false, true, 1);
    const std::vector<float> volumes = scene.recorder->VolumesOf("button");
    ASSERT_EQ(volumes.size(), 7u);
    // The copy at index i gets 1 / (i + 1) of the volume: 1, 0.5, 0.33 and so on, down to about
    // 0.14 for the seventh. The eighth call leaves no play behind.
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(volumes[i], 1.0f / (i + 1)) << i;
    EXPECT_EQ(button.simultaneousPlayCount, 7);
    // At 0.55 s the places are still taken; at 0.75 s the 0.7 s mark of the one-second clip has
    // passed.
    scene.harness.Seconds(0.55);
    EXPECT_EQ(button.simultaneousPlayCount, 7);
    scene.harness.Seconds(0.2);
    EXPECT_EQ(button.simultaneousPlayCount, 0) << "a place frees after 70% of the clip";
    scene.sounds().PlaySound(button, false, true, 0.5f);
    EXPECT_FLOAT_EQ(scene.recorder->VolumesOf("button").back(), 0.5f);
}

// The second argument sends the plays to the special effects source, and the third, false, turns
// off the sharing of volume, so all three copies keep 0.8.
TEST(SoundManager, WithoutScalingEveryCopyPlaysAtTheMaximum) {
    SoundScene scene;
    for (int i = 0; i < 3; ++i) scene.sounds().PlaySound(scene.sounds().button, true, false, 0.8f);
    EXPECT_EQ(scene.recorder->VolumesOf("button"), std::vector<float>(3, 0.8f));
    EXPECT_EQ(scene.sounds().specialSfxSource->oneShotsPlaying(), 3);
    EXPECT_EQ(scene.sounds().sfxSource->oneShotsPlaying(), 0);
}

TEST(SoundManager, ASoundWithoutAClipHoldsItsPlaceForOneSecond) {
    SoundScene scene;
    Sound silent;
    scene.sounds().PlaySound(silent, false, true, 1);
    // A one-second clip would have freed its place at 0.7 s, so a place still held at 0.85 s shows
    // that a missing clip counts for the full second. By 1.05 s it is free.
    scene.harness.Seconds(0.85);
    EXPECT_EQ(silent.simultaneousPlayCount, 1);
    scene.harness.Seconds(0.2);
    EXPECT_EQ(silent.simultaneousPlayCount, 0);
}

TEST(SoundManager, TheShuffleStartsAnotherTrackWhenOneEnds) {
    SoundScene scene;
    ASSERT_EQ(scene.MusicPlays(), 1);
    // The first one-second track has ended by 1.25 s and its follower has not, which makes exactly
    // two plays.
    scene.harness.Seconds(1.25);
    EXPECT_EQ(scene.MusicPlays(), 2);
    EXPECT_TRUE(scene.sounds().bgmSource->isPlaying());
    scene.sounds().StopMusic();
    scene.harness.Seconds(2);
    EXPECT_EQ(scene.MusicPlays(), 2) << "stopped music stays silent";
}

TEST(SoundManager, WithMusicOffARunsTrackPlaysMutedAndNoNextOneFollows) {
    SoundScene scene(0);
    EXPECT_EQ(scene.MusicPlays(), 0) << "no music at start-up";
    scene.sounds().PlayRandomMusic();
    ASSERT_EQ(scene.MusicPlays(), 1);
    EXPECT_EQ(scene.recorder->plays.back().volume, 0) << "muted";
    scene.harness.Seconds(2.5);
    EXPECT_EQ(scene.MusicPlays(), 1);
    scene.sounds().ToggleMusic();
    EXPECT_EQ(scene.MusicPlays(), 2) << "switching music on starts a track at once";
    EXPECT_GT(scene.recorder->plays.back().volume, 0);
    EXPECT_EQ(scene.musicEvents, std::vector<bool>{true});
}

TEST(SoundManager, PauseAndResumeOnlyMoveBetweenPlayingAndPaused) {
    SoundScene scene;
    SoundManager& sounds = scene.sounds();
    sounds.ResumeMusic();
    EXPECT_EQ(sounds.musicState, PlayingState::Playing);
    sounds.PauseMusic();
    EXPECT_EQ(sounds.musicState, PlayingState::Paused);
    scene.harness.Seconds(2);
    EXPECT_EQ(scene.MusicPlays(), 1) << "a paused track does not end";
    sounds.ResumeMusic();
    EXPECT_EQ(sounds.musicState, PlayingState::Playing);
    sounds.StopMusic();
    // Pausing works only from Playing, so stopped music stays Stopped.
    sounds.PauseMusic();
    EXPECT_EQ(sounds.musicState, PlayingState::Stopped);
}

TEST(SoundManager, SwitchesStoreTheirValueAndRaiseEventsOnlyOnChange) {
    SoundScene scene;
    SoundManager& sounds = scene.sounds();
    sounds.SetSoundOn(true);
    sounds.SetMusicOn(true);
    sounds.SetSoundOn(false);
    sounds.SetSoundOn(false);
    sounds.ToggleSound();
    sounds.ToggleMusic();
    sounds.ToggleMusic();
    // Both switches start on, so the first two calls raise nothing. Sound then goes off, off again
    // and on, which gives false and true; the two music toggles give the same pair. The default of
    // -1 below would reveal a value that was never stored.
    EXPECT_EQ(scene.soundEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(scene.musicEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(lf::Preferences::GetInt("SoundPreference", -1), 1);
    EXPECT_EQ(lf::Preferences::GetInt("MusicPreference", -1), 1);
}

TEST(SoundManager, TheSoundSwitchMutesEffectsButNotARunningEngineLoop) {
    SoundScene scene;
    SoundManager& sounds = scene.sounds();
    sounds.PlayMotorSound();
    ASSERT_TRUE(sounds.motorSource->isPlaying());
    EXPECT_FLOAT_EQ(scene.recorder->VolumesOf("motor").back(), 0.15f);
    sounds.SetSoundOn(false);
    EXPECT_TRUE(sounds.sfxSource->mute());
    EXPECT_TRUE(sounds.specialSfxSource->mute());
    EXPECT_FALSE(sounds.motorSource->mute());
    scene.harness.Seconds(2.5);
    EXPECT_TRUE(sounds.motorSource->isPlaying()) << "it loops";
    // The switch is read when the engine sound is asked for: the running loop goes on, but this
    // call adds no play.
    sounds.PlayMotorSound();
    EXPECT_EQ(scene.recorder->PlaysOf("motor"), 1) << "read again, sound off: nothing starts";
    sounds.StopMotorSound();
    EXPECT_FALSE(sounds.motorSource->isPlaying());
}

TEST(SoundManager, ANewcomerRemovesItselfAndTheFirstServes) {
    SoundScene scene;
    // No frame runs between adding the component and the check, so the newcomer must remove itself
    // within AddComponent.
    SoundManager& second = lf::GameObject::Create("Again").AddComponent<SoundManager>();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(SoundManager::Instance(), scene.service);
}

}  // namespace
