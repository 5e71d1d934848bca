#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Overlay.h"

namespace lf::ads {

// Who sits in front of a full-screen advert. A person uses the pointer and Escape; the
// simulated viewers of headless runs act by themselves.
enum class AdViewer { WatchToEnd, CloseEarly, Person };

struct AdNetworkSettings {
    double fillRate = 1;       // share of loads that get an advert
    double loadLatency = 0.5;  // real seconds from a request (or initialisation) to its answer
    double showFailRate = 0;   // share of shows that fail to open
    AdViewer viewer = AdViewer::WatchToEnd;
};

// One request that reached the network, for anyone who must tell what was asked and when.
struct AdNetworkRequest {
    enum class Kind { Banner, Interstitial, Rewarded, RewardedInterstitial };
    Kind kind;
    std::string adUnitId;
    AdRequest request;
    double realTime;  // when it was made
};

// The simulated advertising network behind the SDK, one per platform. Its answers come after
// the configured latency, drawn from its own generator seeded from the engine's seed, so the
// game's random numbers stay untouched and a run replays exactly. Reachability is the
// application's. While a full-screen advert is open it is the overlay that pauses the game;
// its countdown runs on real time.
class AdNetwork final : public Overlay {
  public:
    static constexpr double kAdvertSeconds = 5;
    // A phone's interstitial offers its close button only after a while; rewarded ones at once,
    // at the price of the reward.
    static constexpr double kInterstitialCloseAfter = 2;

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    static AdNetwork& Current();
    static bool Exists() { return current_ != nullptr; }

    AdNetworkSettings& settings() { return settings_; }

    // What the SDK was asked.
    int initializeCalls() const { return initializeCalls_; }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    const std::vector<AdNetworkRequest>& requests() const { return requests_; }
    // Every call into the SDK, of any kind.
    int sdkCalls() const { return sdkCalls_; }

    // The advert on screen.
    bool showing() const { return showing_.has_value(); }
    std::optional<FullScreenFormat> showingFormat() const;
    // Real seconds the advert on screen has been open.
    double shownSeconds() const;
    bool closeButtonShown() const;
    // The close button, pressed.
    void Close();
    // Banners on screen, in pixels of a screen of that size.
    std::vector<const BannerView*> VisibleBanners() const;
    static void BannerRect(const BannerView& banner, int width, int height, Vec2& min, Vec2& size);

    // Overlay.
    bool IsOpen() const override { return showing(); }
    void Layout(std::vector<OverlayShape>& shapes, int width, int height) override;
    void OnPointer(PointerPhase phase, Vec2 position) override;
    void OnBack() override;

    // The SDK's side.
    void Called() { ++sdkCalls_; }
    void Configure(const RequestConfiguration& configuration) { configuration_ = configuration; }
    void CountInitialize() { ++initializeCalls_; }
    // Runs on the main thread at the callbacks stage, `delay` real seconds on, never in the
    // frame that posted it.
    void Post(std::function<void()> run, double delay = 0);
    // Records the request and answers after the latency: null, or why nothing came.
    void Request(AdNetworkRequest::Kind kind, const std::string& adUnitId, const AdRequest& request,
                 std::function<void(const LoadAdError*)> answer);
    void Show(FullScreenAd& ad, std::function<void(Reward)> onReward);
    std::string NextResponseId();
    void Register(const std::shared_ptr<BannerView>& banner);

  private:
    struct Delivery {
        double due;            // real time
        std::uint64_t posted;  // frame; nothing runs in the frame that posted it
        std::function<void()> run;
    };
    struct Showing {
        std::weak_ptr<FullScreenAd> ad;
        FullScreenFormat format;
        std::function<void(Reward)> onReward;
        double openedAt = 0;  // real time
        bool rewarded = false;
    };

    void Deliver();
    void Tick();
    double Draw();

    Engine& engine_;
    Engine::HookId deliverHook_;
    Engine::HookId pausedHook_;
    AdNetworkSettings settings_;
    std::mt19937_64 random_;
    RequestConfiguration configuration_;
    int initializeCalls_ = 0;
    int sdkCalls_ = 0;
    int responses_ = 0;
    std::vector<AdNetworkRequest> requests_;
    std::vector<Delivery> queue_;
    std::vector<Delivery> due_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::optional<Showing> showing_;

    static inline AdNetwork* current_ = nullptr;
};

}  // namespace lf::ads
