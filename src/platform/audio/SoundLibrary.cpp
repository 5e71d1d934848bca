/*
 * Replaces ALSA's error handler with one that does nothing, so its messages are not printed.
 */
#include "platform/audio/SoundLibrary.h"

#include <alsa/asoundlib.h>

namespace lf {

namespace {
void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietSoundLibraryErrors() {
    snd_lib_error_set_handler(IgnoreSoundLibraryError);
}

}  // namespace lf
