/*
 * Puts the SDK's calls onto the running AdNetwork, which counts them and posts the answers to a
 * later frame. The full-screen formats share one path: a static Load makes a request, the advert
 * object is created once the answer is good, and Show passes it back to the network through
 * ShowWith. A banner goes the other way round: Create makes and registers it first, then LoadAd
 * fills it. Entry points reach the network through AdNetwork::Current(), which throws when there
 * is none.
 */
#include "platform/ads/MobileAds.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/GameName.h"

namespace lf::ads {

namespace {

// What a banner's impression earns, in millionths of a dollar.
constexpr std::int64_t kBannerValue = 1200;

// Loads a full-screen advert of type T and hands it, or the error, to the callback.
template <class T>
void LoadFullScreen(AdNetworkRequest::Kind kind, const std::string& adUnitId,
                    const AdRequest& request,
                    std::function<void(std::shared_ptr<T>, const LoadAdError*)> callback) {
    AdNetwork& network = AdNetwork::Current();
    // Taken before the request is judged, so a load that fails uses up a number as well.
    std::string responseId = network.NextResponseId();
    // Request counts the SDK call itself, so calling Called() here too would count the load twice.
    network.Request(kind, adUnitId, request,
                    [callback = std::move(callback),
                     info = ResponseInfo(responseId, adUnitId)](const LoadAdError* error) {
                        // Without a callback nobody could own the advert, so none is made; the
                        // request has still been recorded.
                        if (!callback) return;
                        if (error) {
                            callback(nullptr, error);
                        } else {
                            // The callback must keep this pointer, as the network holds no owning
                            // one. It has to be a shared_ptr, because Show reaches the advert
                            // later through weak_from_this.
                            callback(std::make_shared<T>(info), nullptr);
                        }
                    });
}

}  // namespace

std::string ResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId_ + "\", \"Ad unit\": \"" + adUnitId_ +
           "\", \"Network\": \"" + GameName() + " simulated network\" }";
}

std::string AdError::ToString() const {
    // A load without fill reads "Code: 3, Message: No fill."
    return "Code: " + std::to_string(static_cast<int>(code_)) + ", Message: " + message_;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdNetwork& network = AdNetwork::Current();
    network.Called();
    network.Configure(configuration);
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdNetwork& network = AdNetwork::Current();
    network.Called();
    network.CountInitialize();
    // Answers after the load latency as set at this moment, 0.5 real seconds by default.
    // Reachability isn't consulted, so it completes offline too, and each call gets its own
    // answer.
    network.Post(
        [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(InitializationStatus{});
        },
        network.settings().loadLatency);
}

void AdsMainThread::Post(std::function<void()> action) {
    AdNetwork& network = AdNetwork::Current();
    network.Called();
    // No delay is given, but Post still holds the action until a later frame. The action must not
    // be empty, since Deliver calls it unchecked.
    network.Post(std::move(action));
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
    AdNetwork& network = AdNetwork::Current();
    network.Called();
    auto banner = std::make_shared<BannerView>(std::move(adUnitId), size, position);
    // Registering is what lets the network draw the banner. It keeps a weak pointer, so dropping
    // the returned one takes the banner off the screen without a Destroy.
    network.Register(banner);
    return banner;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& request) {
    AdNetwork& network = AdNetwork::Current();
    // Weak, so a load under way doesn't keep the banner alive; the answer finds it gone and does
    // nothing.
    std::weak_ptr<BannerView> weak = weak_from_this();
    ResponseInfo info(network.NextResponseId(), adUnitId_);
    network.Request(AdNetworkRequest::Kind::Banner, adUnitId_, request,
                    [weak, info](const LoadAdError* error) {
                        auto banner = weak.lock();
                        if (!banner || banner->destroyed_) return;
                        if (error) {
                            // Leaves loaded_ and the response info as they were, so a banner that
                            // already had an advert goes on showing it when a reload fails.
                            banner->OnBannerAdLoadFailed.Raise(*error);
                            return;
                        }
                        // State is set before the event is raised, so a handler already sees the
                        // banner as loaded and can read the new response info.
                        banner->loaded_ = true;
                        banner->responseInfo_ = info;
                        banner->OnBannerAdLoaded.Raise();
                        // The handler may have destroyed it.
                        if (banner->destroyed_) return;
                        banner->OnAdImpressionRecorded.Raise();
                        if (banner->destroyed_) return;
                        banner->OnAdPaid.Raise(AdValue{kBannerValue, "USD"});
                    });
}

void BannerView::Destroy() {
    // Checked first because Current() throws without a network, and a banner may be destroyed
    // after the platform has gone.
    if (AdNetwork::Exists()) AdNetwork::Current().Called();
    // Never cleared: the banner stays out of sight for good, and answers still on their way to it
    // are dropped.
    destroyed_ = true;
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
    // Returns nothing about success; the caller learns that from the opened or failed event in a
    // later frame.
    AdNetwork::Current().Show(*this, std::move(onReward));
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
    // The type and the kind must name the same format. The kind goes only into the request's
    // record, while the type's constructor sets the format that decides the advert's value and
    // when it can be closed.
    LoadFullScreen<InterstitialAd>(AdNetworkRequest::Kind::Interstitial, adUnitId, request,
                                   std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) {
    LoadFullScreen<RewardedAd>(AdNetworkRequest::Kind::Rewarded, adUnitId, request,
                               std::move(callback));
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback callback) {
    LoadFullScreen<RewardedInterstitialAd>(AdNetworkRequest::Kind::RewardedInterstitial, adUnitId,
                                           request, std::move(callback));
}

}  // namespace lf::ads
