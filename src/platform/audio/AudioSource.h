#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"

namespace lf {

// Plays a clip on its object, and one-shots beside it. Disabling or destroying the source
// stops everything it plays.
class AudioSource final : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;  // read by Play

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    // Silences the clip and the one-shots at once, and later plays while set.
    void SetMute(bool mute);

    // Plays `clip` from its start, cutting what the clip played before (not the one-shots).
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // The clip is sounding: played, not paused, not ended.
    bool isPlaying() const;

    // Plays a clip once, mixed over whatever the source plays, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    int oneShotsPlaying() const;

    void OnDisable() override { Stop(); }

  private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void ApplyVolumes();
    void DropEndedOneShots();

    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
    VoiceId voice_ = 0;
    // Pooled: a burst of sounds, more than ever at once, grows it in play.
    std::vector<OneShot, BlockAllocator<OneShot>> oneShots_;
};

}  // namespace lf
