#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace lf {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

std::atomic<std::uint64_t> lastSerial{0};

// Without a sound card the sound library prints each failed probe; our warning says it once.
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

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
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// The clip converted to the device's format, as SDL_mixer plays it.
struct SdlMixerBackend::Chunk final : AudioClip::BackendData {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() override {
        if (chunk) Mix_FreeChunk(chunk);  // the bytes are ours; this frees only the header
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    snd_lib_error_set_handler(IgnoreSoundLibraryError);
    if (!OpenMixer()) {
        Debug::LogWarning(
            Format("Audio: no sound device ({0}), using the dummy driver", SDL_GetError()));
        // The environment may name the driver that just failed; the override beats it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenMixer()) {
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
    return backend;
}

std::filesystem::path DefaultAudioCacheFolder() {
    // The XDG rules say a relative XDG_CACHE_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyVariable("XDG_CACHE_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "lanefire";
    }
    if (const char* home = NonEmptyVariable("HOME")) {
        return std::filesystem::path(home) / ".cache" / "lanefire";
    }
    return {};
}

SdlMixerBackend::~SdlMixerBackend() {
    if (preparer_.joinable()) {
        preparer_.request_stop();
        preparer_.join();
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path SdlMixerBackend::CacheFileOf(const AudioClip& clip) const {
    if (cacheFolder_.empty() || clip.cacheKey().empty()) return {};
    return cacheFolder_ /
           Format("{0}-{1}hz-{2}ch-f{3}.pcm", clip.cacheKey(), rate_, channelsOut_, format_);
}

std::vector<Uint8> SdlMixerBackend::Convert(const AudioClip& clip) const {
    if (clip.samples().empty()) return {};
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                           format_, static_cast<Uint8>(channelsOut_), rate_);
    if (!stream) return {};
    const auto bytes = static_cast<int>(clip.samples().size() * sizeof(float));
    SDL_AudioStreamPut(stream, clip.samples().data(), bytes);
    SDL_AudioStreamFlush(stream);
    std::vector<Uint8> converted(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size()));
    SDL_FreeAudioStream(stream);
    converted.resize(static_cast<std::size_t>(std::max(got, 0)));
    return converted;
}

const SdlMixerBackend::Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    const std::lock_guard lock(clip.backendLock());
    if (auto* ready = static_cast<const Chunk*>(clip.backendData(serial_))) return ready;
    const std::filesystem::path cached = CacheFileOf(clip);
    const std::size_t frameBytes =
        static_cast<std::size_t>(channelsOut_) * SDL_AUDIO_BITSIZE(format_) / 8;
    auto converted = std::make_unique<Chunk>();
    if (!cached.empty()) converted->bytes = ReadWholeFile(cached);
    if (converted->bytes.empty() || converted->bytes.size() % frameBytes != 0) {
        converted->bytes = Convert(clip);
        if (converted->bytes.empty()) return nullptr;
        if (!cached.empty()) WriteWholeFile(cached, converted->bytes);
    }
    converted->chunk =
        Mix_QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(converted->bytes.size()));
    if (!converted->chunk) return nullptr;
    const Chunk* result = converted.get();
    clip.SetBackendData(serial_, std::move(converted));
    return result;
}

std::span<const std::uint8_t> SdlMixerBackend::DeviceBytes(const AudioClip& clip) {
    const Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    return chunk->bytes;
}

void SdlMixerBackend::PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) {
    if (preparer_.joinable()) preparer_.join();  // an earlier batch first
    preparer_ = std::jthread([this, clips = std::move(clips)](std::stop_token stop) {
        for (const std::shared_ptr<const AudioClip>& clip : clips) {
            if (stop.stop_requested()) return;
            ChunkFor(*clip);
        }
    });
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // Pick the channel ourselves so its volume is right before the first sample.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return 0;
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) return 0;
    const std::uint32_t generation = ++generations_[static_cast<std::size_t>(channel)];
    return (static_cast<VoiceId>(generation) << 8) | static_cast<VoiceId>(channel + 1);
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    const int channel = static_cast<int>(voice & 0xff) - 1;
    if (channel < 0 || channel >= kChannels) return -1;
    if (generations_[static_cast<std::size_t>(channel)] != static_cast<std::uint32_t>(voice >> 8)) {
        return -1;
    }
    return Mix_Playing(channel) ? channel : -1;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixerBackend::IsActive(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

}  // namespace lf
