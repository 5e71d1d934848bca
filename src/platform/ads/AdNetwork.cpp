/*
 * Simulates an advertising network by turning calls into queued callbacks and drawing its adverts
 * as overlay shapes. Request settles the outcome of a load at once and Show puts an advert into
 * showing_, but the caller hears of either through Post, whose queue Deliver empties at the
 * Callbacks stage. While an advert is open, Tick runs at the Paused stage to grant the reward and
 * act for the simulated viewers, and Close ends the showing. Adverts and banners are held by weak
 * pointers, so the game's own references keep them alive, and an event whose target is gone or
 * destroyed is dropped.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameName.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/system/Application.h"

namespace lf::ads {

namespace {

// Keeps the network's draws apart from the game's, which start from the same seed.
constexpr std::uint64_t kSeedSalt = 0x9e3779b97f4a7c15ull;
// What an impression earns, in millionths of a dollar, by format.
constexpr std::int64_t kInterstitialValue = 15000;
// Rewarded interstitials earn this too: 25000 millionths is 0.025 dollars an impression.
constexpr std::int64_t kRewardedValue = 25000;
// Banners are sized in density-independent pixels of a phone this many wide.
constexpr float kPhoneWidth = 360;
constexpr float kPhoneHeight = 640;

// Not quite opaque, so a trace of the game shows through behind the card.
const Color kShade{0.05f, 0.05f, 0.08f, 0.92f};
const Color kCard{0.96f, 0.96f, 0.98f, 1.0f};
const Color kBanner{0.98f, 0.98f, 0.9f, 1.0f};
const Color kBannerEdge{0.75f, 0.6f, 0.1f, 1.0f};
const Color kInk{0.1f, 0.1f, 0.15f, 1.0f};
const Color kAccent{0.95f, 0.65f, 0.1f, 1.0f};
const Color kCloseFill{0.2f, 0.2f, 0.25f, 0.9f};

bool Reachable() {
    return Application::reachability() != NetworkReachability::NotReachable;
}

std::int64_t ValueOf(FullScreenFormat format) {
    return format == FullScreenFormat::Interstitial ? kInterstitialValue : kRewardedValue;
}

// Pixels per density-independent pixel, taken from the tighter side so that a layout made for the
// phone fits both ways. A 720x1280 screen gives min(2, 2) = 2; turned to 1280x720 it gives
// min(3.56, 1.125) = 1.125.
float DensityOf(int width, int height) {
    return std::min(static_cast<float>(width) / kPhoneWidth,
                    static_cast<float>(height) / kPhoneHeight);
}

// The close button, top right as on a phone.
void CloseRect(int width, int height, Vec2& min, Vec2& size) {
    const float side = 40 * DensityOf(width, height);
    const float margin = side * 0.4f;
    size = {side, side};
    // The origin is the bottom left corner with y going up, so the top is height minus the side
    // and margin. At 720x1280 the side is 80 and the margin 32, which puts min at (608, 1168).
    min = {static_cast<float>(width) - side - margin, static_cast<float>(height) - side - margin};
}

OverlayShape Box(Vec2 min, Vec2 size, Color color) {
    OverlayShape shape;
    shape.min = min;
    shape.size = size;
    shape.color = color;
    return shape;
}

OverlayShape Words(Vec2 min, Vec2 size, Color color, std::string text, float fontSize, Color ink) {
    OverlayShape shape = Box(min, size, color);
    shape.text = std::move(text);
    shape.fontSize = fontSize;
    shape.textColor = ink;
    return shape;
}

// Edges count as inside, all four of them.
bool Inside(Vec2 point, Vec2 min, Vec2 size) {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
           point.y <= min.y + size.y;
}

}  // namespace

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), random_(engine.seed() ^ kSeedSalt) {
    // Current() hands out a single instance, so the earlier network has to be gone before the next
    // is made.
    assert(current_ == nullptr && "one ad network at a time");
    current_ = this;
    // Both hooks capture this, which is why the destructor removes them before the object goes.
    deliverHook_ = engine.AddHook(FrameStage::Callbacks, [this] { Deliver(); });
    pausedHook_ = engine.AddHook(FrameStage::Paused, [this] { Tick(); });
}

AdNetwork::~AdNetwork() {
    engine_.RemoveHook(deliverHook_);
    engine_.RemoveHook(pausedHook_);
    current_ = nullptr;
}

AdNetwork& AdNetwork::Current() {
    if (!current_) throw std::runtime_error("The advertising SDK is not running");
    return *current_;
}

// A uniform number from 0 up to but not including 1: the top 53 bits of the draw, as many as a
// double holds exactly, scaled by 2^-53. Since 1 is never reached, a fill rate of 1 fills every
// load that gets to the draw, and a fail rate of 0 fails no show.
double AdNetwork::Draw() {
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

std::string AdNetwork::NextResponseId() {
    // Counted up before use, so the first id ends in 1. The number depends only on the order of
    // calls, which keeps ids the same when a run is replayed.
    return GameFolderName() + "-sim-" + std::to_string(++responses_);
}

void AdNetwork::Post(std::function<void()> run, double delay) {
    // Stamps both a time and a frame, because a zero delay alone would let a callback posted
    // during Deliver's stage run in the same frame. Posted in frame 10 at 3.0 s with a delay of
    // 0.5, it runs in the first later frame that starts delivering at 3.5 s or after.
    queue_.push_back({Time::realTimeSinceStart() + delay, Time::frameCount(), std::move(run)});
}

void AdNetwork::Deliver() {
    const double now = Time::realTimeSinceStart();
    const std::uint64_t frame = Time::frameCount();
    // In the order posted; what they post in turn waits for a later frame.
    due_.clear();
    // Splits the queue in one pass: due entries move to due_, the rest close up towards the front.
    // With A due, B waiting and C due, B moves to slot 0, kept ends at 1 and the tail is erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        if (queue_[i].due <= now && queue_[i].posted < frame) {
            due_.push_back(std::move(queue_[i]));
        } else {
            // The test avoids moving an entry onto itself, which could lose its function.
            if (kept != i) queue_[kept] = std::move(queue_[i]);
            ++kept;
        }
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
    // Runs from due_ and not from queue_, since a callback may Post and so grow or reallocate
    // queue_ while this loop is under way.
    for (Delivery& delivery : due_) delivery.run();
    due_.clear();
}

void AdNetwork::Request(AdNetworkRequest::Kind kind, const std::string& adUnitId,
                        const AdRequest& request, std::function<void(const LoadAdError*)> answer) {
    Called();
    // Recorded before any check, so requests that fail appear in the list too.
    requests_.push_back({kind, adUnitId, request, Time::realTimeSinceStart()});
    // The outcome is fixed here, at the time of the request: a connection lost or a fill rate
    // changed during the latency doesn't alter an answer already on its way.
    std::optional<LoadAdError> error;
    if (adUnitId.empty()) {
        error.emplace(AdErrorCode::InvalidRequest, "Invalid ad unit id.");
    } else if (!Reachable()) {
        // A request refused here or above takes no random number, as the draw comes last in the
        // chain. Moving the draw up would shift every later result of a replayed run.
        error.emplace(AdErrorCode::NetworkError, "Network error.");
    } else if (Draw() >= settings_.fillRate) {
        error.emplace(AdErrorCode::NoFill, "No fill.");
    }
    // The error lives inside the queued function, so the pointer given to answer is good only
    // during that call; a callback that wants to keep the error must copy it.
    Post([answer = std::move(answer),
          error = std::move(error)] { answer(error ? &*error : nullptr); },
         settings_.loadLatency);
}

void AdNetwork::Show(FullScreenAd& ad, std::function<void(Reward)> onReward) {
    Called();
    // Needs an advert owned by a shared_ptr; otherwise this weak pointer is empty and none of the
    // events below would reach it.
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    const auto fail = [this, weak](AdErrorCode code, std::string message) {
        Post([weak, error = AdError(code, std::move(message))] {
            if (auto shown = weak.lock(); shown && !shown->destroyed()) {
                shown->OnAdFullScreenContentFailed.Raise(error);
            }
        });
    };
    if (ad.shown_) return fail(AdErrorCode::AdReused, "The ad has already been shown.");
    // Set before the remaining checks, so a show that fails for another reason still uses up the
    // advert: CanShowAd turns false and a new one must be loaded.
    ad.shown_ = true;
    if (ad.destroyed_) return fail(AdErrorCode::InternalError, "The ad was destroyed.");
    if (showing_) return fail(AdErrorCode::InternalError, "Another ad is already showing.");
    if (Draw() < settings_.showFailRate) {
        return fail(AdErrorCode::InternalError, "The ad failed to show.");
    }
    // The advert counts as open from this moment, with its clock running, although the opened
    // event arrives in a later frame. A second Show in between therefore fails.
    showing_ = Showing{weak, ad.format(), std::move(onReward), Time::realTimeSinceStart()};
    const AdValue value{ValueOf(ad.format()), "USD"};
    Post([weak, value] {
        // The locked pointer keeps the advert alive through all three events, even if a handler
        // lets go of the last outside reference.
        auto shown = weak.lock();
        if (!shown || shown->destroyed()) return;
        shown->OnAdFullScreenContentOpened.Raise();
        shown->OnAdImpressionRecorded.Raise();
        shown->OnAdPaid.Raise(value);
    });
}

std::optional<FullScreenFormat> AdNetwork::showingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->format;
}

double AdNetwork::shownSeconds() const {
    return showing_ ? Time::realTimeSinceStart() - showing_->openedAt : 0;
}

// Doubles as the test for whether Close may act, so the pointer, the back button and the simulated
// viewers are held to the same wait: 2 s for an interstitial, none for the rewarded formats.
bool AdNetwork::closeButtonShown() const {
    if (!showing_) return false;
    return showing_->format != FullScreenFormat::Interstitial ||
           shownSeconds() >= kInterstitialCloseAfter;
}

void AdNetwork::Tick() {
    if (!showing_) return;
    const double seconds = shownSeconds();
    // An interstitial has no reward function and skips this. The flag is what stops a second
    // reward, as an advert left open past 5 s comes through here on each tick.
    if (showing_->onReward && !showing_->rewarded && seconds >= kAdvertSeconds) {
        showing_->rewarded = true;
        // Posted before the viewer is dealt with below, so a viewer who watches to the end has the
        // reward delivered ahead of the closed event. The function belongs to the showing, so it
        // is called even if the game has dropped the advert.
        Post([onReward = std::move(showing_->onReward)] { onReward({"Reward", 1}); });
    }
    switch (settings_.viewer) {
        case AdViewer::WatchToEnd:
            if (seconds >= kAdvertSeconds) Close();
            break;
        case AdViewer::CloseEarly:
            // A rewarded advert normally closes on its first tick, at the price of the reward; an
            // interstitial closes at 2 s.
            if (closeButtonShown()) Close();
            break;
        case AdViewer::Person:
            break;
    }
}

void AdNetwork::Close() {
    // Also returns when nothing is showing, which makes the access to showing_ below valid.
    if (!closeButtonShown()) return;
    std::weak_ptr<FullScreenAd> weak = showing_->ad;
    // Frees the slot before the closed event is delivered, so a handler of that event can show the
    // next advert. A reward not yet earned is discarded with it.
    showing_.reset();
    Post([weak] {
        if (auto shown = weak.lock(); shown && !shown->destroyed()) {
            shown->OnAdFullScreenContentClosed.Raise();
        }
    });
}

void AdNetwork::OnPointer(PointerPhase phase, Vec2 position) {
    if (!showing_ || phase != PointerPhase::Ended) return;
    Vec2 min, size;
    CloseRect(Screen::width(), Screen::height(), min, size);
    // A release on the button's place before it appears does nothing, as Close refuses; it isn't
    // taken for a click either. A release anywhere else on the screen, shade included, is a click.
    if (Inside(position, min, size)) {
        Close();
        return;
    }
    Post([weak = showing_->ad] {
        if (auto shown = weak.lock(); shown && !shown->destroyed()) shown->OnAdClicked.Raise();
    });
}

void AdNetwork::OnBack() {
    Close();
}

void AdNetwork::Register(const std::shared_ptr<BannerView>& banner) {
    // Forgets banners that no longer exist, so the list doesn't grow as the game makes and drops
    // them.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    banners_.push_back(banner);
}

void AdNetwork::BannerRect(const BannerView& banner, int width, int height, Vec2& min, Vec2& size) {
    const float density = DensityOf(width, height);
    // A 320x50 banner on a 720x1280 screen becomes 640x100 pixels; centred at the top its min is
    // (40, 1180).
    size = {banner.size().width * density, banner.size().height * density};
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float left = 0;
    const float centreX = (w - size.x) * 0.5f;
    const float right = w - size.x;
    const float top = h - size.y;
    const float middle = (h - size.y) * 0.5f;
    const float bottom = 0;
    switch (banner.position()) {
        case AdPosition::Top:
            min = {centreX, top};
            break;
        case AdPosition::TopLeft:
            min = {left, top};
            break;
        case AdPosition::TopRight:
            min = {right, top};
            break;
        case AdPosition::Center:
            min = {centreX, middle};
            break;
        case AdPosition::Bottom:
            min = {centreX, bottom};
            break;
        case AdPosition::BottomLeft:
            min = {left, bottom};
            break;
        case AdPosition::BottomRight:
            min = {right, bottom};
            break;
    }
}

std::vector<const BannerView*> AdNetwork::VisibleBanners() const {
    std::vector<const BannerView*> visible;
    for (const std::weak_ptr<BannerView>& weak : banners_) {
        // The lock ends with each pass, so the raw pointers returned hold only as long as the
        // banners' owners keep them.
        if (auto banner = weak.lock(); banner && banner->visible()) visible.push_back(banner.get());
    }
    return visible;
}

// Adds shapes from back to front: banners first, then the shade that covers them, the card, its
// texts and the close button.
void AdNetwork::Layout(std::vector<OverlayShape>& shapes, int width, int height) {
    const float density = DensityOf(width, height);
    for (const std::weak_ptr<BannerView>& weak : banners_) {
        const std::shared_ptr<BannerView> banner = weak.lock();
        if (!banner || !banner->visible()) continue;
        Vec2 min, size;
        BannerRect(*banner, width, height, min, size);
        const float edge = 2 * density;
        // The border is a full box in the edge colour, with the text box inset by 2
        // density-independent pixels on each side laid over it.
        shapes.push_back(Box(min, size, kBannerEdge));
        shapes.push_back(
            Words(min + Vec2(edge), size - Vec2(2 * edge), kBanner, "Test Ad", 14 * density, kInk));
    }
    if (!showing_) return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    shapes.push_back(Box({0, 0}, {w, h}, kShade));
    const Vec2 cardSize{w * 0.8f, h * 0.5f};
    const Vec2 cardMin = (Vec2(w, h) - cardSize) * 0.5f;
    shapes.push_back(Box(cardMin, cardSize, kCard));
    const bool rewarding = showing_->format != FullScreenFormat::Interstitial;
    const Vec2 line{cardSize.x, 40 * density};
    shapes.push_back(Words(cardMin + Vec2(0, cardSize.y - line.y * 1.5f), line, kCard,
                           rewarding ? "Rewarded ad" : "Advert", 22 * density, kAccent));
    shapes.push_back(Words(cardMin + Vec2(0, cardSize.y * 0.5f), line, kCard,
                           GameName() + " Test Ad", 18 * density, kInk));
    // Rounded up, so the count starts at 5 and shows 1 until the last moment. It reaches 0 at 5 s,
    // the same limit at which Tick grants the reward, and goes below when a person leaves the
    // advert open.
    const int left = static_cast<int>(std::ceil(kAdvertSeconds - shownSeconds()));
    std::string countdown;
    if (left > 0) {
        countdown = (rewarding ? "Reward in " : "Ends in ") + std::to_string(left);
    } else {
        countdown = rewarding ? "Reward earned" : "Thanks!";
    }
    shapes.push_back(Words(cardMin + Vec2(0, cardSize.y * 0.2f), line, kCard, std::move(countdown),
                           18 * density, kInk));
    if (closeButtonShown()) {
        Vec2 min, size;
        CloseRect(width, height, min, size);
        shapes.push_back(Words(min, size, kCloseFill, "X", 22 * density, kCard));
    }
}

}  // namespace lf::ads
