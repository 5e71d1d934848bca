/*
 * Does nothing with the picture, which stays where it was written.
 */
#include "platform/render/gl/PictureHandOver.h"

namespace lf {

void HandOverPicture(const std::filesystem::path&) {}

}  // namespace lf
