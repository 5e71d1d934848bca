#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace lf::testing {

// A URL opener that writes the arguments it was given, one a line after their count, into a
// file in `folder`, so a test can see what reached it and how.
class RecordingOpener {
  public:
    explicit RecordingOpener(const std::filesystem::path& folder)
        : program_(folder / "opener"), record_(folder / "arguments") {
        {
            std::ofstream script(program_);
            script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string()
                   << "'\ntouch '" << record_.string() << ".done'\n";
        }
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& program() const { return program_; }

    // What the opener wrote, once it has finished (it runs in a process of its own).
    std::string Arguments() const {
        for (int i = 0; i < 500 && !std::filesystem::exists(record_.string() + ".done"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::filesystem::path program_;
    std::filesystem::path record_;
};

}  // namespace lf::testing
