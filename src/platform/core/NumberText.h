#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace lf {

// Reads a number as std::from_chars does: no locale, no leading space or plus sign. The
// browser's C++ library reads no floating-point number that way, so there the C library's
// reader stands in (its locale is always "C"), held to the same text.
template <class Number>
std::from_chars_result ReadChars(const char* first, const char* last, Number& value) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<Number>) {
        const std::string text(first, last);
        const bool plain = !text.empty() && text[0] != '+' &&
                           !std::isspace(static_cast<unsigned char>(text[0])) &&
                           text.find_first_of("xX") == std::string::npos;
        char* stop = nullptr;
        const double read = plain ? std::strtod(text.c_str(), &stop) : 0.0;
        if (!plain || stop == text.c_str()) return {first, std::errc::invalid_argument};
        value = static_cast<Number>(read);
        return {first + (stop - text.c_str()), std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace lf
