/*
 * Turns a source's play, pause and volume calls into calls on voices of the current output. The
 * source tracks one main voice and a list of one-shots, and holds just their ids, since voices end
 * by themselves in the backend. The output is looked up on each call, so a source may outlive it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Math.h"

namespace lf {

namespace {
AudioBackend* Output() {
    return Audio::Exists() ? &Audio::Current().backend() : nullptr;
}
}  // namespace

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolumes();
}

void AudioSource::ApplyVolumes() {
    AudioBackend* output = Output();
    if (!output) return;
    // Ids of ended voices may still be held here; the backends ignore them.
    if (voice_) output->SetVolume(voice_, EffectiveVolume(1));
    for (const OneShot& shot : oneShots_) {
        output->SetVolume(shot.voice, EffectiveVolume(shot.volumeScale));
    }
}

void AudioSource::Play() {
    AudioBackend* output = Output();
    if (!output) return;
    if (voice_) output->Stop(voice_);
    // Forgotten before the checks below, so Play without a clip, or on a disabled source, still
    // ends the old sound.
    voice_ = 0;
    paused_ = false;
    if (!clip || !isActiveAndEnabled()) return;
    voice_ = output->Play(*clip, EffectiveVolume(1), loop);
}

void AudioSource::Stop() {
    AudioBackend* output = Output();
    if (output) {
        if (voice_) output->Stop(voice_);
        for (const OneShot& shot : oneShots_) output->Stop(shot.voice);
    }
    // State is reset even without an output, so no stale id is used on a later one.
    voice_ = 0;
    paused_ = false;
    oneShots_.clear();
}

// Holds the clip's voice and leaves the one-shots sounding.
void AudioSource::Pause() {
    AudioBackend* output = Output();
    if (!output || !voice_ || paused_) return;
    output->SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioBackend* output = Output();
    if (!output || !voice_ || !paused_) return;
    output->SetPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const AudioBackend* output = Output();
    return output && voice_ && !paused_ && output->IsActive(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioBackend* output = Output();
    if (!output || !oneShot || !isActiveAndEnabled()) return;
    DropEndedOneShots();
    const VoiceId voice = output->Play(*oneShot, EffectiveVolume(volumeScale), false);
    // The scale is kept so that a later SetVolume can reapply it: at scale 0.5, a source volume of
    // 0.8 gives 0.4.
    if (voice) oneShots_.push_back({voice, volumeScale});
}

int AudioSource::oneShotsPlaying() const {
    const AudioBackend* output = Output();
    if (!output) return 0;
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(),
                      [&](const OneShot& s) { return output->IsActive(s.voice); }));
}

// The caller must have checked that an output exists.
void AudioSource::DropEndedOneShots() {
    const AudioBackend* output = Output();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !output->IsActive(s.voice); });
}

}  // namespace lf
