#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace lf {

// How a surface is drawn. Materials are shared between renderers; copy one to change it
// for a single renderer (MeshRenderer::material does that).
struct Material {
    std::string name;
    Color color = kWhite;      // multiplies the mesh's vertex colours and the texture
    Color emission = kBlack;   // added after lighting
    bool lit = true;           // unlit surfaces show their colour as it is
    bool transparent = false;  // blended with alpha, drawn after the opaque ones
    std::shared_ptr<Texture> texture;

    static std::shared_ptr<Material> Create(std::string name, Color color = kWhite) {
        auto material = std::make_shared<Material>();
        material->name = std::move(name);
        material->color = color;
        return material;
    }
};

// The material's main colour, sharing the material's life: what a colour tween holds.
inline std::shared_ptr<Color> ColorOf(const std::shared_ptr<Material>& material) {
    if (!material) return nullptr;
    return {material, &material->color};
}

}  // namespace lf
