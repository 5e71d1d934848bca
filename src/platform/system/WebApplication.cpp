#include <emscripten.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/Application.h"

namespace lf {

void Application::Quit() {
    if (Engine::Exists()) Engine::Current().RequestQuit();
}

// A link opens in a new tab; the page gives the URL to the browser as a string, never as code.
void Application::OpenURL(std::string_view url) {
    const std::string target(url);
    if (!state_.opensUrls) {
        Debug::Log("Not opening URL " + target);
        return;
    }
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, target.c_str());
}

}  // namespace lf
