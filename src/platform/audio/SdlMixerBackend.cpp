#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>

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
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlMixerBackend::Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    if (auto* ready = static_cast<const Chunk*>(clip.backendData(serial_))) return ready;
    if (clip.samples().empty()) return nullptr;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                           format_, static_cast<Uint8>(channelsOut_), rate_);
    if (!stream) return nullptr;
    auto converted = std::make_unique<Chunk>();
    const auto bytes = static_cast<int>(clip.samples().size() * sizeof(float));
    SDL_AudioStreamPut(stream, clip.samples().data(), bytes);
    SDL_AudioStreamFlush(stream);
    converted->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, converted->bytes.data(),
                                       static_cast<int>(converted->bytes.size()));
    SDL_FreeAudioStream(stream);
    if (got <= 0) return nullptr;
    converted->bytes.resize(static_cast<std::size_t>(got));
    converted->chunk =
        Mix_QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(converted->bytes.size()));
    if (!converted->chunk) return nullptr;
    const Chunk* result = converted.get();
    clip.SetBackendData(serial_, std::move(converted));
    return result;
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
