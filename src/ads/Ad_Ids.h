#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

// One set of advert unit identifiers; the scene holds three.
struct Ad_Ids {
    enum class BannerPosition {
        Top = 0,
        TopLeft = 1,
        TopRight = 2,
        Canter = 3,
        Bottom = 4,
        BottomLeft = 5,
        BottomRight = 6
    };

    std::string admobAppId;  // not read at run time
    std::string admobBannerId;
    BannerPosition smallBannerPosition = BannerPosition::Top;
    bool isLargeBannerRequired = false;
    std::string admobLargeBannerId;
    BannerPosition largelBannerPosition = BannerPosition::Top;
    std::string interstitialMainId;
    // Empty: no rewarded interstitial.
    std::string interstitialRewardedId;
    std::string admobRewardedVideoId;
};

// By name; `Canter` is the centre, and anything unknown the top.
lf::ads::AdPosition ToAdPosition(Ad_Ids::BannerPosition position);
const char* NameOf(Ad_Ids::BannerPosition position);
