#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

// The app's store and social links. Each link gets its id appended, as it stands, when the
// first instance starts; that instance serves the whole app.
class AppInfo : public lf::Behaviour {
  public:
    static AppInfo* Instance() { return lf::FindSceneInstance<AppInfo>(); }

    std::string APP_NAME = "[YOUR_APP_NAME]";
    std::string APPSTORE_ID = "[YOUR_APPSTORE_ID";
    std::string BUNDLE_ID = "[YOUR_BUNDLE_ID]";
    std::string APPSTORE_LINK = "itms-apps://itunes.apple.com/app/id";
    std::string PLAYSTORE_LINK = "market://details?id=";
    std::string APPSTORE_SHARE_LINK = "https://itunes.apple.com/app/id";
    std::string PLAYSTORE_SHARE_LINK = "https://play.google.com/store/apps/details?id=";
    std::string APPSTORE_HOMEPAGE = "[YOUR_APPSTORE_PUBLISHER_LINK]";
    std::string PLAYSTORE_HOMEPAGE = "[YOUR_GOOGLEPLAY_PUBLISHER_NAME]";
    std::string FACEBOOK_ID = "[YOUR_FACEBOOK_PAGE_ID]";
    std::string TWITTER_NAME = "[YOUR_TWITTER_PAGE_NAME]";
    std::string SUPPORT_EMAIL = "[YOUR_SUPPORT_EMAIL]";
    std::string FACEBOOK_LINK = "https://www.facebook.com/";
    std::string TWITTER_LINK = "https://twitter.com/";
    // The developer's home page, which the Twitter button opens.
    std::string DEVELOPER_HOMEPAGE = "[YOUR_DEVELOPER_HOMEPAGE]";

    void Awake() override;
    void Start() override;
};
