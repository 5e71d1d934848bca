/*
 * Offers a written picture as a browser download by copying it from Emscripten's file system into
 * a blob and clicking a temporary link to it.
 */
#include <emscripten.h>

#include "platform/render/gl/PictureHandOver.h"

namespace lf {

// The download is named after the last path part, so /a/b.png becomes b.png. The blob's URL is
// kept for ten seconds because click() does not wait for the download.
void HandOverPicture(const std::filesystem::path& file) {
    EM_ASM(
        {
            const path = UTF8ToString($0);
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {
                type:
                    'image/png'
            }));
            link.download = path.substring(path.lastIndexOf('/') + 1);
            link.click();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        file.c_str());
}

}  // namespace lf
