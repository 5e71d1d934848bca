#pragma once

namespace Tarvo {
class SoundManager;
}

namespace content {

// Gives the sound service its clips, made in memory once per process: every effect, the
// engine loop and the music tracks.
void LoadSounds(Tarvo::SoundManager& sounds);

}  // namespace content
