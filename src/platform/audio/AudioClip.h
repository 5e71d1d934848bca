#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lf {

// Sound in memory: interleaved float frames in -1..1 at a sample rate.
class AudioClip {
  public:
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency);
    static std::shared_ptr<AudioClip> FromPcm16(std::string name,
                                                std::span<const std::int16_t> interleaved,
                                                int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(frequency_); }
    const std::vector<float>& samples() const { return samples_; }

    // What a backend derives from the clip (a copy in the device's format) stays with the
    // clip, so it goes when the clip goes. `owner` tells one backend's data from another's.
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

  private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int frequency_;
    mutable std::unique_ptr<BackendData> backendData_;
    mutable std::uint64_t backendOwner_ = 0;
};

}  // namespace lf
