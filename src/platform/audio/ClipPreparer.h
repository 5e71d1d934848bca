#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lf {

// Readies clips in order, off the frames: on a worker thread of its own, started on the first
// clip. A browser has no thread for it: there the clips handed over ahead are readied at once,
// before the first picture, and a clip first met in a play in the next Step.
class ClipPreparer {
  public:
    using Prepare = std::function<void(const AudioClip&)>;
    explicit ClipPreparer(Prepare prepare);
    ~ClipPreparer();
    ClipPreparer(const ClipPreparer&) = delete;
    ClipPreparer& operator=(const ClipPreparer&) = delete;

    void Add(std::vector<std::shared_ptr<const AudioClip>> clips);
    // Next in line, unless it is already.
    void Hurry(std::shared_ptr<const AudioClip> clip);
    // Once a frame on the main thread.
    void Step();
    // Waits for the clip being readied; none is readied after.
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lf
