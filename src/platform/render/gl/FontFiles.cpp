/*
 * Asks fontconfig for a regular and a bold sans-serif file and keeps the answer for the life of
 * the process. The search runs on the first call, on a configuration it loads and destroys itself,
 * so the paths are kept as copies. A configuration that does not load or a match that fails gives
 * an empty path, not an error.
 */
#include "platform/render/gl/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace lf::gl {

namespace {

bool IsOutlineFont(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".ttf" || extension == ".otf" || extension == ".TTF" || extension == ".OTF";
}

std::filesystem::path Match(FcConfig* config, int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::filesystem::path found;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the pattern goes.
        found = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // Fontconfig answers with the nearest font it has, which may be of another kind.
    return IsOutlineFont(found) ? found : std::filesystem::path();
}

FontFiles Find() {
    FontFiles files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    files.regular = Match(config, FC_WEIGHT_REGULAR);
    files.bold = Match(config, FC_WEIGHT_BOLD);
    if (files.bold.empty()) files.bold = files.regular;
    FcConfigDestroy(config);
    return files;
}

}  // namespace

const FontFiles& FindFontFiles() {
    static const FontFiles files = Find();
    return files;
}

}  // namespace lf::gl
