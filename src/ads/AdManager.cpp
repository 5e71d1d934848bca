/*
 * Loads AdMob banners, interstitials and two rewarded formats, and shows them on request. Start
 * picks the identifiers and starts the SDK, whose callback posts a coroutine that spreads out the
 * first requests. Full-screen adverts load their successor when closed and try again later when
 * they fail to open. ShowPartnerAdmobRewarded stores a reward function that Update runs once the
 * complete flag is up, while ShowAdmobRewardedVideo calls its function straight from the reward
 * callback.
 */
#include "ads/AdManager.h"

#include <exception>

#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"

using namespace lf;
using namespace lf::ads;

namespace {

constexpr const char* kDoNotShowAdsKey = AdManager::DO_NOT_SHOW_ADS;
constexpr const char* kOnlyPartnerAdsKey = "OnlyPartnerADs";
constexpr const char* kRewardedInterstitialKeyword = "partner-admob-sample";
constexpr float kBannerRetrySeconds = 10;
constexpr float kShowFailureReloadSeconds = 15;

bool InternetReachable() {
    return Application::reachability() != NetworkReachability::NotReachable;
}

// Only the presence of a key counts, so a stored 0 turns banners off as well. The two banner
// requests ask this; the full-screen loaders do not.
bool BannersOff() {
    return Preferences::HasKey(kDoNotShowAdsKey) || Preferences::HasKey(kOnlyPartnerAdsKey);
}

}  // namespace

// Top has no case of its own: it shares the default with any value outside the enumeration, so a
// banner always gets a position.
AdPosition ToAdPosition(Ad_Ids::BannerPosition position) {
    switch (position) {
        case Ad_Ids::BannerPosition::TopLeft:
            return AdPosition::TopLeft;
        case Ad_Ids::BannerPosition::TopRight:
            return AdPosition::TopRight;
        case Ad_Ids::BannerPosition::Canter:
            return AdPosition::Center;
        case Ad_Ids::BannerPosition::Bottom:
            return AdPosition::Bottom;
        case Ad_Ids::BannerPosition::BottomLeft:
            return AdPosition::BottomLeft;
        case Ad_Ids::BannerPosition::BottomRight:
            return AdPosition::BottomRight;
        default:
            return AdPosition::Top;
    }
}

// Serves the log only. With no default in the switch, a compiler that warns about unhandled
// enumerators can point out a new one; a value outside the enumeration gives an empty name.
const char* NameOf(Ad_Ids::BannerPosition position) {
    switch (position) {
        case Ad_Ids::BannerPosition::Top:
            return "Top";
        case Ad_Ids::BannerPosition::TopLeft:
            return "TopLeft";
        case Ad_Ids::BannerPosition::TopRight:
            return "TopRight";
        case Ad_Ids::BannerPosition::Canter:
            return "Canter";
        case Ad_Ids::BannerPosition::Bottom:
            return "Bottom";
        case Ad_Ids::BannerPosition::BottomLeft:
            return "BottomLeft";
        case Ad_Ids::BannerPosition::BottomRight:
            return "BottomRight";
    }
    return "";
}

// Gives null when there is no scene context or no controller. A controller found by the search is
// put in the shared slot and kept across scenes, so later calls skip the search.
AdManager* AdManager::Instance() {
    if (!SceneContext::Exists()) return nullptr;
    Ref<AdManager>& instance = SceneInstance<AdManager>();
    if (!instance) {
        if (AdManager* found = FindObjectOfType<AdManager>()) {
            instance = found;
            KeepAcrossScenes(found->gameObject());
        }
    }
    return instance.get();
}

void AdManager::Awake() {
    // Read before KeepFirstInstance, which may fill the slot; afterwards the test could no longer
    // tell the first controller from a later one.
    const bool firstOfItsKind = !SceneInstance<AdManager>();
    // A duplicate leaves before subscribing, so one request is not served by two controllers.
    if (!KeepFirstInstance(SceneInstance<AdManager>(), *this)) return;
    // A controller that finds none before it starts the SDK afresh, as the app's first does.
    if (firstOfItsKind) Shared().isAdmobInitialized = false;
    PlayerController::InterstitialDue().Add(*this, &AdManager::Show_Admob_Interstitial);
    GameManager::RevivalRequested().Add(*this, &AdManager::ShowAdmobRewardedVideo);
}

void AdManager::OnDestroy() {
    // Undoes the subscriptions of Awake; each Remove has to name the same object and method as its
    // Add.
    PlayerController::InterstitialDue().Remove(*this, &AdManager::Show_Admob_Interstitial);
    GameManager::RevivalRequested().Remove(*this, &AdManager::ShowAdmobRewardedVideo);
    // Its adverts go with it; nothing it asked for may come back to it.
    for (auto* banner : {&bannerView1, &largebannerView}) {
        if (*banner) (*banner)->Destroy();
    }
}

// The caller has already built the text, so a message costs its formatting even with showDebugs
// off.
void AdManager::DebugLog(const std::string& text) const {
    if (showDebugs) Debug::Log(text);
}

void AdManager::DebugError(const std::string& text) const {
    if (showDebugs) Debug::LogError(text);
}

// For exceptions that end in the calling method: the failure is logged and the game goes on
// without the advert.
void AdManager::DebugSwallowed(const char* what, const std::exception& error) const {
    DebugLog(Format(" < {0} failed: {1} >", what, error.what()));
}

void AdManager::Start() {
    // Comes before the internet check, so game time runs at normal speed offline too.
    Time::SetTimeScale(1);
    // Without internet the adverts stay idle until the app starts again.
    if (!InternetReachable()) return;
    const Ad_Ids& chosen = testAds ? adIdsTest : adIdsAndroid;
    // Starts from a blank set and copies field by field, so a field added to Ad_Ids stays at its
    // default until it is copied here as well. The copy must be complete before the coroutine
    // starts, because the loaders read their identifiers from gameAdIds.
    gameAdIds = Ad_Ids();
    gameAdIds.admobBannerId = chosen.admobBannerId;
    gameAdIds.smallBannerPosition = chosen.smallBannerPosition;
    gameAdIds.isLargeBannerRequired = chosen.isLargeBannerRequired;
    gameAdIds.admobLargeBannerId = chosen.admobLargeBannerId;
    gameAdIds.largelBannerPosition = chosen.largelBannerPosition;
    gameAdIds.interstitialMainId = chosen.interstitialMainId;
    gameAdIds.admobRewardedVideoId = chosen.admobRewardedVideoId;
    gameAdIds.interstitialRewardedId = chosen.interstitialRewardedId;
    StartCoroutine(InitializeAdsSdk());
}

Sequence AdManager::InitializeAdsSdk() {
    DebugLog(" < ADS Initializing START >");
    // The key leaves only the rewarded formats, which the player asks for; without it all formats
    // are requested.
    if (Preferences::HasKey(kDoNotShowAdsKey)) {
        IntializeAdmobRewardedOnly();
    } else {
        AdmobADsInitialization();
    }
    DebugLog(" --AD SHOW Prefs-- " + std::to_string(Preferences::GetInt(kDoNotShowAdsKey, 0)));
    // A co_await is what makes this function a coroutine; without one it would have to return a
    // Sequence itself.
    co_await NextFrame();
}

void AdManager::AdmobADsInitialization() {
    if (IsAdmobInitialized()) return;
    try {
        // The test devices are set before the SDK starts, so they already apply to the first
        // request.
        MobileAds::SetRequestConfiguration({{testDeviceIds.begin(), testDeviceIds.end()}});
        MobileAds::Initialize([self = Ref<AdManager>(this)](const InitializationStatus&) {
            // Set even when the controller has gone, because the SDK is initialized for the whole
            // app and not for one controller.
            Shared().isAdmobInitialized = true;
            if (!self) return;
            self->DebugLog(" < Admob Ads Initialized >");
            // The coroutine is started from the posted step and not inside the SDK's callback. The
            // controller can go away between the two, so the Ref is tested again.
            AdsMainThread::Post([self] {
                if (self) self->StartCoroutine(self->LoadingRequestAdmobAds());
            });
        });
    } catch (const std::exception& error) {
        DebugLog(std::string(" <  Admobe Ads Initialization Fail >") + error.what());
    }
}

void AdManager::IntializeAdmobRewardedOnly() {
    if (IsAdmobInitialized()) return;
    try {
        MobileAds::SetRequestConfiguration({{testDeviceIds.begin(), testDeviceIds.end()}});
        MobileAds::Initialize([self = Ref<AdManager>(this)](const InitializationStatus&) {
            Shared().isAdmobInitialized = true;
            if (!self) return;
            self->DebugLog(" <  Admob Ads Initialized  >");
            AdsMainThread::Post([self] {
                if (self) self->StartCoroutine(self->LoadingRequestAdmobRewarded());
            });
        });
        // Requested at once, without waiting for the callback. The posted coroutine asks again
        // later, and each load first drops the advert that it replaces.
        LoadRewardedAd();
        // This loader has no catch of its own, so the one below also covers its exceptions.
        LoadRewardedInterstitialAd();
    } catch (const std::exception& error) {
        DebugLog(std::string(" <  Admobe Ads Initialization Fail >") + error.what());
    }
}

// Spreads the requests out: small banner at 0 s, interstitial at 1 s, large banner at 2 s,
// rewarded at 3 s and rewarded interstitial at 4 s. The waits stay when no large banner is
// required, so the later requests keep their times.
Sequence AdManager::LoadingRequestAdmobAds() {
    RequestSmallBanner();
    co_await waitFor_1_SecondsRealtime;
    CreateInterstitialMain();
    co_await waitFor_1_SecondsRealtime;
    if (gameAdIds.isLargeBannerRequired) RequestLargeBanner();
    co_await waitFor_1_SecondsRealtime;
    LoadRewardedAd();
    co_await waitFor_1_SecondsRealtime;
    LoadRewardedInterstitialAd();
}

// Waits before the first request too: rewarded at 1 s, rewarded interstitial at 2 s.
Sequence AdManager::LoadingRequestAdmobRewarded() {
    co_await waitFor_1_SecondsRealtime;
    LoadRewardedAd();
    co_await waitFor_1_SecondsRealtime;
    LoadRewardedInterstitialAd();
}

void AdManager::RemoveAdsAll() {
    // Later banner requests, retries included, stop at BannersOff, and the next InitializeAdsSdk
    // takes the rewarded-only path.
    Preferences::SetInt(kDoNotShowAdsKey, 1);
}

void AdManager::RequestSmallBanner() {
    if (BannersOff()) return;
    try {
        // A retry comes through here again, so the old view is destroyed before a new one is made.
        // If the creation throws, the pointer stays empty and the show and hide methods only log.
        if (bannerView1) {
            bannerView1->Destroy();
            bannerView1.reset();
        }
        bannerView1 = BannerView::Create(gameAdIds.admobBannerId, AdSize::Banner(),
                                         ToAdPosition(gameAdIds.smallBannerPosition));
        // The handlers go on before LoadAd, so the outcome of the load cannot arrive unheard.
        ListenToBanner(*bannerView1, false);
        bannerView1->LoadAd(NewRequest());
    } catch (const std::exception& error) {
        DebugSwallowed("Small banner request", error);
    }
}

void AdManager::RequestLargeBanner() {
    if (BannersOff()) return;
    try {
        if (largebannerView) {
            largebannerView->Destroy();
            largebannerView.reset();
        }
        DebugLog(std::string(">>>>>>>>>>>>>>>>> ") + NameOf(gameAdIds.largelBannerPosition));
        largebannerView =
            BannerView::Create(gameAdIds.admobLargeBannerId, AdSize::MediumRectangle(),
                               ToAdPosition(gameAdIds.largelBannerPosition));
        // The second argument makes a failed load retry the large banner and a successful one hide
        // it.
        ListenToBanner(*largebannerView, true);
        largebannerView->LoadAd(NewRequest());
    } catch (const std::exception& error) {
        DebugSwallowed("Large banner request", error);
    }
}

void AdManager::ListenToBanner(BannerView& banner, bool large) {
    // The handlers hold the banner by address only: it owns them.
    BannerView* view = &banner;
    // The SDK can call back after the controller is destroyed, so each handler tests this Ref
    // first.
    const Ref<AdManager> self(this);
    banner.OnBannerAdLoaded.Add([self, view, large] {
        if (!self) return;
        self->DebugLog("Banner view loaded an ad with response : " +
                       view->GetResponseInfo().ToString());
        // A large banner is hidden as soon as it loads and waits for ShowLargeBanner; a small one
        // is left as it is.
        if (large) self->HideLargeBanner();
    });
    banner.OnBannerAdLoadFailed.Add([self, large](LoadAdError error) {
        if (!self) return;
        self->DebugError("Banner view failed to load an ad with error : " + error.ToString());
        // The retry builds a new view with its own handlers, so failures repeat every 10 s until a
        // load succeeds or BannersOff ends the chain.
        self->Invoke(large ? &AdManager::RequestLargeBanner : &AdManager::RequestSmallBanner,
                     kBannerRetrySeconds);
    });
    banner.OnAdPaid.Add([self](AdValue value) {
        if (self)
            self->DebugLog(Format("Banner view paid {0} {1}.", value.Value, value.CurrencyCode));
    });
    banner.OnAdImpressionRecorded.Add([self] {
        if (self) self->DebugLog("Banner view recorded an impression.");
    });
    banner.OnAdClicked.Add([self] {
        if (self) self->DebugLog("Banner view was clicked.");
    });
    banner.OnAdFullScreenContentOpened.Add([self] {
        if (self) self->DebugLog("Banner view full screen content opened.");
    });
    banner.OnAdFullScreenContentClosed.Add([self] {
        if (self) self->DebugLog("Banner view full screen content closed.");
    });
}

void AdManager::ShowSmallBanner1() {
    DebugLog(" < Calling :- Show Small Banner  >");
    // Requests nothing: with no banner created, the call only logs.
    if (bannerView1) bannerView1->Show();
}

void AdManager::HideSmallBanner1() {
    DebugLog(" < Calling :- Hide Small Banner  >");
    if (bannerView1) bannerView1->Hide();
}

void AdManager::ShowLargeBanner() {
    DebugLog(" Calling :- Show Large Banner ");
    if (largebannerView) largebannerView->Show();
}

void AdManager::HideLargeBanner() {
    DebugLog(" < Calling :- Hide Large Banner >");
    if (largebannerView) largebannerView->Hide();
}

// Shared by the three full-screen formats. `reload` is the loader of the advert's own format, and
// `rewarded` says whether closing or failing to open sets the flags that Update reads. The
// handlers copy `name`, because they outlive this call.
void AdManager::ListenToFullScreen(FullScreenAd& ad, const std::string& name,
                                   void (AdManager::*reload)(), bool rewarded) {
    const Ref<AdManager> self(this);
    ad.OnAdPaid.Add([self, name](AdValue value) {
        // The name becomes part of the format string, so it must not contain braces.
        if (self) self->DebugLog(Format(name + " paid {0} {1}.", value.Value, value.CurrencyCode));
    });
    ad.OnAdImpressionRecorded.Add([self, name] {
        if (self) self->DebugLog(name + " recorded an impression.");
    });
    ad.OnAdClicked.Add([self, name] {
        if (self) self->DebugLog(name + " was clicked.");
    });
    ad.OnAdFullScreenContentOpened.Add([self, name] {
        if (self) self->DebugLog(name + " full screen content opened.");
    });
    // A full-screen advert can be shown only once, so its closing starts the load of the next.
    ad.OnAdFullScreenContentClosed.Add([self, name, reload, rewarded] {
        if (!self) return;
        self->DebugLog(name + " full screen content closed.");
        if (rewarded) self->complete = true;
        ((*self).*reload)();
    });
    ad.OnAdFullScreenContentFailed.Add([self, name, reload, rewarded](AdError error) {
        if (!self) return;
        self->DebugError(name +
                         " failed to open full screen content with error : " + error.ToString());
        if (rewarded) self->skip = true;
        // Waits 15 s before loading again, so an advert that keeps failing to open does not cause
        // a rapid run of requests.
        self->Invoke(reload, kShowFailureReloadSeconds);
    });
}

void AdManager::CreateInterstitialMain() {
    try {
        // The loader catches what the request throws; the catch here also covers the destruction
        // of the old advert, which comes before the loader's own try.
        LoadInterstitialMain();
    } catch (const std::exception& error) {
        DebugSwallowed("Interstitial creation", error);
    }
}

void AdManager::LoadInterstitialMain() {
    // From here until the callback stores a new advert the pointer is empty, and
    // Show_Admob_Interstitial reports that none is ready.
    if (interstitialMain) {
        interstitialMain->Destroy();
        interstitialMain.reset();
    }
    DebugLog("Loading the interstitial ad.");
    try {
        InterstitialAd::Load(
            gameAdIds.interstitialMainId, NewRequest(),
            [self = Ref<AdManager>(this)](std::shared_ptr<InterstitialAd> ad,
                                          const LoadAdError* error) {
                if (!self) return;
                // A load hands over either an advert or an error, so the error is read only when
                // the advert is null.
                if (!ad) {
                    self->DebugError("interstitial ad failed to load an ad with error : " +
                                     error->ToString());
                    return;
                }
                self->DebugLog("Interstitial ad loaded with response : " +
                               ad->GetResponseInfo().ToString());
                // Keeping the shared pointer keeps the advert alive after the callback returns.
                self->interstitialMain = ad;
                self->ListenToFullScreen(*ad, "Interstitial ad", &AdManager::LoadInterstitialMain,
                                         false);
                self->DebugLog(" < Calling :- Request interstitial load success >");
            });
    } catch (const std::exception& error) {
        DebugSwallowed("Interstitial load", error);
    }
}

void AdManager::LoadRewardedAd() {
    if (rewardBasedVideo) {
        rewardBasedVideo->Destroy();
        rewardBasedVideo.reset();
    }
    DebugLog("Loading the rewarded ad.");
    try {
        RewardedAd::Load(gameAdIds.admobRewardedVideoId, NewRequest(),
                         [self = Ref<AdManager>(this)](std::shared_ptr<RewardedAd> ad,
                                                       const LoadAdError* error) {
                             if (!self) return;
                             if (!ad) {
                                 self->DebugError("Rewarded ad failed to load an ad with error : " +
                                                  error->ToString());
                                 return;
                             }
                             self->DebugLog("Rewarded ad loaded with response : " +
                                            ad->GetResponseInfo().ToString());
                             self->rewardBasedVideo = ad;
                             self->ListenToFullScreen(*ad, "Rewarded ad",
                                                      &AdManager::LoadRewardedAd, true);
                         });
        // Logged once the request is out; the advert itself arrives later through the callback.
        DebugLog(" < Request Admob Rewarded >");
    } catch (const std::exception& error) {
        DebugLog(std::string(" < Request Admob Rewarded Exception > ") + error.what());
    }
}

void AdManager::LoadRewardedInterstitialAd() {
    // A blank identifier turns this format off: nothing is requested, and the methods that show it
    // find no advert.
    if (gameAdIds.interstitialRewardedId.empty()) return;
    if (interstitialMainRewarded) {
        interstitialMainRewarded->Destroy();
        interstitialMainRewarded.reset();
    }
    DebugLog("Loading the rewarded interstitial ad.");
    // A named copy, because the keyword has to be in the request before Load receives it.
    AdRequest request = NewRequest();
    request.Keywords.insert(kRewardedInterstitialKeyword);
    RewardedInterstitialAd::Load(
        gameAdIds.interstitialRewardedId, request,
        [self = Ref<AdManager>(this)](std::shared_ptr<RewardedInterstitialAd> ad,
                                      const LoadAdError* error) {
            if (!self) return;
            if (!ad) {
                // Goes straight to the log, so it appears whatever showDebugs says.
                Debug::LogError("rewarded interstitial ad failed to load an ad with error : " +
                                error->ToString());
                return;
            }
            Debug::Log("Rewarded interstitial ad loaded with response : " +
                       ad->GetResponseInfo().ToString());
            self->interstitialMainRewarded = ad;
            // Passes false although the format pays a reward: here the reward callback raises
            // complete, and closing the advert raises nothing.
            self->ListenToFullScreen(*ad, "Rewarded interstitial ad",
                                     &AdManager::LoadRewardedInterstitialAd, false);
        });
}

void AdManager::Show_Admob_Interstitial() {
    try {
        // With no advert ready the request is dropped, not queued, and the game carries on.
        if (interstitialMain && interstitialMain->CanShowAd()) {
            DebugLog(" < Calling :- Show AdMob Interstitial > ");
            interstitialMain->Show();
        } else {
            DebugError("Interstitial ad is not ready yet.");
        }
    } catch (const std::exception& error) {
        DebugSwallowed("Interstitial show", error);
    }
}

void AdManager::Show_Partner_Admob_Interstitial() {
    // Before the SDK is ready the call only starts it and shows nothing; the adverts are loaded
    // after the SDK's callback.
    if (!IsAdmobInitialized()) {
        AdmobADsInitialization();
        return;
    }
    Show_Admob_Interstitial();
    DebugLog(" < Calling :-  Partner + Admob insterstial >");
}

// Runs `onAdCompleted` only when the SDK grants the reward. Offline, with no advert ready or after
// an exception the function is dropped uncalled, so the caller must not depend on hearing back.
void AdManager::ShowAdmobRewardedVideo(std::function<void()> onAdCompleted) {
    if (!InternetReachable() || !rewardBasedVideo) return;
    try {
        if (!rewardBasedVideo->CanShowAd()) return;
        // The callback holds the function and not the controller, so the reward still reaches its
        // requester if the controller has gone.
        rewardBasedVideo->Show([onAdCompleted = std::move(onAdCompleted)](Reward reward) {
            Debug::Log(Format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.Type,
                              reward.Amount));
            if (onAdCompleted) onAdCompleted();
        });
    } catch (const std::exception& error) {
        Debug::LogWarning(std::string("Ad error: ") + error.what());
    }
}

bool AdManager::IsRewardedAdReady() const {
    // Answers for the rewarded advert alone; a loaded rewarded interstitial does not count.
    return rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

void AdManager::ShowAdmobRewardedInterstitialAd() {
    try {
        if (!interstitialMainRewarded || !interstitialMainRewarded->CanShowAd()) return;
        interstitialMainRewarded->Show([self = Ref<AdManager>(this)](Reward reward) {
            if (self) self->complete = true;
            Debug::Log(Format("Rewarded interstitial ad rewarded the user. Type: {0}, amount: {1}.",
                              reward.Type, reward.Amount));
        });
    } catch (const std::exception& error) {
        DebugSwallowed("Rewarded interstitial show", error);
    }
}

void AdManager::ShowPartnerAdmobRewarded(UserRewardFunction userRewardP) {
    // The reward function is dropped on this path, so the player has to ask again once adverts are
    // loaded.
    if (!IsAdmobInitialized()) {
        AdmobADsInitialization();
        return;
    }
    try {
        // Stored before anything is shown, because the callback only raises a flag and Update
        // needs the function when it sees it.
        userReward = std::move(userRewardP);
        // Both formats hand the reward off the same way, with the same line.
        const auto onReward = [self = Ref<AdManager>(this)](Reward reward) {
            if (!self) return;
            self->complete = true;
            self->DebugLog(
                Format("Rewarded interstitial ad rewarded the user. Type: {0}, amount: {1}.",
                       reward.Type, reward.Amount));
        };
        // The rewarded advert comes first; the rewarded interstitial is only a fallback.
        if (rewardBasedVideo && rewardBasedVideo->CanShowAd()) {
            DebugLog(" < Calling :- Show AdMob Rewarded > ");
            rewardBasedVideo->Show(onReward);
        } else if (interstitialMainRewarded && interstitialMainRewarded->CanShowAd()) {
            DebugLog(" < Calling :- Showing AdMob Rewarded Interstitial > ");
            interstitialMainRewarded->Show(onReward);
        } else {
            DebugLog(" < Calling :- Partner Rewarded Video >");
        }
        DebugLog(" < Calling :-  Partner + Admob Rewarded >");
    } catch (const std::exception& error) {
        DebugSwallowed("Partner rewarded show", error);
    }
}

void AdManager::Update() {
    // Polling the flag runs the reward function in the game's own frame and not inside an SDK
    // callback. If both flags are up, complete wins: the reward is paid and both are cleared.
    if (complete) {
        OnCompleteRewarded();
        complete = false;
        skip = false;
    } else if (skip) {
        complete = false;
        skip = false;
    }
}

void AdManager::OnCompleteRewarded() {
    complete = false;
    // Taken out first, so a reward function that asks for another advert keeps its new one.
    UserRewardFunction reward = std::move(userReward);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // otherwise a second completion might pay the same reward again.
    userReward = nullptr;
    // An advert completed with no stored function ends here without effect.
    if (reward) reward();
}
