// Any saved game, read back as the game reads it. The input is a first line "clock NANOSECONDS
// OFFSET" with any 64-bit numbers (wider than a replay allows, as a fixed clock may be), then
// the stored values as a replay's pref lines give them.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "actors/CoinManager.h"
#include "app/Runner.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/replay/ReplayFile.h"
#include "platform/system/Clock.h"
#include "services/DailyRewardController.h"

namespace {

// Put in front of the input's remaining lines to make a whole replay text. Its version must equal
// the one passed to ParseReplay below, and its last newline lets the input start on a line of its
// own. The clock given here is not the one the readers see: SetTheClock sets that from the input.
constexpr std::string_view kHeader =
    "lanefire-replay 1\nversion fuzz\nseed 1\nclock 0 0\nscreen 540 960\nnetwork offline\n"
    "ads 1 0.5 0 watch\n";

// The services that read the saved game, made once: the engine outlives every input.
struct Readers {
    // Must stay the first member: members are initialised in the order of declaration, and the
    // ones below create game objects, which need the engine.
    lf::Engine engine;
    Tarvo::CoinManager& wallet;
    Tarvo::DailyRewardController& daily;
    CharacterProgressManager& cards;

    Readers()
        : wallet(lf::GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>(100)),
          daily(lf::GameObject::Create("DailyRewardController")
                    .AddComponent<Tarvo::DailyRewardController>()),
          cards(lf::GameObject::Create("CharacterProgressManager")
                    .AddComponent<CharacterProgressManager>()) {
        for (const int target : {0, 5, 10, 20}) cards.characters.push_back({0, target, false});
    }
};

Readers& TheReaders() {
    // Built on the first call and never deleted, so no destructor runs at exit. The components
    // therefore carry their fields from one input to the next.
    static Readers* readers = [] {
        lf::Debug::SetConsoleEnabled(false);
        return new Readers();
    }();
    return *readers;
}

bool ReadNumber(std::string_view word, std::int64_t& number) {
    // Both checks are needed: "12x" reads as 12 without an error but stops at the x, while an
    // empty word or a number beyond 64 bits gives an error.
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    return error == std::errc() && stop == word.data() + word.size();
}

// Sets the clock from the first line; false when there is none.
bool SetTheClock(std::string_view line) {
    constexpr std::string_view kMark = "clock ";
    if (!line.starts_with(kMark)) return false;
    line.remove_prefix(kMark.size());
    const std::size_t space = line.find(' ');
    std::int64_t nanoseconds = 0;
    std::int64_t offset = 0;
    // "clock 5 -60" gives 5 nanoseconds and an offset of -60 seconds. A second space ends up in
    // the offset word and is refused. Both numbers are read before the clock is touched, so a
    // refused line leaves it as it was.
    if (space == std::string_view::npos || !ReadNumber(line.substr(0, space), nanoseconds) ||
        !ReadNumber(line.substr(space + 1), offset)) {
        return false;
    }
    lf::Clock::SetNow(lf::Clock::TimePoint(std::chrono::nanoseconds(nanoseconds)));
    lf::Clock::SetUtcOffset(std::chrono::seconds(offset));
    return true;
}

void ReadEverything(const std::vector<lf::PrefsEntry>& entries) {
    Readers& readers = TheReaders();
    // Each key is read as all three types, whichever type it was stored with.
    for (const lf::PrefsEntry& entry : entries) {
        lf::Preferences::GetInt(entry.key);
        lf::Preferences::GetFloat(entry.key);
        lf::Preferences::GetString(entry.key);
    }
    readers.wallet.Reset();
    readers.daily.TimeUntilReward();
    readers.daily.CanRewardNow();
    // Writes the time just read back to the store, so that the next call reads a value the
    // controller itself has written.
    readers.daily.StoreNextRewardTime(readers.daily.NextRewardTime());
    readers.daily.TimeUntilReward();
    Tarvo::DailyRewardController::KeepPendingReward(50);
    Tarvo::DailyRewardController::PayPendingReward();
    for (int index = 0; index < 12; ++index) CharacterManager::IsAvailable(index);
    CharacterManager::AddToUnlockedList(7);
    // A game over reached by the last character, as after its swap.
    readers.cards.LoadProgress();
    // Set after LoadProgress, so that nothing the load does can replace it. With the four
    // characters made in Readers this is index 3.
    readers.cards.currentIndex = static_cast<int>(readers.cards.characters.size()) - 1;
    // Comes straight from the input's stored values, so it need not be an index into the four
    // characters; without the key it is 0.
    readers.cards.firstIndex =
        lf::Preferences::GetInt(CharacterProgressManager::FIRST_CHARACTER_KEY, 0);
    readers.cards.onGameover();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lf::SetGameName(lf::app::kGameName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos || !SetTheClock(text.substr(0, newline))) return 0;
    const lf::ReplayReading reading =
        lf::ParseReplay(std::string(kHeader) + std::string(text.substr(newline + 1)), "fuzz");
    if (reading.replay) {
        // A new store for each accepted input, so no value saved by an earlier one is read here.
        std::unique_ptr<lf::PrefsStore> store = lf::PrefsStore::OpenInMemory();
        for (const lf::PrefsEntry& entry : reading.replay->header.prefs) store->Put(entry);
        lf::Preferences::Use(std::move(store));
        ReadEverything(reading.replay->header.prefs);
    }
    // Reached whether or not the replay text was accepted, because SetTheClock has already changed
    // both settings by then.
    lf::Clock::SetNow(std::nullopt);
    lf::Clock::SetUtcOffset(std::nullopt);
    return 0;
}
