#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "ads/Ad_Ids.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"

// The one behaviour that talks to the advertising SDK: it picks the unit ids, initialises the
// SDK (in full, or rewarded formats only once adverts were removed), loads every format one
// second apart, keeps the banners and the full-screen formats loaded, and shows them. The
// first instance stays for the whole app.
class AdManager : public lf::Behaviour {
  public:
    using UserRewardFunction = std::function<void()>;
    // Present once adverts were removed; only its presence counts.
    static constexpr const char* DO_NOT_SHOW_ADS = "DoNotShowAds";

    // The recorded instance, else the scene's, recorded; null when the scene has none.
    static AdManager* Instance();
    // Set once the SDK reports its initialisation complete.
    static bool IsAdmobInitialized() { return Shared().isAdmobInitialized; }

    bool showDebugs = false;
    bool testAds = false;
    Ad_Ids adIdsTest;
    Ad_Ids adIdsAndroid;
    Ad_Ids adIdsIos;  // not read at run time
    // 32-character hexadecimal device hashes that get test adverts only.
    std::array<std::string, 2> testDeviceIds{"3F6C2B9A1D4E8F7A0B5C6D2E9F1A4B7C",
                                             "A94E0C7D2B6F13E8C5A7D09B4E2F6C1D"};

    Ad_Ids gameAdIds;
    std::shared_ptr<lf::ads::BannerView> bannerView1;
    std::shared_ptr<lf::ads::BannerView> largebannerView;
    std::shared_ptr<lf::ads::InterstitialAd> interstitialMain;
    std::shared_ptr<lf::ads::RewardedAd> rewardBasedVideo;
    std::shared_ptr<lf::ads::RewardedInterstitialAd> interstitialMainRewarded;
    UserRewardFunction userReward;
    bool complete = false;
    bool skip = false;
    lf::RealSeconds waitFor_1_SecondsRealtime{1};

    // The instance shows the interstitial after a crash and the rewarded advert of a revival
    // when the run asks for them.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    // The deferred hand-off of a reward to `userReward`.
    void Update() override;

    // Adverts stay off from the next start on, the rewarded ones apart.
    void RemoveAdsAll();
    void RequestSmallBanner();
    void RequestLargeBanner();
    void ShowSmallBanner1();
    void HideSmallBanner1();
    void ShowLargeBanner();
    void HideLargeBanner();
    lf::ads::AdRequest NewRequest() const { return {}; }

    void CreateInterstitialMain();
    void LoadInterstitialMain();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();
    void Show_Admob_Interstitial();
    void Show_Partner_Admob_Interstitial();
    // Shows the rewarded advert; `onAdCompleted` runs when the viewer earns the reward, and
    // never when nothing could be shown.
    void ShowAdmobRewardedVideo(std::function<void()> onAdCompleted);
    bool IsRewardedAdReady() const;
    void ShowAdmobRewardedInterstitialAd();
    void ShowPartnerAdmobRewarded(UserRewardFunction userRewardP);
    void OnCompleteRewarded();
    void Onskip() { skip = false; }

  private:
    struct SharedState {
        bool isAdmobInitialized = false;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }

    void AdmobADsInitialization();
    void IntializeAdmobRewardedOnly();
    lf::Sequence InitializeAdsSdk();
    lf::Sequence LoadingRequestAdmobAds();
    lf::Sequence LoadingRequestAdmobRewarded();
    void ListenToBanner(lf::ads::BannerView& banner, bool large);
    void ListenToFullScreen(lf::ads::FullScreenAd& ad, const std::string& name,
                            void (AdManager::*reload)(), bool rewarded);
    void DebugLog(const std::string& text) const;
    void DebugError(const std::string& text) const;
    // A failure of the SDK's that the advert controller lets pass, for the diagnostic lines.
    void DebugSwallowed(const char* what, const std::exception& error) const;
};
