#include "platform/core/GameName.h"

#include <cctype>

namespace lf {

namespace {

struct Names {
    std::string name;
    std::string folder;
    std::string variable;
};

// A name with spaces must still make one word: of a folder, a replay's first word, a variable.
std::string Mapped(std::string_view text, int (*map)(int), char space) {
    std::string mapped(text);
    for (char& c : mapped) {
        c = std::isalnum(static_cast<unsigned char>(c))
                ? static_cast<char>(map(static_cast<unsigned char>(c)))
                : space;
    }
    return mapped;
}

Names& TheNames() {
    static Names names{"Game", "game", "GAME"};
    return names;
}

}  // namespace

void SetGameName(std::string_view name) {
    TheNames() = {std::string(name), Mapped(name, ::tolower, '-'), Mapped(name, ::toupper, '_')};
}

const std::string& GameName() {
    return TheNames().name;
}

const std::string& GameFolderName() {
    return TheNames().folder;
}

const std::string& GameVariablePrefix() {
    return TheNames().variable;
}

}  // namespace lf
