#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lf::ads {

// Sizes in density-independent pixels, as the networks give them.
struct AdSize {
    int width = 0;
    int height = 0;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What an app asks of every request: the devices that get test adverts only.
struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

struct AdRequest {
    std::set<std::string> Keywords;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// What an impression earned, in millionths of the currency's unit.
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode;
};

// Which network served an advert, for the logs.
class ResponseInfo {
  public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adUnitId)
        : responseId_(std::move(responseId)), adUnitId_(std::move(adUnitId)) {}
    std::string ToString() const;

  private:
    std::string responseId_;
    std::string adUnitId_;
};

enum class AdErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AdReused = 4,
    NotReady = 5,
    AppNotInForeground = 6
};

class AdError {
  public:
    AdError(AdErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}
    AdErrorCode GetCode() const { return code_; }
    std::string ToString() const;

  private:
    AdErrorCode code_;
    std::string message_;
};

// A load that failed; its text is what a log wants.
class LoadAdError : public AdError {
  public:
    using AdError::AdError;
};

}  // namespace lf::ads
