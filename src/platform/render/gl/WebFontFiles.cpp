#include "platform/render/gl/FontFiles.h"

namespace lf::gl {

// The page's data file carries the two faces at the paths a Debian desktop has them.
const FontFiles& FindFontFiles() {
    static const FontFiles files{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return files;
}

}  // namespace lf::gl
