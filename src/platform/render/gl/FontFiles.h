#pragma once

#include <filesystem>

namespace lf::gl {

struct FontFiles {
    std::filesystem::path regular;  // empty: no font was found
    std::filesystem::path bold;     // the regular one where there is no bold face
};

// The sans-serif faces the system's font configuration offers, DejaVu Sans first. Asked once
// a process; only outline fonts (TrueType, OpenType) count, as those are what the renderer draws.
const FontFiles& FindFontFiles();

}  // namespace lf::gl
