#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace lf {

namespace detail {
void AppendFormatted(std::string& out, std::string_view pattern, const std::string* args,
                     std::size_t count);

template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }
}
}  // namespace detail

// Replaces "{0}", "{1}"... with the arguments, as the game's log lines are written, into
// `out`, whose memory is kept: for lines written again in play. A placeholder without an
// argument is left as it stands.
template <class... Args>
const std::string& FormatInto(std::string& out, std::string_view pattern, const Args&... args) {
    const std::string texts[] = {std::string(), detail::ToText(args)...};
    out.clear();
    detail::AppendFormatted(out, pattern, texts + 1, sizeof...(Args));
    return out;
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string out;
    FormatInto(out, pattern, args...);
    return out;
}

}  // namespace lf
