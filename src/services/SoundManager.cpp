/*
 * Plays effects, music and the engine loop through separate audio sources, with the sound and
 * music switches kept in the preferences. musicState holds what the music is meant to do and the
 * source tells what it does; Update compares the two to notice that a track has run out. Each
 * effect runs as a coroutine that holds a place in its Sound's count for part of the clip. Start
 * applies the stored switches to the sources before it starts any music.
 */
#include "services/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Random.h"
#include "platform/prefs/Preferences.h"

using namespace lf;

namespace Tarvo {

namespace {

constexpr const char* kMusicKey = "MusicPreference";
constexpr const char* kSoundKey = "SoundPreference";
// A play frees its place in the count after this share of its clip.
constexpr float kCountedShare = 0.7f;
constexpr float kClipLessSeconds = 1;
constexpr float kMotorVolume = 0.15f;
// The music's share of its level while a run is paused: still there, out of the way.
constexpr float kPausedMusicShare = 0.3f;

// Stores the switch and tells whether the stored value changed.
bool StoreSwitch(const char* key, bool isOn) {
    // A key never stored counts as on, so a first start writes 1 and reports no change.
    const int before = Preferences::GetInt(key, 1);
    const int now = isOn ? 1 : 0;
    Preferences::SetInt(key, now);
    return before != now;
}

}  // namespace

void SoundManager::Awake() {
    KeepFirstInstance(lf::SceneInstance<SoundManager>(), *this);
}

void SoundManager::Start() {
    SetMusicOn(!IsMusicOff());
    SetSoundOn(!IsSoundOff());
    if (!IsMusicOff()) PlayRandomMusic();
}

void SoundManager::Update() {
    // A track that ends leaves musicState at Playing, while StopMusic and PauseMusic change it, so
    // the silence they cause starts no new track.
    if (!bgmSource->isPlaying() && musicState == PlayingState::Playing && !IsMusicOff()) {
        PlayRandomMusic();
    }
}

void SoundManager::PlayEffect(Sound SoundManager::*slot) {
    if (SoundManager* sound = Instance()) sound->PlaySound(sound->*slot, false, true, 1);
}

void SoundManager::PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                             float maxVolumeScale) {
    StartCoroutine(CRPlaySound(sound, isSpecialSound, autoScaleVolume, maxVolumeScale));
}

Sequence SoundManager::CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                                   float maxVolumeScale) {
    // Past the cap a play is dropped, not queued. Nothing suspends between this check and the
    // increment, so two plays cannot both take the last place.
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    ++sound.simultaneousPlayCount;
    // The new play is already counted, so the divisor is at least 1: with a maximum of 1, the
    // first copy plays at 1 and a third overlapping one at about 0.33.
    const float volumeScale = autoScaleVolume
                                  ? maxVolumeScale / static_cast<float>(sound.simultaneousPlayCount)
                                  : maxVolumeScale;
    const Ref<AudioSource>& source = isSpecialSound ? specialSfxSource : sfxSource;
    if (source) source->PlayOneShot(sound.clip, volumeScale);
    // A clip sounds in real time, so its place frees in real time, in a paused run too.
    co_await RealSeconds(sound.clip ? kCountedShare * sound.clip->length() : kClipLessSeconds);
    // A clip of 2 seconds gives its place back after 1.4, so a new copy may start over its tail.
    --sound.simultaneousPlayCount;
}

void SoundManager::PlayRandomMusic() {
    if (musicTracks.empty()) return;
    const Sound& track = musicTracks[Random::Range(0, static_cast<int>(musicTracks.size()))];
    bgmSource->clip = track.clip;
    // A looping track would not end, and Update would have no moment to pick the next one.
    bgmSource->loop = false;
    bgmSource->Play();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    bgmSource->Stop();
    musicState = PlayingState::Stopped;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    bgmSource->Pause();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    bgmSource->UnPause();
    musicState = PlayingState::Playing;
}

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        SetMusicOn(true);
        PlayRandomMusic();
    } else {
        SetMusicOn(false);
        StopMusic();
    }
}

bool SoundManager::IsMusicOff() const {
    return Preferences::GetInt(kMusicKey, 1) == MUSIC_OFF;
}

bool SoundManager::IsSoundOff() const {
    return Preferences::GetInt(kSoundKey, 1) == SOUND_OFF;
}

void SoundManager::SetMusicOn(bool isOn) {
    const bool changed = StoreSwitch(kMusicKey, isOn);
    // Applied even when the stored value is unchanged: Start relies on this to bring the source in
    // line with the preferences.
    bgmSource->SetMute(!isOn);
    if (changed) MusicStatusChanged().Raise(isOn);
}

void SoundManager::SetSoundOn(bool isOn) {
    const bool changed = StoreSwitch(kSoundKey, isOn);
    sfxSource->SetMute(!isOn);
    if (specialSfxSource) specialSfxSource->SetMute(!isOn);
    // The engine loop keeps sounding: it has its own source.
    if (changed) SoundStatusChanged().Raise(isOn);
}

void SoundManager::ToggleSound() {
    SetSoundOn(IsSoundOff());
}

void SoundManager::PlayMotorSound() {
    if (IsSoundOff() || !motorSound.clip) return;
    motorSource->clip = motorSound.clip;
    motorSource->loop = true;
    motorSource->SetVolume(kMotorVolume);
    motorSource->Play();
}

void SoundManager::StopMotorSound() {
    if (motorSource->isPlaying()) motorSource->Stop();
}

void SoundManager::SetRunPaused(bool paused) {
    // A repeated pause would otherwise take the lowered volume for the normal one: 0.5 drops to
    // 0.15, and a second pass would save 0.15 and drop to 0.045.
    if (paused == runPaused_) return;
    runPaused_ = paused;
    if (paused) {
        musicVolumeBeforePause_ = bgmSource->volume();
        bgmSource->SetVolume(musicVolumeBeforePause_ * kPausedMusicShare);
        motorSource->Pause();
    } else {
        bgmSource->SetVolume(musicVolumeBeforePause_);
        motorSource->UnPause();
    }
}

}  // namespace Tarvo
