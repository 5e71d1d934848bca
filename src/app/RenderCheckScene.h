#pragma once

namespace lf::app {

// A small scene that shows what the renderer draws: coloured solids in fog, a second,
// orthographic camera that sees only its own layer in the lower right corner, a bar filled
// halfway and a text. For people checking a machine, and for the renderer's tests.
inline constexpr const char* kRenderCheckScene = "RenderCheck";
inline constexpr const char* kRenderCheckLayer = "RenderCheckInset";

void RegisterRenderCheckScene();

}  // namespace lf::app
