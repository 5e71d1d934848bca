#pragma once

#include <filesystem>

namespace lf {

// A picture written for the player (a shared crash, a screenshot) is on the disk already on the
// desktop; a browser's files live in the page, so there it is downloaded as well.
void HandOverPicture(const std::filesystem::path& file);

}  // namespace lf
