#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"

namespace lf {
class AudioClip;
class AudioSource;
}  // namespace lf

namespace Tarvo {

// A clip with a count of its plays still counted as running.
struct Sound {
    std::shared_ptr<lf::AudioClip> clip;
    int simultaneousPlayCount = 0;
};

enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

// The game's audio: effects with a cap on overlapping copies, an endless shuffle of music
// tracks, the vehicle's engine loop, and the sound and music switches. The first instance
// serves the whole app.
class SoundManager : public lf::Behaviour {
  public:
    // Both carry isOn.
    using MusicStatusChangedHandler = std::function<void(bool)>;
    using SoundStatusChangedHandler = std::function<void(bool)>;
    static lf::Event<bool>& MusicStatusChanged() { return Shared().musicStatusChanged; }
    static lf::Event<bool>& SoundStatusChanged() { return Shared().soundStatusChanged; }

    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 0;

    // A scene may have none (tests and tools run silent): reach it through a check.
    static SoundManager* Instance() { return lf::FindSceneInstance<SoundManager>(); }
    // Plays the effect in `slot` with the usual arguments (not special, volume scaled, at most
    // 1), when the scene has a sound service.
    static void PlayEffect(Sound SoundManager::*slot);

    int maxSimultaneousSounds = 7;
    Sound button;
    Sound gameOver;
    Sound tick;
    Sound rewarded;
    Sound unlock;
    Sound hitGold;
    Sound switchCharacter;
    Sound missle;
    Sound pcikup;
    Sound boom;
    Sound motorSound;
    std::vector<Sound> musicTracks;
    lf::Ref<lf::AudioSource> bgmSource;
    lf::Ref<lf::AudioSource> sfxSource;
    // May be absent.
    lf::Ref<lf::AudioSource> specialSfxSource;
    lf::Ref<lf::AudioSource> motorSource;
    PlayingState musicState = PlayingState::Stopped;

    void Awake() override;
    // Applies the stored switches and starts the music.
    void Start() override;
    // The next track, once one ends.
    void Update() override;

    // Starts CRPlaySound; the Sound record must outlive the play (the service's own do).
    void PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);
    lf::Sequence CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                             float maxVolumeScale);

    void PlayRandomMusic();
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void ToggleMusic();

    bool IsMusicOff() const;
    bool IsSoundOff() const;
    void SetMusicOn(bool isOn);
    void SetSoundOn(bool isOn);
    void ToggleSound();

    void PlayMotorSound();
    void StopMotorSound();

    // While the player pauses a run the music plays lower and the engine loop holds.
    void SetRunPaused(bool paused);

  private:
    struct SharedState {
        lf::Event<bool> musicStatusChanged;
        lf::Event<bool> soundStatusChanged;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }

    bool runPaused_ = false;
    float musicVolumeBeforePause_ = 1;
};

}  // namespace Tarvo
