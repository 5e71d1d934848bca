/*
 * Gives each offscreen picture a size of at least 1 by 1 and a fresh id, and lends pictures out
 * from a static pool. A borrowed one is marked in use until it is handed back, and the pool goes
 * on owning it either way.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lf {

namespace {
struct Pooled {
    std::unique_ptr<RenderTexture> texture;
    bool inUse;
};

std::vector<Pooled>& Pool() {
    static std::vector<Pooled> pool;
    return pool;
}

std::uint64_t NextId() {
    static std::uint64_t last = 0;
    return ++last;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depthBits_(depthBits),
      id_(NextId()) {}

// A request for 0 by 8 is compared as 1 by 8, because the constructor clamps the same way.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
    for (Pooled& pooled : Pool()) {
        RenderTexture& texture = *pooled.texture;
        if (!pooled.inUse && texture.width() == std::max(width, 1) &&
            texture.height() == std::max(height, 1) && texture.depthBits() == depthBits) {
            pooled.inUse = true;
            return &texture;
        }
    }
    Pool().push_back({std::make_unique<RenderTexture>(width, height, depthBits), true});
    return Pool().back().texture.get();
}

// A pointer the pool does not hold, null included, changes nothing.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    for (Pooled& pooled : Pool()) {
        if (pooled.texture.get() == texture) pooled.inUse = false;
    }
}

}  // namespace lf
