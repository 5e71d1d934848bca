#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace lf {

// Sound in memory: interleaved float frames in -1..1 at a sample rate. Always held by a
// shared pointer, so a backend can keep a clip alive until it has readied it.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    using Maker = std::function<std::vector<float>()>;

    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name,
                                                std::span<const std::int16_t> interleaved,
                                                int channels, int frequency);
    // A clip of a known length whose samples `make` gives on their first use, so a run that
    // never sounds it (headless) never pays for it. Made samples are cut or padded with
    // silence to `frames`; a warning tells when they missed it by more than rounding.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int frequency,
                                               std::size_t frames, Maker make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    // Makes a deferred clip's samples first; safe from any thread.
    const std::vector<float>& samples() const;
    bool samplesMade() const;

    // Names what the clip holds for good (a new recipe needs a new key), so what a backend
    // derives from it can be kept across runs. Empty: nothing is kept.
    const std::string& cacheKey() const { return cacheKey_; }
    void SetCacheKey(std::string key) { cacheKey_ = std::move(key); }

    // What a backend derives from the clip (a copy in the device's format) stays with the
    // clip, so it goes when the clip goes. `owner` tells one backend's data from another's.
    // A backend that derives it off the main thread holds `backendLock()` meanwhile.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* backendData(std::uint64_t owner) const {
        return owner == backendOwner_ ? backendData_.get() : nullptr;
    }
    void SetBackendData(std::uint64_t owner, std::unique_ptr<BackendData> data) const {
        backendData_ = std::move(data);
        backendOwner_ = owner;
    }
    std::mutex& backendLock() const { return backendLock_; }

  private:
    AudioClip(std::string name, int channels, int frequency);
    void Fit(std::vector<float> samples) const;

    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_ = 0;
    std::string cacheKey_;
    mutable Maker make_;
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> samplesMade_{false};
    mutable std::unique_ptr<BackendData> backendData_;
    mutable std::uint64_t backendOwner_ = 0;
    mutable std::mutex backendLock_;
};

}  // namespace lf
