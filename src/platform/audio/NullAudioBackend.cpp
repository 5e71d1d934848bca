/*
 * Keeps voices in reusable slots and plays nothing. No timer ends a voice: Ended works it out from
 * the clock whenever it is asked, and Find, which the calls taking an id go through, treats an
 * ended voice as missing. Such calls on an old id therefore do nothing.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/core/Time.h"

namespace lf {

namespace {
// Slot 3 in generation 2 gives 2 * 2^32 + 3.
VoiceId MakeId(std::size_t slot, std::uint32_t generation) {
    return (static_cast<VoiceId>(generation) << 32) | static_cast<VoiceId>(slot);
}
}  // namespace

bool NullAudioBackend::Ended(const Voice& voice) {
    if (voice.stopped) return true;
    if (voice.loop) return false;
    const double now = voice.paused ? voice.pausedAt : Time::realTimeSinceStart();
    // A clip of length 0 has ended as soon as it is played.
    return now - voice.startedAt >= voice.length;
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    std::size_t slot = 0;
    while (slot < voices_.size() && !Ended(voices_[slot])) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& voice = voices_[slot];
    // Makes ids of the slot's earlier voice stale, so they cannot reach the new one.
    ++voice.generation;
    voice.stopped = false;
    voice.loop = loop;
    voice.paused = false;
    voice.volume = volume;
    voice.length = clip.length();
    voice.startedAt = Time::realTimeSinceStart();
    return MakeId(slot, voice.generation);
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
    const auto slot = static_cast<std::size_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (id == 0 || slot >= voices_.size()) return nullptr;
    const Voice& voice = voices_[slot];
    return voice.generation == generation && !Ended(voice) ? &voice : nullptr;
}

void NullAudioBackend::Stop(VoiceId id) {
    if (Voice* voice = Find(id)) voice->stopped = true;
}

void NullAudioBackend::SetPaused(VoiceId id, bool paused) {
    Voice* voice = Find(id);
    if (!voice || voice->paused == paused) return;
    const double now = Time::realTimeSinceStart();
    if (paused) {
        voice->pausedAt = now;
    } else {
        // Started at 10 with length 3, paused at 12 and resumed at 20, the start moves to 18 and
        // the voice ends at 21.
        voice->startedAt += now - voice->pausedAt;  // the pause does not count
    }
    voice->paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id)) voice->volume = volume;
}

bool NullAudioBackend::IsActive(VoiceId id) const {
    return Find(id) != nullptr;
}

}  // namespace lf
