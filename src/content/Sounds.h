#pragma once

#include <array>
#include <memory>
#include <vector>

namespace lf {
class AudioClip;
}

namespace Tarvo {
class SoundManager;
}

namespace content {

// Every clip of the game, none of its samples made yet: the effects in the order they are
// first needed, the engine loop and the music tracks.
struct SoundClips {
    std::array<std::shared_ptr<lf::AudioClip>, 10> effects;
    std::shared_ptr<lf::AudioClip> motor;
    std::vector<std::shared_ptr<lf::AudioClip>> music;
};
// A fresh set each call; the game's sound service shares one set for the whole process.
SoundClips MakeSoundClips();

// Gives the sound service its clips, made in memory once per process: every effect, the
// engine loop and the music tracks.
void LoadSounds(Tarvo::SoundManager& sounds);

}  // namespace content
