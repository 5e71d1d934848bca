/*
 * Builds the manual page as one string of man macros. The fixed sections are written here, while
 * the options and the controls come from the parser's declarations through OptionEntries and
 * ControlsText. Those texts and the longer passages go through Escape first; macro lines and font
 * switches are written raw, since escaping them would print them as words.
 */
#include "app/ManPage.h"

#include <sstream>
#include <string_view>

#include "app/Options.h"
#include "app/ReplaySession.h"

namespace lf::app {

namespace {

// Text as the formatter reads it: a backslash escaped, a hyphen a real minus (options are
// typed), a line never starting with a control character.
std::string Escape(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // The zero-width \& keeps the character from being first on its line: ".5" becomes "\&.5"
        // and prints as typed, where a bare dot would start a request.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        // Follows the character read, not the one written, so each line of a longer text such as
        // the controls is guarded.
        lineStart = c == '\n';
    }
    return out;
}

// After .TP one line is the tag and what follows is the body, so all names and the value must
// share a line.
void WriteOption(std::ostringstream& page, const OptionEntry& option) {
    page << ".TP\n";
    std::string names = option.names;
    std::string bold;
    // With "-v, --verbose" the first pass finds the comma at 2, takes "-v" and moves to 4. The
    // second finds none; npos - 4 is then longer than the rest, so substr takes the whole tail and
    // the loop ends.
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t comma = names.find(", ", start);
        const std::string name = names.substr(start, comma - start);
        bold += (bold.empty() ? "" : ", ") + ("\\fB" + Escape(name) + "\\fR");
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    page << bold;
    if (!option.value.empty()) page << " \\fI" << Escape(option.value) << "\\fR";
    page << "\n" << Escape(option.help) << "\n";
}

}  // namespace

std::string ManPage() {
    std::ostringstream page;
    page << ".TH LANEFIRE 6 \"\" \"lanefire " << GameVersion() << "\" \"Games\"\n"
         << ".SH NAME\nlanefire \\- an endless driving game\n"
         << ".SH SYNOPSIS\n.B lanefire\n[\\fIOPTIONS\\fR]\n"
         << ".SH DESCRIPTION\n"
         << Escape(
                "Your car drives itself up a five-lane road that never ends: change lane to "
                "dodge the traffic and the obstacles, collect coins, fire rockets, and buy "
                "new cars with the coins and the cards each run earns. Without options it "
                "opens a window and plays; with --headless it runs without one, for tests "
                "and bots.")
         << "\n.SH OPTIONS\n";
    // Each entry ends with a newline, which the next macro needs: it counts only at the start of a
    // line.
    for (const OptionEntry& option : OptionEntries()) WriteOption(page, option);
    page << ".SH CONTROLS\n"
         << Escape(ControlsText()) << "\n"
         << ".SH FILES\n"
         << ".TP\n\\fI$XDG_DATA_HOME/lanefire/prefs.sqlite\\fR\n"
         << Escape(
                "The saved game (by default in ~/.local/share/lanefire; --data-dir or "
                "$LANEFIRE_DATA_DIR name another folder).")
         << "\n.TP\n\\fI$XDG_STATE_HOME/lanefire/lanefire.log\\fR\n"
         << Escape(
                "Every log line of the last run, whatever the terminal showed (by default in "
                "~/.local/state/lanefire); the run before is kept as lanefire.log.1.")
         << "\n.TP\n\\fI$XDG_PICTURES_DIR/Lanefire\\fR\n"
         << Escape(
                "Pictures saved with Share and F12: the pictures folder of "
                "xdg-user-dir PICTURES, else ~/Pictures.")
         << "\n.TP\n\\fI$XDG_CACHE_HOME/lanefire\\fR\n"
         << Escape("Sounds converted for the sound card; safe to delete.") << "\n"
         << ".SH EXIT STATUS\n"
         << Escape(
                "0 when the game ended normally, 1 when it could not run (no display, no "
                "font, a data folder another copy holds, a screenshot not written), 2 for a "
                "command line or a replay file it does not understand, 3 when a replay "
                "ended otherwise than its recording.")
         << "\n";
    return page.str();
}

}  // namespace lf::app
