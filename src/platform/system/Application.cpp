/*
 * Passes quit requests to the engine, if there is one, and hands URLs to an external opener
 * process without waiting for it.
 */
#include "platform/system/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace lf {

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

void Application::OpenURL(std::string_view url) {
    const std::string target(url);
    if (state_.headless) {
        Debug::Log("Headless: not opening URL " + target);
        return;
    }
    if (!state_.opensUrls) {
        Debug::Log("Not opening URL " + target);
        return;
    }
    std::string program = state_.urlOpener;
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    // Returns the error number directly rather than through errno; the path search uses PATH, and
    // the child inherits this environment.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Debug::LogWarning("Could not open URL " + target + " with " + program + ": " +
                          std::strerror(error));
        return;
    }
    // The opener returns quickly; reap it off the main thread so no zombie is left.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace lf
