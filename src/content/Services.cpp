/*
 * Creates the long-lived services of the game, one object with one component each, and fills in
 * the app's identity and links. CreateServices does not look for an earlier set: a scene reload
 * makes all four again, and the duplicates are left to the components to remove.
 */
#include "content/Services.h"

#include "platform/core/GameObject.h"
#include "services/AppInfo.h"
#include "services/DailyRewardController.h"
#include "services/PremiumFeaturesManager.h"
#include "services/ScreenshotSharer.h"

using namespace lf;

namespace content {

namespace {

// No store or social page exists for the game yet: the ids are placeholders that open
// harmless pages.
void CreateAppInfo() {
    AppInfo& info = GameObject::Create("AppInfo").AddComponent<AppInfo>();
    // These fields are set after the component is attached, so code that runs during the attaching
    // does not find these values yet.
    info.APP_NAME = "Lanefire";
    info.APPSTORE_ID = "0000000000";
    info.BUNDLE_ID = "com.example.lanefire";
    info.APPSTORE_HOMEPAGE = "https://example.com/lanefire/appstore";
    info.PLAYSTORE_HOMEPAGE = "https://example.com/lanefire/playstore";
    info.FACEBOOK_ID = "lanefire.example";
    info.TWITTER_NAME = "lanefire_example";
    info.SUPPORT_EMAIL = "support@example.com";
    info.DEVELOPER_HOMEPAGE = "https://example.com/lanefire";
}

}  // namespace

void CreateServices() {
    GameObject::Create("DailyRewardController").AddComponent<Tarvo::DailyRewardController>();
    CreateAppInfo();
    GameObject::Create("PremiumFeaturesManager").AddComponent<PremiumFeaturesManager>();
    GameObject::Create("ScreenshotSharer").AddComponent<Tarvo::ScreenshotSharer>();
}

}  // namespace content
