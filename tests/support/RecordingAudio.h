/*
 * An audio backend for tests that hands voices to a null backend and notes what was asked of it.
 * Play takes the voice id from the inner backend and stores it in both the list of plays and the
 * map of volumes, so a later volume can be matched to its clip.
 */
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace lf::testing {

// The null backend's clock, with every play noted by clip name and the volume it started at.
class RecordingBackend final : public AudioBackend {
  public:
    struct Started {
        std::string clip;
        float volume;
        VoiceId voice;
    };
    const char* name() const override { return "recording"; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        const VoiceId voice = inner.Play(clip, volume, loop);
        plays.push_back({clip.name(), volume, voice});
        // SetVolume overwrites this entry, while the list keeps the starting volume: a play at 1
        // lowered to 0.2 leaves 1 there and 0.2 here.
        volumes[voice] = volume;
        return voice;
    }
    void Stop(VoiceId voice) override { inner.Stop(voice); }
    void SetPaused(VoiceId voice, bool paused) override { inner.SetPaused(voice, paused); }
    void SetVolume(VoiceId voice, float volume) override { volumes[voice] = volume; }
    bool IsActive(VoiceId voice) const override { return inner.IsActive(voice); }
    void PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) override {
        preparedAhead.push_back(clips.size());
    }

    // Gives the starting volumes in the order of the plays, empty when the clip was not played.
    std::vector<float> VolumesOf(const std::string& clip) const {
        std::vector<float> found;
        for (const Started& play : plays) {
            if (play.clip == clip) found.push_back(play.volume);
        }
        return found;
    }
    int PlaysOf(const std::string& clip) const { return static_cast<int>(VolumesOf(clip).size()); }

    NullAudioBackend inner;
    std::vector<Started> plays;
    std::map<VoiceId, float> volumes;
    std::vector<std::size_t> preparedAhead;  // the number of clips of each call
};

}  // namespace lf::testing
