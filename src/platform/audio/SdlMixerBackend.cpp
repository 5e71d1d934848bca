#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "platform/audio/SoundLibrary.h"
#include "platform/core/Format.h"
#include "platform/core/GameName.h"
#include "platform/core/Log.h"

namespace lf {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
// A sound that does not loop and could start only after this share of its length had passed
// is dropped: heard that late, it would belong to nothing on screen any more.
constexpr double kLateShare = 0.5;
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// Gives each backend its own number, so data a clip kept from an earlier backend is not taken for
// this one's.
std::atomic<std::uint64_t> lastSerial{0};

// On failure it leaves the audio subsystem as it was, so Open can try again with another driver.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A variable that is set but empty counts as unset.
const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Gives an empty vector on failure, which ChunkFor treats as nothing cached.
std::vector<Uint8> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return {};
    std::vector<Uint8> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    return bytes;
}

// Written aside and renamed into place, so a reader never sees half a file.
void WriteWholeFile(const std::filesystem::path& file, const std::vector<Uint8>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path partial = file;
    // The process id keeps two running copies from writing the same partial file. It lies in the
    // same folder as the target, so the rename need not cross file systems.
    partial += ".part" + std::to_string(getpid());
    {
        std::ofstream out(partial, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return;
    }
    std::filesystem::rename(partial, file, error);
    if (error) std::filesystem::remove(partial, error);
}

int MixerVolume(float volume) {
    // Maps 0..1 onto SDL_mixer's 0..128, so 0.3 becomes 38.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// The clip converted to the device's format, as SDL_mixer plays it.
struct SdlMixerBackend::Chunk final : AudioClip::BackendData {
    // The mixer's header points into these bytes without copying them, so they must not change
    // once chunk is set.
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() override {
        if (chunk) Mix_FreeChunk(chunk);  // the bytes are ours; this frees only the header
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    QuietSoundLibraryErrors();
    if (!OpenMixer()) {
        Debug::LogWarning(
            Format("Audio: no sound device ({0}), using the dummy driver", SDL_GetError()));
        // The environment may name the driver that just failed; the override beats it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenMixer();
        // The override is for this one attempt: a later mixer tries the environment's again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            Debug::LogError(
                Format("Audio: the dummy driver did not open either ({0})", SDL_GetError()));
            return nullptr;
        }
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    backend->serial_ = ++lastSerial;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    Mix_AllocateChannels(kChannels);
    Mix_QuerySpec(&backend->rate_, &backend->format_, &backend->channelsOut_);
    backend->cacheFolder_ = DefaultAudioCacheFolder();
    // SDL sets up its sample converters in the first conversion of the process, and a thread
    // converting meanwhile may find none and get no sound: that first one is made here, before
    // a worker can start.
    backend->Convert(1, backend->rate_ / 2, std::vector<Uint8>(64 * sizeof(Sint16), 0));
    return backend;
}

std::filesystem::path DefaultAudioCacheFolder() {
    // A page's files are in its own memory and go with it: a cache there would only be a
    // second copy of every sound.
    if (kInBrowser) return {};
    // The XDG rules say a relative XDG_CACHE_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyVariable("XDG_CACHE_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / GameFolderName();
    }
    if (const char* home = NonEmptyVariable("HOME")) {
        return std::filesystem::path(home) / ".cache" / GameFolderName();
    }
    return {};
}

SdlMixerBackend::SdlMixerBackend() : preparer_([this](const AudioClip& clip) { ChunkFor(clip); }) {
    voices_.reserve(kChannels * 2);
}

SdlMixerBackend::~SdlMixerBackend() {
    // Before the mixer closes: the worker may be loading a chunk into it.
    preparer_.Stop();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache keeps a clip's own samples, at its own rate and channels, as 16-bit numbers: a
// quarter of the device's copy of the music, which is made from them at each start.
std::filesystem::path SdlMixerBackend::CacheFileOf(const AudioClip& clip) const {
    if (cacheFolder_.empty() || clip.cacheKey().empty()) return {};
    return cacheFolder_ /
           Format("{0}-{1}hz-{2}ch-s16.pcm", clip.cacheKey(), clip.frequency(), clip.channels());
}

namespace {

std::vector<Uint8> SixteenBit(const std::vector<float>& samples) {
    std::vector<Uint8> bytes(samples.size() * sizeof(Sint16));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value =
            static_cast<Sint16>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(bytes.data() + i * sizeof(Sint16), &value, sizeof value);
    }
    return bytes;
}

// Files of the clip's key in another format (an earlier version's), which nothing reads.
void RemoveStaleCopies(const std::filesystem::path& current, const std::string& key) {
    std::error_code error;
    const std::string prefix = key + "-";
    for (std::filesystem::directory_iterator entry(current.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& file = entry->path();
        const std::string name = file.filename().string();
        if (file != current && name.starts_with(prefix) && name.ends_with(".pcm")) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
}

}  // namespace

std::vector<Uint8> SdlMixerBackend::Convert(int channels, int frequency,
                                            const std::vector<Uint8>& samples) const {
    if (samples.empty()) return {};
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), frequency, format_,
                           static_cast<Uint8>(channelsOut_), rate_);
    if (!stream) return {};
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size()));
    SDL_AudioStreamFlush(stream);
    std::vector<Uint8> converted(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
    SDL_FreeAudioStream(stream);
    converted.resize(static_cast<std::size_t>(std::max(got, 0)));
    return converted;
}

const SdlMixerBackend::Chunk* SdlMixerBackend::ReadyChunk(const AudioClip& clip) const {
    // Busy means the worker is readying this very clip: not ready, and no waiting for it.
    const std::unique_lock lock(clip.backendLock(), std::try_to_lock);
    if (!lock.owns_lock()) return nullptr;
    // The pointer outlives the lock: the chunk belongs to the clip, and ChunkFor does not replace
    // one this backend already made. It is good as long as the clip lives.
    return static_cast<const Chunk*>(clip.backendData(serial_));
}

const SdlMixerBackend::Chunk& SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    const std::lock_guard lock(clip.backendLock());
    if (auto* ready = static_cast<const Chunk*>(clip.backendData(serial_))) return *ready;
    const std::filesystem::path cached = CacheFileOf(clip);
    const std::size_t sampleBytes =
        clip.frames() * static_cast<std::size_t>(clip.channels()) * sizeof(Sint16);
    std::vector<Uint8> samples;
    if (!cached.empty()) samples = ReadWholeFile(cached);
    // Also a copy of another length: a damaged file, or one written before the clip changed.
    if (samples.empty() || samples.size() != sampleBytes) {
        samples = SixteenBit(clip.samples());
        if (!cached.empty() && !samples.empty()) {
            WriteWholeFile(cached, samples);
            RemoveStaleCopies(cached, clip.cacheKey());
        }
    }
    auto converted = std::make_unique<Chunk>();
    converted->bytes = Convert(clip.channels(), clip.frequency(), samples);
    // A clip that cannot be played keeps a chunk without a mixer header, so that it is
    // known to be ready, and ends its voices.
    if (!converted->bytes.empty()) {
        converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(),
                                             static_cast<Uint32>(converted->bytes.size()));
    }
    const Chunk& result = *converted;
    clip.SetBackendData(serial_, std::move(converted));
    return result;
}

// Converts on the calling thread if need be. The span points into the clip's own data, so the clip
// must outlive it.
std::span<const std::uint8_t> SdlMixerBackend::DeviceBytes(const AudioClip& clip) {
    const Chunk& chunk = ChunkFor(clip);
    if (!chunk.chunk) return {};
    return chunk.bytes;
}

void SdlMixerBackend::PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) {
    preparer_.Add(std::move(clips));
}

VoiceId SdlMixerBackend::IdOf(std::size_t slot, const Voice& voice) {
    return (static_cast<VoiceId>(voice.generation) << 32) | static_cast<VoiceId>(slot);
}

// Matches the generation but does not ask whether the voice has ended, so callers check that
// themselves.
const SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId id) const {
    const auto slot = static_cast<std::size_t>(id & 0xffffffffu);
    if (id == 0 || slot >= voices_.size()) return nullptr;
    const Voice& voice = voices_[slot];
    return voice.generation == static_cast<std::uint32_t>(id >> 32) ? &voice : nullptr;
}

SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const SdlMixerBackend*>(this)->Find(id));
}

// A voice remembers its channel after its sound ends, and another voice may have it by then.
// Comparing the owner stops an old id from halting or muting the newcomer. Mix_Playing is also
// true for a paused channel, so a paused voice still counts.
bool SdlMixerBackend::OnChannel(const Voice& voice) const {
    if (voice.channel < 0) return false;
    const VoiceId owner = channelOwners_[static_cast<std::size_t>(voice.channel)];
    return Find(owner) == &voice && Mix_Playing(voice.channel);
}

// Returns an index, not a reference, since adding a slot may move the voices.
std::size_t SdlMixerBackend::NewVoice(float volume, bool loop) {
    std::size_t slot = 0;
    while (slot < voices_.size() && Active(voices_[slot])) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& voice = voices_[slot];
    const std::uint32_t generation = voice.generation + 1;
    // Clears all that the slot's last voice left; the generation, saved above, must survive so
    // that old ids stop matching.
    voice = Voice{};
    voice.generation = generation == 0 ? 1 : generation;  // id 0 names no voice
    voice.volume = volume;
    voice.loop = loop;
    return slot;
}

// False when the clip has no playable chunk, all channels are busy or the mixer refuses.
bool SdlMixerBackend::Start(std::size_t slot, const Chunk& chunk) {
    Voice& voice = voices_[slot];
    if (!chunk.chunk) return false;
    // Pick the channel ourselves so its volume is right before the first sample.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return false;
    Mix_Volume(channel, MixerVolume(voice.volume));
    // SDL_mixer counts repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk.chunk, voice.loop ? -1 : 0) < 0) return false;
    // Taking over the entry also ends the claim of the voice that used this channel before.
    channelOwners_[static_cast<std::size_t>(channel)] = IdOf(slot, voice);
    voice.channel = channel;
    return true;
}

void SdlMixerBackend::Await(Voice& voice, const AudioClip& clip) {
    voice.awaited = clip.shared_from_this();
    voice.playedAt = Clock::now();
    ++waiting_;
    preparer_.Hurry(voice.awaited);
}

// Call only for a voice that is waiting, or waiting_ no longer matches the voices. The move leaves
// awaited null, which marks the voice as no longer waiting.
std::shared_ptr<const AudioClip> SdlMixerBackend::StopWaiting(Voice& voice) {
    --waiting_;
    return std::move(voice.awaited);
}

bool SdlMixerBackend::TooLate(const Voice& voice, const AudioClip& clip, Clock::time_point now) {
    if (voice.loop) return false;
    const std::chrono::duration<double> waited = now - voice.playedAt;
    // A 0.4 s sound is dropped once it has waited more than 0.2 s. A loop has no end to miss, so
    // it starts however late.
    return waited.count() > kLateShare * clip.length();
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const std::size_t slot = NewVoice(volume, loop);
    Voice& voice = voices_[slot];
    // A ready clip that cannot start gives 0 at once, while one still being readied gets an id
    // although it may yet be dropped in Update.
    if (const Chunk* chunk = ReadyChunk(clip)) return Start(slot, *chunk) ? IdOf(slot, voice) : 0;
    Await(voice, clip);
    return IdOf(slot, voice);
}

void SdlMixerBackend::Update() {
    preparer_.Step();
    if (waiting_ == 0) return;
    const Clock::time_point now = Clock::now();
    for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& voice = voices_[slot];
        // A voice paused before it started starts, from its beginning, once resumed.
        if (!voice.awaited || voice.paused) continue;
        const Chunk* chunk = ReadyChunk(*voice.awaited);
        if (!chunk) continue;
        const std::shared_ptr<const AudioClip> clip = StopWaiting(voice);  // keeps the chunk
        if (!TooLate(voice, *clip, now)) Start(slot, *chunk);
    }
}

void SdlMixerBackend::Stop(VoiceId id) {
    Voice* voice = Find(id);
    if (!voice) return;
    if (voice->awaited) {
        // The queue has its own hold on the clip, so it is still readied and a later play can
        // start at once.
        StopWaiting(*voice);
    } else if (OnChannel(*voice)) {
        Mix_HaltChannel(voice->channel);
    }
}

void SdlMixerBackend::SetPaused(VoiceId id, bool paused) {
    Voice* voice = Find(id);
    if (!voice) return;
    if (voice->awaited) {
        // A repeated pause must not move pausedAt, or the time already held would count as
        // waiting.
        if (voice->paused == paused) return;
        const Clock::time_point now = Clock::now();
        if (paused) {
            voice->pausedAt = now;
        } else {
            // Played at 0 s, paused at 0.1 s and resumed at 2.1 s, it counts as played at 2 s, so
            // its wait is still 0.1 s.
            voice->playedAt += now - voice->pausedAt;  // a held voice is not late for it
        }
        voice->paused = paused;
    } else if (OnChannel(*voice)) {
        if (paused) {
            Mix_Pause(voice->channel);
        } else {
            Mix_Resume(voice->channel);
        }
    }
}

void SdlMixerBackend::SetVolume(VoiceId id, float volume) {
    Voice* voice = Find(id);
    if (!voice) return;
    // Stored even when no channel plays the voice, because Start reads it when a waiting voice
    // begins.
    voice->volume = volume;
    if (OnChannel(*voice)) Mix_Volume(voice->channel, MixerVolume(volume));
}

bool SdlMixerBackend::IsActive(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && Active(*voice);
}

}  // namespace lf
