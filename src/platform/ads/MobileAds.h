#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace lf::ads {

struct InitializationStatus {
    bool complete = true;
};

// The SDK's entry points. Every callback, on every format, arrives on the main thread at the
// callbacks stage of a frame, never inside the call that caused it. Calls throw
// std::runtime_error when no ad network runs (no platform).
class MobileAds {
  public:
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

// Runs an action on the main thread at the next frame.
class AdsMainThread {
  public:
    static void Post(std::function<void()> action);
};

// A banner is shown wherever the SDK puts it, once an advert has loaded into it, until hidden
// or destroyed. Made through Create: the network reaches it only while someone owns it.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Event<> OnBannerAdLoaded;
    Event<LoadAdError> OnBannerAdLoadFailed;
    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;

    void LoadAd(const AdRequest& request);
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    void Destroy();
    ResponseInfo GetResponseInfo() const { return responseInfo_; }

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

  private:
    friend class AdNetwork;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo responseInfo_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

enum class FullScreenFormat { Interstitial, Rewarded, RewardedInterstitial };

// What the three full-screen formats share: can-show, destroy, response info, six events.
// An advert shows once; showing it again fails.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdError> OnAdFullScreenContentFailed;

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy() { destroyed_ = true; }
    ResponseInfo GetResponseInfo() const { return responseInfo_; }

    FullScreenFormat format() const { return format_; }
    bool destroyed() const { return destroyed_; }

  protected:
    FullScreenAd(FullScreenFormat format, ResponseInfo responseInfo)
        : format_(format), responseInfo_(std::move(responseInfo)) {}
    // Null for the interstitial, which rewards nothing.
    void ShowWith(std::function<void(Reward)> onReward);

  private:
    friend class AdNetwork;
    FullScreenFormat format_;
    ResponseInfo responseInfo_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;
    // The callback gets the advert, or null and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowWith(nullptr); }

    explicit InterstitialAd(ResponseInfo info)
        : FullScreenAd(FullScreenFormat::Interstitial, std::move(info)) {}
};

class RewardedAd final : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // The callback runs once the viewer has watched long enough to earn the reward.
    void Show(std::function<void(Reward)> onUserEarnedReward) {
        ShowWith(std::move(onUserEarnedReward));
    }

    explicit RewardedAd(ResponseInfo info)
        : FullScreenAd(FullScreenFormat::Rewarded, std::move(info)) {}
};

class RewardedInterstitialAd final : public FullScreenAd {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(Reward)> onUserEarnedReward) {
        ShowWith(std::move(onUserEarnedReward));
    }

    explicit RewardedInterstitialAd(ResponseInfo info)
        : FullScreenAd(FullScreenFormat::RewardedInterstitial, std::move(info)) {}
};

}  // namespace lf::ads
