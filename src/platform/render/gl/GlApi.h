#pragma once

// The GL functions of the target: OpenGL 3.3 core on the desktop, WebGL 2 (OpenGL ES 3.0) in
// the browser. Shaders are written once in the language both share, after this prologue.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <webgl/webgl2.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lf::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrologue =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrologue = "#version 330 core\n";
#endif

// Calls `use` with the `size` bytes of the bound pixel pack buffer, mapped where the target
// can; WebGL maps no buffer for reading, so there they are copied into `scratch` first.
template <typename Use>
void WithPackBuffer(std::size_t size, std::vector<std::uint8_t>& scratch, Use use) {
#ifdef __EMSCRIPTEN__
    scratch.resize(size);
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), scratch.data());
    use(scratch.data());
#else
    (void)scratch;
    const void* mapped =
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    if (!mapped) return;
    use(static_cast<const std::uint8_t*>(mapped));
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
#endif
}

}  // namespace lf::gl
