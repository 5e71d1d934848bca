/*
 * Checks sound playback against the frame clock, without a sound card, and the making of clips and
 * synthesised samples. Most source tests run on frames of 0.1 s with silent clips, so a number of
 * frames translates directly into seconds played. The source talks to the installed Audio output,
 * whose backend here records the volume of its voices. Expected times are kept off exact clip
 * ends, where rounding could tip the result either way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/FrameTimedAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace lf {
namespace {

// The null backend's clock, with the volume of every voice noted.
class RecordingBackend final : public AudioBackend {
  public:
    const char* name() const override { return "recording"; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        const VoiceId voice = inner.Play(clip, volume, loop);
        // The inner backend hands out the voice, so its number is known only after the call; the
        // volume is filed under it.
        volumes[voice] = volume;
        return voice;
    }
    void Stop(VoiceId voice) override { inner.Stop(voice); }
    void SetPaused(VoiceId voice, bool paused) override { inner.SetPaused(voice, paused); }
    void SetVolume(VoiceId voice, float volume) override {
        // Entries of ended voices stay in the map, so a late volume change must not touch them,
        // and readers have to ask the inner backend which voices still count.
        if (inner.IsActive(voice)) volumes[voice] = volume;
    }
    bool IsActive(VoiceId voice) const override { return inner.IsActive(voice); }

    // Volumes of the voices still sounding, loudest first.
    std::vector<float> ActiveVolumes() const {
        std::vector<float> active;
        for (const auto& [voice, volume] : volumes) {
            if (inner.IsActive(voice)) active.push_back(volume);
        }
        // Sorting through reverse iterators puts the largest first, so tests need not know in
        // which order the voices were started.
        std::sort(active.rbegin(), active.rend());
        return active;
    }

    NullAudioBackend inner;
    std::map<VoiceId, float> volumes;
};

std::shared_ptr<AudioClip> Silence(float seconds) {
    // At 1000 samples a second, 0.35 s becomes 350 zero samples; the length is all these tests
    // need.
    return synth::MakeClip("silence", std::vector<float>(static_cast<std::size_t>(seconds * 1000)),
                           1000);
}

struct AudioFixture : ::testing::Test {
    AudioFixture() {
        // The pointer is taken before ownership moves to the output, and it stays good as long as
        // that output keeps the backend.
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        audio.emplace(std::move(backend));
    }

    testing::Harness harness{1, 0.1};
    RecordingBackend* recorder;
    // Filled in the constructor's body, after the harness and the source exist. It is destroyed
    // before the harness, being declared later.
    std::optional<Audio> audio;
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioFixture, ATrackEndsAfterItsLengthInRealTime) {
    source.clip = Silence(1.0f);
    source.Play();
    // Nine frames are 0.9 s of the 1 s clip; two more make 1.1 s.
    harness.Frames(9);
    EXPECT_TRUE(source.isPlaying());
    harness.Frames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, PausingHoldsTheTrackAndLoopingKeepsItGoing) {
    source.clip = Silence(0.5f);
    source.Play();
    harness.Frames(3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Two seconds pass in the pause, four times the clip's length. With 0.3 s played before it and
    // 0.3 s after, the 0.5 s clip must end in the second stretch.
    harness.Frames(20);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying()) << "the pause does not count";
    harness.Frames(3);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // Three seconds, or six times round the clip.
    harness.Frames(30);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapWithoutCuttingTheClip) {
    source.clip = Silence(5);
    source.loop = true;
    source.Play();
    const auto shot = Silence(0.35f);
    source.PlayOneShot(shot, 1.0f);
    // The second shot starts 0.2 s after the first. At 0.4 s the first, 0.35 s long, is over while
    // the second is 0.2 s in; at 0.7 s both are over and the looping clip still plays.
    harness.Frames(2);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    EXPECT_TRUE(source.isPlaying());
    harness.Frames(2);
    EXPECT_EQ(source.oneShotsPlaying(), 1) << "the first ended after its own length";
    harness.Frames(3);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioFixture, OneShotsAreMutedWithTheirSource) {
    source.SetVolume(0.8f);
    source.clip = Silence(5);
    source.Play();
    source.PlayOneShot(Silence(5), 0.5f);
    // A shot sounds at the source's volume times its own: 0.8 x 0.5 = 0.4. Halving a float is
    // exact, so comparing without a tolerance works.
    EXPECT_EQ(recorder->ActiveVolumes(), (std::vector<float>{0.8f, 0.4f}));
    source.SetMute(true);
    EXPECT_EQ(recorder->ActiveVolumes(), (std::vector<float>{0, 0}));
    // Started while muted, this shot is a voice at volume 0 that keeps its own scale of 1, which
    // is why unmuting brings it up to 0.8.
    source.PlayOneShot(Silence(5), 1);
    EXPECT_EQ(recorder->ActiveVolumes(), (std::vector<float>{0, 0, 0}));
    source.SetMute(false);
    EXPECT_EQ(recorder->ActiveVolumes(), (std::vector<float>{0.8f, 0.8f, 0.4f}));
}

TEST_F(AudioFixture, DeactivatingTheObjectStopsEverything) {
    source.clip = Silence(5);
    source.Play();
    source.PlayOneShot(Silence(5));
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // The voices must be gone from the backend too, not merely reported as stopped by the source.
    EXPECT_TRUE(recorder->ActiveVolumes().empty());
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "an inactive source stays silent";
}

TEST(AudioSource, IsSilentWithoutAnOutput) {
    // No Audio output is created here, so both kinds of play have to return quietly and leave
    // nothing counted as playing.
    testing::Harness harness;
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.clip = Silence(1);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
}

// A device that has yet to play anything it was given: its voices go only when stopped.
class LateDevice final : public AudioBackend {
  public:
    const char* name() const override { return "late"; }
    VoiceId Play(const AudioClip&, float, bool) override {
        // Voices count up from 1, so in the test below the track is 1 and the loop is 2.
        playing.push_back(playing.size() + 1);
        return playing.back();
    }
    void Stop(VoiceId voice) override { std::erase(playing, voice); }
    void SetPaused(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsActive(VoiceId voice) const override {
        return std::find(playing.begin(), playing.end(), voice) != playing.end();
    }
    std::vector<VoiceId> playing;
};

TEST(FrameTimedAudioBackend, TheDeviceFollowsTheFrameClockHoweverLateItPlays) {
    testing::Harness harness{1, 0.1};
    auto owned = std::make_unique<LateDevice>();
    LateDevice& device = *owned;
    FrameTimedAudioBackend timed(std::move(owned));
    // The clips are temporary and the test lets go of them once Play returns.
    const VoiceId track = timed.Play(*Silence(0.5f), 1, false);
    const VoiceId loop = timed.Play(*Silence(0.1f), 1, true);
    harness.Frames(3);
    timed.Update();
    EXPECT_TRUE(timed.IsActive(track));
    EXPECT_EQ(device.playing.size(), 2u);
    // Now at 0.6 s, past the track's 0.5 s. The track counts as ended before Update runs; Update
    // is what then stops it on the device, while the loop outlasts its 0.1 s.
    harness.Frames(3);
    EXPECT_FALSE(timed.IsActive(track)) << "the game hears the clock, not the device";
    timed.Update();
    EXPECT_EQ(device.playing, std::vector<VoiceId>{2}) << "the track does not sound on";
    EXPECT_TRUE(timed.IsActive(loop));
}

TEST(AudioClip, KnowsItsFramesAndLength) {
    // Seven values in two channels make three frames and one value left over. At four frames a
    // second that is 0.75 s. Samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes
    // -1.
    const std::int16_t pcm[] = {0, 16384, -32768, 32767, 8192, -8192, 1};
    const auto clip = AudioClip::FromPcm16("stereo", pcm, 2, 4);
    EXPECT_EQ(clip->frames(), 3u) << "a partial last frame is dropped";
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples()[2], -1.0f);
}

TEST(AudioClip, ADeferredClipKnowsItsLengthAndIsMadeOnceToTheSameSamples) {
    const auto recipe = [] { return synth::Sweep(synth::Wave::Saw, 200, 800, 0.3f, 0.5f, 8000); };
    int made = 0;
    // The 2400 planned frames are 0.3 s at 8000 a second, matching the recipe. The length comes
    // from this plan, so asking for it must not run the maker.
    const auto deferred = AudioClip::Deferred("sweep", 1, 8000, 2400, [&] {
        ++made;
        return recipe();
    });
    const auto atOnce = synth::MakeClip("sweep", recipe(), 8000);
    EXPECT_FLOAT_EQ(deferred->length(), atOnce->length());
    EXPECT_FALSE(deferred->samplesMade());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(deferred->samples(), atOnce->samples());
    // Asked for a second time on purpose: the count below must still be 1.
    EXPECT_EQ(deferred->samples(), atOnce->samples());
    EXPECT_TRUE(deferred->samplesMade());
    EXPECT_EQ(made, 1);
}

TEST(AudioClip, ADeferredClipIsFittedToItsPlannedLength) {
    struct Case {
        std::size_t madeSamples;
        bool warned;
    };
    // Two channels of 500 frames plan 1000 samples. Four samples more or less is taken as rounding
    // and fixed silently; 200 too many or none at all is fixed with a warning. Surplus samples are
    // cut off and missing ones filled with zeros, so the last sample is 0 when too few were made.
    for (const Case& c : {Case{1000, false}, Case{1004, false}, Case{996, false}, Case{1200, true},
                          Case{0, true}}) {
        LogCapture log;
        const auto clip = AudioClip::Deferred(
            "planned", 2, 1000, 500, [&] { return std::vector<float>(c.madeSamples, 0.25f); });
        ASSERT_EQ(clip->samples().size(), 1000u) << c.madeSamples;
        EXPECT_FLOAT_EQ(clip->samples().back(), c.madeSamples >= 1000 ? 0.25f : 0.0f);
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), c.warned ? 1u : 0u) << c.madeSamples;
    }
}

TEST(Synth, TonesHaveTheirPitchAndLength) {
    const auto tone = synth::Tone(synth::Wave::Sine, 441, 1.0f, 0.5f, 44100);
    ASSERT_EQ(tone.size(), 44100u);
    int rising = 0;
    // A sine rises through zero once per cycle, so one second at 441 Hz gives about 441 crossings.
    // One may be lost at the edges, as the first sample has no predecessor.
    for (std::size_t i = 1; i < tone.size(); ++i) rising += tone[i - 1] < 0 && tone[i] >= 0;
    EXPECT_NEAR(rising, 441, 1);
    float peak = 0;
    // A cycle has 100 samples, so one lies close enough to the crest for the peak to match within
    // the tolerance.
    for (float s : tone) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);

    const auto sweep = synth::Sweep(synth::Wave::Square, 200, 800, 1.0f, 0.5f, 8000);
    int firstHalf = 0, secondHalf = 0;
    for (std::size_t i = 1; i < sweep.size(); ++i) {
        const bool up = sweep[i - 1] < 0 && sweep[i] > 0;
        (i < sweep.size() / 2 ? firstHalf : secondHalf) += up;
    }
    // A steady rise from 200 to 800 Hz averages 350 Hz in the first half and 650 Hz in the second,
    // well above the factor of 1.5 asked for.
    EXPECT_GT(secondHalf, firstHalf * 3 / 2) << "the pitch rises";
}

TEST(Synth, EnvelopesNoiseAndMixing) {
    auto noise = synth::Noise(0.5f, 1.0f, 7, 1000);
    EXPECT_EQ(noise, synth::Noise(0.5f, 1.0f, 7, 1000));
    EXPECT_NE(noise, synth::Noise(0.5f, 1.0f, 8, 1000));
    for (float s : noise) ASSERT_LE(std::abs(s), 1.0f);

    std::vector<float> flat(1000, 1.0f);
    // At 1000 samples a second the attack ends at sample 100 and the decay at 200. The level then
    // holds at 0.5 until the release takes the last 200 samples down to nearly 0.
    synth::ApplyEnvelope(flat, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f},
                         1000);
    EXPECT_FLOAT_EQ(flat[0], 0);
    EXPECT_NEAR(flat[100], 1, 0.02f);
    EXPECT_NEAR(flat[500], 0.5f, 1e-6f);
    EXPECT_NEAR(flat[999], 0, 0.01f);

    std::vector<float> mix(100, 0.25f);
    // The offset of 0.05 s is sample 50, and 0.5 at half gain adds 0.25. Samples 50 to 99
    // therefore become 0.5, and the mix grows to 150 samples, its tail holding the added sound
    // alone.
    synth::MixInto(mix, std::vector<float>(100, 0.5f), 0.05f, 0.5f, 1000);
    ASSERT_EQ(mix.size(), 150u);
    EXPECT_FLOAT_EQ(mix[49], 0.25f);
    EXPECT_FLOAT_EQ(mix[50], 0.5f);
    EXPECT_FLOAT_EQ(mix[149], 0.25f);
    // Scales the peak of 0.5 up to 1.
    synth::Normalize(mix, 1);
    EXPECT_FLOAT_EQ(mix[50], 1);
}

}  // namespace
}  // namespace lf
