/*
 * Completes the links in place, so the ids must be set before Start, and a second Start would
 * append them again.
 */
#include "services/AppInfo.h"

#include "platform/core/CreationRules.h"

void AppInfo::Awake() {
    lf::KeepFirstInstance(lf::SceneInstance<AppInfo>(), *this, lf::DuplicateRemoval::AtOnce);
}

void AppInfo::Start() {
    APPSTORE_LINK += APPSTORE_ID;
    PLAYSTORE_LINK += BUNDLE_ID;
    APPSTORE_SHARE_LINK += APPSTORE_ID;
    PLAYSTORE_SHARE_LINK += BUNDLE_ID;
    FACEBOOK_LINK += FACEBOOK_ID;
    TWITTER_LINK += TWITTER_NAME;
}
