/*
 * Exercises SdlMixerBackend against the real SDL_mixer, mostly on SDL's dummy driver, which needs
 * no sound card. A play returns a voice at once; if its clip isn't ready, a worker thread makes it
 * and a later Update starts the sound, so tests step Update through FramesUntil. Clips are
 * deferred and count or record their making, which shows whether the cache or the worker did the
 * job. The later tests hold the worker at a Gate to look at a voice while it waits. Mixer channels
 * belong to the whole process, so ChannelsSounding counts them across voices.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "support/ScopedVariable.h"

namespace lf {
namespace {

using namespace std::chrono_literals;

// Mixer channels sounding now: playing and not paused.
int ChannelsSounding() {
    int sounding = 0;
    for (int channel = 0; channel < SdlMixerBackend::kChannels; ++channel) {
        // Each term adds 0 or 1; a paused channel still reports as playing, hence the second test.
        sounding += Mix_Playing(channel) && !Mix_Paused(channel);
    }
    return sounding;
}

// Runs frames (the backend's Update) until `done`, for at most a few seconds.
bool FramesUntil(SdlMixerBackend& backend, const std::function<bool()>& done) {
    // 500 rounds with a pause of 10 ms make about 5 s at the longest. The condition is tested
    // after Update, so it sees what that frame started.
    for (int frame = 0; frame < 500; ++frame) {
        backend.Update();
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(SdlMixerBackend, PlaysOnTheDummyDriver) {
    // Must be set before Open, which picks the driver.
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driver(), "dummy");

    const auto beep = synth::MakeClip("beep", synth::Tone(synth::Wave::Sine, 880, 0.1f), 22050);
    const VoiceId short_ = backend->Play(*beep, 1, false);
    const VoiceId looped = backend->Play(*beep, 0.5f, true);
    // Zero is the value for a play that got no voice.
    ASSERT_NE(short_, 0u);
    ASSERT_NE(looped, short_);
    EXPECT_TRUE(backend->IsActive(short_));
    // Waits for both voices to sound before one is paused, so the pause acts on a playing channel.
    ASSERT_TRUE(FramesUntil(*backend, [] { return ChannelsSounding() == 2; }));
    backend->SetPaused(looped, true);
    // Far longer than the 0.1 s beep, so the short voice must have ended, while the paused loop
    // still counts as active.
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(backend->IsActive(short_)) << "the dummy driver consumes sound in real time";
    EXPECT_TRUE(backend->IsActive(looped));
    backend->Stop(looped);
    EXPECT_FALSE(backend->IsActive(looped));
}

TEST(SdlMixerBackend, FallsBackToTheDummyDriverWhenTheDeviceFails) {
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    // Starts capturing before Open, which is where the warning is logged.
    LogCapture log;
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driver(), "dummy");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("using the dummy driver"), std::string::npos);
}

// What the process writes to its standard error while `action` runs.
std::string StandardErrorOf(const std::function<void()>& action) {
    // Redirects the descriptor itself and not just the C stream, so output written by a library
    // below is caught too. The flush here sends text already buffered to the real standard error
    // and keeps it out of the capture.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    // A second descriptor for the real standard error, kept to put it back afterwards.
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    // Text still buffered must go out before the descriptor is switched back, or it would land on
    // the console and be missing from the result.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The writes left the file position at the end, so reading has to start over.
    std::rewind(capture);
    std::string text;
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

TEST(SdlMixerBackend, KeepsTheSoundLibrarysOwnComplaintsOffTheConsole) {
    const testing::ScopedVariable driver("SDL_AUDIODRIVER",
                                         "alsa");  // without a sound card, it fails loudly
    std::unique_ptr<SdlMixerBackend> backend;
    // Only the printing of Open is captured. With a working sound card nothing fails and the check
    // holds as well.
    const std::string printed = StandardErrorOf([&] { backend = SdlMixerBackend::Open(); });
    EXPECT_NE(backend, nullptr);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

// A fresh folder for the converted-clip cache, removed afterwards.
struct CacheFolder {
    CacheFolder() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lanefire-audio-cache-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~CacheFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Builds a clip whose samples are made on demand, counting each making in `made`, which must
// therefore outlive the clip's maker. The announced 4410 frames are 0.2 s at 22050 Hz. The cache
// key is the same on each call, so separate clips made here share one cache file.
std::shared_ptr<AudioClip> DeferredSweep(int& made) {
    auto clip = AudioClip::Deferred("sweep", 1, 22050, 4410, [&made] {
        ++made;
        return synth::Sweep(synth::Wave::Saw, 300, 900, 0.2f, 0.5f, 22050);
    });
    clip->SetCacheKey("test1-sweep");
    return clip;
}

TEST(SdlMixerBackend, ACachedClipPlaysTheSameBytesWithoutBeingMadeAgain) {
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    // Declared before the backends, so the folder is removed after they have gone.
    const CacheFolder cache;
    std::vector<std::uint8_t> fresh;
    {
        auto backend = SdlMixerBackend::Open();
        ASSERT_NE(backend, nullptr);
        backend->SetCacheFolder(cache.path);
        int made = 0;
        const auto clip = DeferredSweep(made);
        const auto bytes = backend->DeviceBytes(*clip);
        // Copied out, to be compared after this backend is destroyed at the end of the block.
        fresh.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(made, 1);
    }
    ASSERT_FALSE(fresh.empty());
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder(cache.path);
    // A counter of its own for the second backend: it stays at 0 only if the bytes came from the
    // file.
    int made = 0;
    const auto clip = DeferredSweep(made);
    const auto cached = backend->DeviceBytes(*clip);
    EXPECT_EQ(std::vector<std::uint8_t>(cached.begin(), cached.end()), fresh);
    EXPECT_EQ(made, 0) << "found in the cache, the clip need not be made";
    EXPECT_NE(backend->Play(*clip, 1, false), 0u);

    // Without the cache the same clip converts to the same bytes.
    backend->SetCacheFolder({});
    int madeAgain = 0;
    // A new clip, so that bytes the backend already holds for the earlier one can't answer for it.
    const auto uncached = DeferredSweep(madeAgain);
    const auto bytes = backend->DeviceBytes(*uncached);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fresh);
}

TEST(SdlMixerBackend, ADamagedCacheFileIsMadeAnew) {
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    const CacheFolder cache;
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder(cache.path);
    int made = 0;
    const auto clip = DeferredSweep(made);
    const std::size_t size = backend->DeviceBytes(*clip).size();
    ASSERT_GT(size, 0u);
    for (const auto& entry : std::filesystem::directory_iterator(cache.path)) {
        // Samples are kept as 16 bits in one channel, 2 bytes a frame, so 3 bytes can't be a whole
        // number of frames.
        std::filesystem::resize_file(entry.path(), 3);  // not a whole frame
    }
    // The second backend opens while the first is still there, so closing the first must leave the
    // second working.
    auto again = SdlMixerBackend::Open();
    backend.reset();
    ASSERT_NE(again, nullptr);
    again->SetCacheFolder(cache.path);
    EXPECT_EQ(again->DeviceBytes(*DeferredSweep(made)).size(), size);
    // Once for each backend: the damaged file must not be taken for the clip.
    EXPECT_EQ(made, 2);
}

TEST(SdlMixerBackend, KeepsTheClipsOwnSamplesAsSixteenBitAndRemakesAStaleCache) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const CacheFolder cache;
    // What an earlier version kept: the device's copy, under a name of its own.
    const std::filesystem::path stale = cache.path / "test1-sweep-44100hz-2ch-f32784.pcm";
    // Gives the stale file 4410 * 4 = 17640 bytes of filler, so it is neither empty nor cut short
    // in the middle of a sample.
    std::ofstream(stale, std::ios::binary) << std::string(4410 * 4, 'x');
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder(cache.path);
    int made = 0;
    const auto clip = DeferredSweep(made);
    const auto bytes = backend->DeviceBytes(*clip);
    EXPECT_EQ(made, 1) << "the stale copy is not read";
    EXPECT_FALSE(std::filesystem::exists(stale)) << "and not left behind";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(cache.path)) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    // The name carries the clip's own rate and channel count, not the device's, and the size below
    // follows from it: 4410 frames of 2 bytes are 8820 bytes.
    EXPECT_EQ(files[0].filename(), "test1-sweep-22050hz-1ch-s16.pcm");
    EXPECT_EQ(std::filesystem::file_size(files[0]), 4410u * sizeof(std::int16_t));

    backend->SetCacheFolder({});
    int madeAgain = 0;
    const auto uncached = DeferredSweep(madeAgain);
    const auto direct = backend->DeviceBytes(*uncached);
    // The conversion that wrote the cache and the one without a cache must agree byte for byte.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              std::vector<std::uint8_t>(direct.begin(), direct.end()));
}

TEST(SdlMixerBackend, PreparesClipsAheadOnAWorkerThread) {
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder({});
    // Sized at once and not grown afterwards, because each clip's maker holds a reference to its
    // element.
    std::vector<int> made(3, 0);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int& count : made) clips.push_back(DeferredSweep(count));
    backend->PrepareAhead(clips);
    // A play in the meantime waits without blocking; each clip is made once all the same.
    EXPECT_NE(backend->Play(*clips[2], 1, false), 0u);
    // DeviceBytes returns once the clip is ready, so after this loop the makers have finished and
    // the counts can be read.
    for (const auto& clip : clips) EXPECT_FALSE(backend->DeviceBytes(*clip).empty());
    EXPECT_EQ(made, std::vector<int>({1, 1, 1}));
}

// In a process that has converted no sound yet, the worker readies one clip while the calling
// thread readies another: whether both came out as sound.
bool BothSoundWhenReadiedAtOnce() {
    // PrepareAhead gives one clip to the worker, and DeviceBytes converts the other on this thread
    // without waiting for the first. The final call then collects the worker's clip. A backend
    // that fails to open counts as failure.
    auto backend = SdlMixerBackend::Open();
    if (!backend) return false;
    backend->SetCacheFolder({});
    int made = 0;
    const auto ahead = DeferredSweep(made);
    const auto asked = DeferredSweep(made);
    backend->PrepareAhead({ahead});
    const bool askedSounds = !backend->DeviceBytes(*asked).empty();
    return askedSounds && !backend->DeviceBytes(*ahead).empty();
}

// Only the first conversions of a process can meet the sound library unprepared, so each try
// is a process of its own.
TEST(SdlMixerBackend, ReadiesClipsOnTwoThreadsAtOnceInAFreshProcess) {
    // Set in the parent, since forked children inherit the environment.
    const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    constexpr int kTries = 100;
    std::vector<pid_t> tries;
    for (int i = 0; i < kTries; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit ends the child without running exit handlers or flushing the buffers copied from
        // the parent, which would repeat the test program's output.
        if (child == 0) _exit(BothSoundWhenReadiedAtOnce() ? 0 : 1);
        tries.push_back(child);
    }
    int silent = 0;
    // The children are started first and collected here, so they run side by side, which varies
    // the timing between their threads.
    for (const pid_t child : tries) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child that crashed or was killed counts as silent too, not just one that returned 1.
        silent += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    EXPECT_EQ(silent, 0) << "processes of " << kTries << " had a clip without sound";
}

// Holds a clip's making until the test lets it go (or a while has passed, so that a play
// that wrongly makes its clip itself fails the test instead of hanging it).
struct Gate {
    // Sets the flag under the lock, so a waiter can't miss the signal between testing the flag and
    // going to sleep. The gate stays open, and later waiters pass straight through.
    void Open() {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Records its arrival before sleeping, so Entered tells a test that the worker is held here.
    // If the gate is already open the predicate lets it pass at once; otherwise it gives up after
    // 5 s and the clip is made anyway.
    void Wait() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.wait_for(lock, 5s, [this] { return open; });
    }
    bool Entered() {
        const std::lock_guard lock(mutex);
        return entered;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
};

// A mixer and a clip whose maker waits at a gate, noting what it made and on which thread.
struct HeldClip : ::testing::Test {
    // The driver variable is needed only while Open runs, so it may be restored when the
    // constructor ends.
    HeldClip() {
        const testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
        backend = SdlMixerBackend::Open();
        backend->SetCacheFolder({});
    }
    ~HeldClip() override {
        gate->Open();  // the worker finishes its clip before the backend goes
        // Reset by hand because `backend` is the first member and would be destroyed last, after
        // the lock and lists that the worker's clip makers still write to.
        backend.reset();
    }

    // Makes a deferred tone that records its name and thread when synthesised. The maker keeps its
    // own share of the gate that is current now, so a test may later put a new gate in the fixture
    // without affecting this clip. With `held` false it doesn't stop at the gate.
    std::shared_ptr<AudioClip> Clip(const char* name, float seconds, bool held) {
        const auto frames = static_cast<std::size_t>(seconds * 22050);
        return AudioClip::Deferred(
            name, 1, 22050, frames, [this, gate = gate, name, seconds, held] {
                if (held) gate->Wait();
                // Taken after the gate, or Made would block for as long as the clip is held.
                const std::lock_guard lock(madeLock);
                made.emplace_back(name);
                makers.push_back(std::this_thread::get_id());
                return synth::Tone(synth::Wave::Sine, 440, seconds, 0.5f, 22050);
            });
    }
    // Once the worker holds at the gate, lets it make the clip, waits until it has, and runs
    // the frame after.
    void Release(const AudioClip& clip) {
        ASSERT_TRUE(FramesUntil(*backend, [this] { return gate->Entered(); }));
        gate->Open();
        // Called for its wait: it returns when the clip is ready, so the Update below can start
        // the voices that were waiting.
        backend->DeviceBytes(clip);
        backend->Update();
    }
    // Returns a copy taken under the lock, since the worker may still be adding names.
    std::vector<std::string> Made() {
        const std::lock_guard lock(madeLock);
        return made;
    }

    std::unique_ptr<SdlMixerBackend> backend;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::mutex madeLock;
    std::vector<std::string> made;
    std::vector<std::thread::id> makers;
};

TEST_F(HeldClip, APlayNeverWaitsForItsClipAndStartsOnceTheWorkerHasMadeIt) {
    ASSERT_NE(backend, nullptr);
    // Two seconds long, so the brief hold at the gate leaves most of the sound still to come.
    const auto clip = Clip("held", 2, true);
    const VoiceId voice = backend->Play(*clip, 0.25f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsActive(voice)) << "it counts as playing while it waits";
    backend->Update();
    EXPECT_EQ(ChannelsSounding(), 0);
    // Changed while the voice is still waiting; the new value has to be remembered until the
    // channel starts.
    backend->SetVolume(voice, 0.5f);
    Release(*clip);
    EXPECT_TRUE(backend->IsActive(voice));
    ASSERT_EQ(ChannelsSounding(), 1);
    for (int channel = 0; channel < SdlMixerBackend::kChannels; ++channel) {
        if (Mix_Playing(channel)) {
            // A volume of -1 asks for the current one without changing it. Half of MIX_MAX_VOLUME,
            // 128, is 64; the 0.25 given to Play would have left 32.
            EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2) << "the latest volume set";
        }
    }
    {
        const std::lock_guard lock(madeLock);
        ASSERT_EQ(makers.size(), 1u);
        EXPECT_NE(makers[0], std::this_thread::get_id()) << "made off the calling thread";
    }
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsActive(voice));
}

// Stopping a waiting voice cancels the start but not the making: the clip is finished by the
// worker, and a second play of it sounds at once, without another Update.
TEST_F(HeldClip, AVoiceStoppedBeforeItsClipIsReadyNeverSounds) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Clip("held", 2, true);
    const VoiceId voice = backend->Play(*clip, 1, true);
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsActive(voice));
    Release(*clip);
    EXPECT_FALSE(backend->IsActive(voice));
    EXPECT_EQ(ChannelsSounding(), 0);
    EXPECT_NE(backend->Play(*clip, 1, false), 0u) << "the clip itself plays";
    EXPECT_EQ(ChannelsSounding(), 1);
}

// Being paused must survive the wait: the voice stays active without sounding when its clip
// arrives, and starts after it is resumed.
TEST_F(HeldClip, AVoicePausedBeforeItsClipIsReadyStartsWhenResumed) {
    ASSERT_NE(backend, nullptr);
    const auto clip = Clip("held", 2, true);
    const VoiceId voice = backend->Play(*clip, 1, false);
    backend->SetPaused(voice, true);
    Release(*clip);
    EXPECT_TRUE(backend->IsActive(voice));
    EXPECT_EQ(ChannelsSounding(), 0);
    backend->SetPaused(voice, false);
    backend->Update();
    EXPECT_EQ(ChannelsSounding(), 1);
}

// Each case holds its clip for at least 150 ms. A 0.1 s effect is over by then and is dropped, a 4
// s track has most of its length left, and a loop has no end to miss. The clip of 0 seconds has no
// frames to play, so its voice must be given up even though it loops.
TEST_F(HeldClip, AClipReadyLateStartsUnlessMostOfItsMomentHasPassed) {
    ASSERT_NE(backend, nullptr);
    struct Case {
        const char* what;
        float seconds;
        bool loop;
        bool sounds;
    };
    for (const Case& c :
         {Case{"a short effect", 0.1f, false, false}, Case{"a loop", 0.1f, true, true},
          Case{"a track", 4, false, true}, Case{"a loop that cannot be played", 0, true, false}}) {
        // Needed for each case, and before Clip takes its share: the previous gate is already open
        // and wouldn't hold the worker.
        gate = std::make_shared<Gate>();
        const auto clip = Clip(c.what, c.seconds, true);
        const VoiceId voice = backend->Play(*clip, 1, c.loop);
        std::this_thread::sleep_for(150ms);
        Release(*clip);
        EXPECT_EQ(ChannelsSounding(), c.sounds ? 1 : 0) << c.what;
        EXPECT_EQ(backend->IsActive(voice), c.sounds) << c.what << ": no voice waits for good";
        // Frees the channel, so the next case counts from silence.
        backend->Stop(voice);
    }
}

// The worker is held on the first clip while two more are queued and a play asks for a fourth. The
// order of making must then be busy, wanted, and the prepared ones after it.
TEST_F(HeldClip, AClipAPlayWaitsForIsMadeBeforeTheOnesMerelyPreparedAhead) {
    ASSERT_NE(backend, nullptr);
    const auto busy = Clip("busy", 0.1f, true);
    const std::vector<std::shared_ptr<const AudioClip>> ahead = {busy, Clip("ahead1", 0.1f, false),
                                                                 Clip("ahead2", 0.1f, false)};
    backend->PrepareAhead(ahead);
    // Makes sure the worker has already taken the first clip; otherwise the wanted one could come
    // before it.
    ASSERT_TRUE(FramesUntil(*backend, [this] { return gate->Entered(); }));
    const auto wanted = Clip("wanted", 2, false);
    const VoiceId voice = backend->Play(*wanted, 1, false);
    gate->Open();
    ASSERT_TRUE(FramesUntil(*backend, [] { return ChannelsSounding() == 1; }));
    EXPECT_TRUE(backend->IsActive(voice));
    const std::vector<std::string> made = Made();
    // Two at least: the prepared clips may or may not be done by now, so the exact count is left
    // open.
    ASSERT_GE(made.size(), 2u);
    EXPECT_EQ(made[1], "wanted");
}

}  // namespace
}  // namespace lf
