/*
 * Fills numbered placeholders in one pass from left to right, appending to `out` without clearing
 * it. Inserted text is not scanned again, so an argument that itself contains "{1}" comes out
 * unchanged.
 */
#include "platform/core/Format.h"

namespace lf::detail {

void AppendFormatted(std::string& out, std::string_view pattern, const std::string* args,
                     std::size_t count) {
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            // "{}" has no index between its braces and is copied as text.
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    char c = pattern[k];
                    if (c < '0' || c > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                // With two arguments "{1}" is replaced, while "{2}" and "{x}" fall through and are
                // copied character by character.
                if (digits && index < count) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i];
        ++i;
    }
}

}  // namespace lf::detail
