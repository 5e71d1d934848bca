/*
 * Pairs each voice of the silent clock with one on the device. Callers get the clock's id and
 * IsActive asks the clock alone, while stop, pause and volume go to both.
 */
#include "platform/audio/FrameTimedAudioBackend.h"

#include <algorithm>

namespace lf {

VoiceId FrameTimedAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // A pair stays while either side lives: the clock's end alone must not drop it, or Update
    // could no longer stop the device's voice.
    std::erase_if(voices_, [this](const auto& pair) {
        return !clock_.IsActive(pair.first) && !device_->IsActive(pair.second);
    });
    // A device out of channels still plays on the clock, as a voice does without a device.
    const VoiceId device = device_->Play(clip, volume, loop);
    const VoiceId voice = clock_.Play(clip, volume, loop);
    voices_.emplace_back(voice, device);
    return voice;
}

VoiceId FrameTimedAudioBackend::DeviceVoice(VoiceId voice) const {
    const auto found = std::find_if(voices_.begin(), voices_.end(),
                                    [voice](const auto& pair) { return pair.first == voice; });
    return found == voices_.end() ? 0 : found->second;
}

void FrameTimedAudioBackend::Stop(VoiceId voice) {
    clock_.Stop(voice);
    if (const VoiceId device = DeviceVoice(voice)) device_->Stop(device);
}

void FrameTimedAudioBackend::SetPaused(VoiceId voice, bool paused) {
    clock_.SetPaused(voice, paused);
    if (const VoiceId device = DeviceVoice(voice)) device_->SetPaused(device, paused);
}

void FrameTimedAudioBackend::SetVolume(VoiceId voice, float volume) {
    clock_.SetVolume(voice, volume);
    if (const VoiceId device = DeviceVoice(voice)) device_->SetVolume(device, volume);
}

void FrameTimedAudioBackend::Update() {
    device_->Update();
    for (auto& [voice, device] : voices_) {
        // A 3 s clip that the device began 0.4 s late is cut here at the first update after 3 s,
        // not at 3.4 s.
        if (device == 0 || clock_.IsActive(voice)) continue;
        device_->Stop(device);
        // Marks the pair as done, so the device is not told to stop again.
        device = 0;
    }
}

}  // namespace lf
