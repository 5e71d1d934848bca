/*
 * Turns button presses into a click sound or a call to the system's URL opener. The links come
 * from the AppInfo instance, and without one a link button does nothing.
 */
#include "services/Utilities.h"

#include "platform/system/Application.h"
#include "services/AppInfo.h"
#include "services/SoundManager.h"

namespace Tarvo {

void Utilities::ButtonClickSound() {
    SoundManager::PlayEffect(&SoundManager::button);
}

void Utilities::RateApp() {
    const AppInfo* info = AppInfo::Instance();
    if (!info) return;
    // The link follows the platform the app runs on; one that is neither of the two phones reaches
    // the default case and opens nothing.
    switch (lf::Application::platform()) {
        case lf::DevicePlatform::Android:
            lf::Application::OpenURL(info->PLAYSTORE_LINK);
            break;
        case lf::DevicePlatform::IOS:
            lf::Application::OpenURL(info->APPSTORE_LINK);
            break;
        default:
            // A desktop has no store page for the game.
            break;
    }
}

void Utilities::OpenFacebookPage() {
    if (const AppInfo* info = AppInfo::Instance()) lf::Application::OpenURL(info->FACEBOOK_LINK);
}

void Utilities::OpenTwitterPage() {
    if (const AppInfo* info = AppInfo::Instance()) {
        lf::Application::OpenURL(info->DEVELOPER_HOMEPAGE);
    }
}

}  // namespace Tarvo
