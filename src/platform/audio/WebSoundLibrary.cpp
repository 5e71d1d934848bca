#include "platform/audio/SoundLibrary.h"

namespace lf {

void QuietSoundLibraryErrors() {}

}  // namespace lf
