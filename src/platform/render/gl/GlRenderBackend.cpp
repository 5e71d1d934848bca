/*
 * Draws cameras, particles, interface and overlay with OpenGL, and reads pixels back. A frame
 * starts with BeginFrame, which stores the screen rectangle the later calls place themselves by. A
 * camera's meshes go through one instance buffer and are drawn in runs, while particles and
 * interface quads are built on the CPU in the same vertex and index lists, which each user leaves
 * empty for the next. Meshes, textures and render textures get their GPU copies on first use. The
 * public calls that bind a render texture bind the screen again before they return, as the
 * interface and overlay draw into whatever is bound.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FontFiles.h"
#include "platform/render/gl/GlApi.h"

namespace lf {

namespace {

// A matrix attribute takes one location for each column, so iModel fills 4 to 7 and iNormalMatrix
// 8 to 10, and iColor can start no lower than 11. The flat outputs are the same for a whole
// instance and need no interpolation.
constexpr const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDistance;
flat out vec4 vMaterialColor;
flat out vec3 vEmission;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = iNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vDistance = length(world.xyz - uEye);
    vMaterialColor = iColor;
    vEmission = iEmission;
}
)";

constexpr const char* kLitFragment = R"(in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDistance;
flat in vec4 vMaterialColor;
flat in vec3 vEmission;
uniform int uLit;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 outColor;
void main() {
    vec4 base = vMaterialColor * vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * facing);
    }
    rgb += vEmission;
    if (uFog == 1) {
        float fog = clamp((vDistance - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, fog);
    }
    outColor = vec4(rgb, base.a);
}
)";

// Location 1 is skipped because the vertices keep the layout of the lit program, normal included.
// uProjection holds the camera's view and projection for particles, and the pixel projection for
// the interface.
constexpr const char* kFlatVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

constexpr const char* kFlatFragment = R"(in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

// A failed compile is logged and gives a program that tests false. The drawing functions check for
// that and return, so the frame goes on without the meshes or without the interface.
gl::Program Compile(const char* vertex, const char* fragment) {
    std::string error;
    gl::Program program = gl::Program::Compile(vertex, fragment, error);
    if (!program) Debug::LogError("A shader did not compile: " + error);
    return program;
}

void SetVec3(const gl::Program& program, const char* name, Vec3 value) {
    glUniform3f(program.Uniform(name), value.x, value.y, value.z);
}

// Puts the origin at the bottom left with y up, one unit to a pixel. At a width of 800, x = 0
// lands on -1, 400 on 0 and 800 on 1.
Mat4 PixelProjection(int width, int height) {
    return glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f,
                      1.0f);
}

// What the GL driver compiles a shader variant for, pass by pass. The passes set no other
// state, and the warm-up draws each with every target and texture it can meet, so a pass
// added here is warmed too.
struct PassState {
    bool lit;  // the lit program, which draws meshes as instances; else the flat one
    bool blend;
    bool depthTest;
    bool depthWrite;
    bool intoTextures;  // a camera may draw it into a render texture, not only on the screen
    bool anyTexture;    // samples textures of every size; else only the plain white one
};

// Indexed by the value of Pass, so the order here must be that of the enum. The blended passes
// leave depth writes off: what they draw is hidden by opaque surfaces in front but hides nothing
// drawn after it.
constexpr std::array<PassState, 4> kPasses{{
    {.lit = true,
     .blend = false,
     .depthTest = true,
     .depthWrite = true,
     .intoTextures = true,
     .anyTexture = true},  // Opaque
    {.lit = true,
     .blend = true,
     .depthTest = true,
     .depthWrite = false,
     .intoTextures = true,
     .anyTexture = true},  // SeeThrough
    {.lit = false,
     .blend = true,
     .depthTest = true,
     .depthWrite = false,
     .intoTextures = true,
     .anyTexture = false},  // Particles
    {.lit = false,
     .blend = true,
     .depthTest = false,
     .depthWrite = false,
     .intoTextures = false,
     .anyTexture = true},  // Interface
}};

// Where a ray from the centre of a rectangle at `angle` (clockwise from straight up) leaves it.
Vec2 RectEdge(Vec2 centre, Vec2 half, float angle) {
    // The nearer of the two sides is where the ray leaves. With half = {100, 50} and an angle of
    // 45 degrees, direction is about {0.707, 0.707}, reachX 141 and reachY 70.7, so the point is
    // centre + {50, 50}, on the top side. A ray parallel to a pair of sides never meets them, so
    // its reach is set too large to win.
    const Vec2 direction{std::sin(angle), std::cos(angle)};
    const float reachX = direction.x != 0 ? half.x / std::abs(direction.x) : 1e9f;
    const float reachY = direction.y != 0 ? half.y / std::abs(direction.y) : 1e9f;
    return centre + direction * std::min(reachX, reachY);
}

}  // namespace

GlRenderBackend::GlRenderBackend(ShaderWarmUp warmUp) {
    lit_ = Compile(kLitVertex, kLitFragment);
    flat_ = Compile(kFlatVertex, kFlatFragment);
    const gl::FontFiles& fonts = gl::FindFontFiles();
    if (fonts.regular.empty()) {
        Debug::LogError("No font was found; texts are not drawn");
    } else {
        font_.Load(fonts.regular);
        // Where the system has no bold face this is the regular file again, so the bold font then
        // holds an atlas of its own with the same glyphs.
        boldFont_.Load(fonts.bold);
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_.Upload(1, 1, white, false);
    // The warm-up draws with both programs, so it is skipped unless both compiled. It also needs
    // white_, which is uploaded just above.
    if (warmUp == ShaderWarmUp::AtStart && lit_ && flat_) WarmUp();
}

// Sets program, blending and depth state in full, whatever the pass before left behind, so passes
// can follow each other in any order. Uniforms are not touched here; glUniform calls act on the
// program in use, so callers set them after this.
void GlRenderBackend::UsePass(Pass pass) {
    // Catches a pass added to the enum without a row in kPasses. It compares the counts alone, and
    // expects Interface to stay the last value.
    static_assert(kPasses.size() == static_cast<std::size_t>(Pass::Interface) + 1,
                  "every pass has its state");
    const PassState& state = kPasses[static_cast<std::size_t>(pass)];
    glUseProgram(state.lit ? lit_.id() : flat_.id());
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (state.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// One triangle over a tiny viewport for every pass, target and kind of texture; what it draws
// is cleared before anything is shown. Textures differ to the driver in their filtering and in
// whether their sides are powers of two (pictures with one side of each kind are rare enough to
// leave out: each variant costs tens of milliseconds); instances in whether they start the
// buffer or lie past its start.
void GlRenderBackend::WarmUp() {
    // Large enough for the 3 by 3 texture, 36 bytes at four a pixel; the 2 by 2 one reads the
    // first 16 of them.
    const std::uint8_t black[3 * 3 * 4] = {};
    gl::Texture powerOfTwo;
    gl::Texture otherSize;
    powerOfTwo.Upload(2, 2, black);
    otherSize.Upload(3, 3, black);
    const std::array<const gl::Texture*, 3> textures{&white_, &powerOfTwo, &otherSize};
    // One triangle that covers the whole clip square: its long side runs from (3, -1) to (-1, 3)
    // and passes through the corner (1, 1). The texture coordinates reach 2 at the far corners, so
    // they run from 0 to 1 over the visible part.
    const std::vector<gl::Vertex> corners{{{-1, -1, 0}, {0, 0, 1}, {1, 1, 1, 1}, {0, 0}},
                                          {{3, -1, 0}, {0, 0, 1}, {1, 1, 1, 1}, {2, 0}},
                                          {{-1, 3, 0}, {0, 0, 1}, {1, 1, 1, 1}, {0, 2}}};
    // Instanced draws add attributes to their vertex array, which plain ones must not see.
    gl::MeshBuffers instanced;
    gl::MeshBuffers plain;
    instanced.Upload(corners, {0, 1, 2});
    plain.Upload(corners, {0, 1, 2});
    gl::Instance instance{};
    const Mat4 identity(1.0f);
    std::copy_n(glm::value_ptr(identity), 16, instance.model);
    std::copy_n(glm::value_ptr(glm::mat3(1.0f)), 9, instance.normalMatrix);
    // Two equal instances, so that the second draw below can start at index 1, past the start of
    // the buffer.
    const std::array<gl::Instance, 2> two{instance, instance};
    instanceBuffer_.Upload(two);
    gl::RenderTarget offscreen;
    offscreen.Resize(2, 2);

    for (std::size_t p = 0; p < kPasses.size(); ++p) {
        const PassState& state = kPasses[p];
        const gl::Program& program = state.lit ? lit_ : flat_;
        for (const bool intoTexture : {false, true}) {
            // Skips what a pass never meets, as its row in kPasses says. The interface is warmed
            // for the screen alone, and particles with the white texture alone.
            if (intoTexture && !state.intoTextures) continue;
            if (intoTexture) {
                offscreen.Bind();
            } else {
                gl::BindScreen(0, 0, 1, 1);
            }
            for (const gl::Texture* texture : textures) {
                if (texture != &white_ && !state.anyTexture) continue;
                UsePass(static_cast<Pass>(p));
                glUniformMatrix4fv(program.Uniform(state.lit ? "uViewProjection" : "uProjection"),
                                   1, GL_FALSE, glm::value_ptr(identity));
                glUniform1i(program.Uniform("uTexture"), 0);
                texture->Bind(0);
                if (state.lit) {
                    instanced.DrawInstances(instanceBuffer_, 0, 1);
                    instanced.DrawInstances(instanceBuffer_, 1, 1);
                } else {
                    plain.Draw();
                }
            }
        }
    }
    // The last pass leaves depth writes off, and a clear obeys the depth mask, so the mask goes
    // back on before the depth buffer is cleared.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    BindScreen();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GlRenderBackend::~GlRenderBackend() = default;

// Has to come before the other drawing calls of a frame. The origin stored here shifts cameras
// that draw to the screen, and the size sets the pixel projection of the interface. It lies away
// from 0, 0 when the picture has bars around it.
void GlRenderBackend::BeginFrame(const PixelRect& screen) {
    originX_ = screen.x;
    originY_ = screen.y;
    width_ = screen.width;
    height_ = screen.height;
    drawCalls_ = 0;
    BindScreen();
    // The whole drawable, bars included.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);  // a pass may have left depth writes off, and they gate the clear
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes that went since the last frame free their buffers.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

const gl::MeshBuffers& GlRenderBackend::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    UploadedMesh& uploaded = meshes_[mesh.get()];
    // The map is keyed by address, and a new mesh can be given the address of one that is gone.
    // The weak pointer tells them apart: it no longer locks to the old mesh, so the buffers are
    // filled afresh. A mesh that is still the same keeps its first upload, even if its arrays
    // change later.
    if (uploaded.source.lock() == mesh && !uploaded.buffers.empty()) return uploaded.buffers;
    uploaded.source = mesh;
    scratchVertices_.clear();
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3 p = mesh->positions[i];
        // Positions decide the vertex count; the other arrays may be shorter or empty. Vertices
        // past their end get an up normal, white and texture coordinate 0, 0, so a mesh with bare
        // positions and indices can be drawn.
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : kWhite;
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{0, 0};
        scratchVertices_.push_back(
            {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.x, c.y, c.z, c.w}, {uv.x, uv.y}});
    }
    uploaded.buffers.Upload(scratchVertices_, mesh->indices);
    return uploaded.buffers;
}

// Never returns null: a missing or empty texture becomes the white one, which leaves the material
// or vertex colour as it is. batchTexture_ holds on to the returned pointer across later calls, so
// entries of the map must not move while quads are being collected.
const gl::Texture* GlRenderBackend::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return &white_;
    UploadedTexture& uploaded = textures_[texture.get()];
    const Texture& source = *texture;
    // Pixels go to the GPU again when the revision differs from the one last uploaded, so a change
    // to them shows only once the revision has moved.
    if (uploaded.source != texture.get() || uploaded.revision != source.revision()) {
        uploaded.source = texture.get();
        uploaded.revision = source.revision();
        const auto& pixels = source.pixels();
        if (source.format() == TextureFormat::RGBA32) {
            uploaded.texture.Upload(source.width(), source.height(), pixels.data());
        } else {
            std::vector<std::uint8_t>& rgba = rgbaScratch_;
            // Widens three bytes a pixel to four. The buffer starts out as 255 throughout and the
            // loop writes red, green and blue, so alpha stays opaque. The second pixel, for one,
            // moves from byte 3 to byte 4.
            rgba.assign(static_cast<std::size_t>(source.width()) * source.height() * 4, 255);
            for (std::size_t i = 0, j = 0; i + 2 < pixels.size(); i += 3, j += 4) {
                rgba[j] = pixels[i];
                rgba[j + 1] = pixels[i + 1];
                rgba[j + 2] = pixels[i + 2];
            }
            uploaded.texture.Upload(source.width(), source.height(), rgba.data());
        }
    }
    return &uploaded.texture;
}

gl::RenderTarget& GlRenderBackend::TargetFor(const RenderTexture& texture) {
    gl::RenderTarget& target = targets_[texture.id()];
    target.Resize(texture.width(), texture.height());
    return target;
}

void GlRenderBackend::BindTarget(const RenderTexture* target) {
    if (target) {
        TargetFor(*target).Bind();
    } else {
        BindScreen();
    }
}

void GlRenderBackend::BindScreen() {
    gl::BindScreen(originX_, originY_, width_, height_);
}

void GlRenderBackend::DrawCamera(const CameraView& view, std::span<const DrawItem> opaque,
                                 std::span<const DrawItem> transparent,
                                 std::span<ParticleSystem* const> particles,
                                 const RenderSettings& settings) {
    if (!lit_) return;
    BindTarget(view.target);
    // A camera's rectangle is relative to its target. On the screen that is the picture inside the
    // bars, so the origin is added; a render texture starts at 0, 0.
    const int x = view.target ? view.x : view.x + originX_;
    const int y = view.target ? view.y : view.y + originY_;
    glViewport(x, y, view.width, view.height);
    glScissor(x, y, view.width, view.height);
    // A clear ignores the viewport but obeys the scissor rectangle, so without this one camera
    // would wipe what others drew beside it. It goes off again before the drawing, which the
    // viewport places.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (view.clearFlags == CameraClear::SolidColor) {
        glClearColor(view.background.x, view.background.y, view.background.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == CameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    UsePass(Pass::Opaque);
    const Mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    SetVec3(lit_, "uEye", view.position);
    // The shader uses the direction as it comes, so it must be of length 1 here or the brightness
    // would scale with it.
    SetVec3(lit_, "uLightDirection", glm::normalize(settings.lightDirection));
    SetVec3(lit_, "uLightColor", Vec3(settings.lightColor));
    SetVec3(lit_, "uAmbient", Vec3(settings.ambientColor));
    glUniform1i(lit_.Uniform("uFog"), settings.fog ? 1 : 0);
    SetVec3(lit_, "uFogColor", Vec3(settings.fogColor));
    glUniform1f(lit_.Uniform("uFogStart"), settings.fogStart);
    glUniform1f(lit_.Uniform("uFogEnd"), settings.fogEnd);
    glUniform1i(lit_.Uniform("uTexture"), 0);

    // Both lists share one upload, opaque first. With 5 opaque and 3 transparent items, the
    // transparent ones are instances 5 to 7, which is why their batches start at opaque.size().
    FillInstances(opaque, transparent);
    DrawBatches(opaque, 0);
    // The same program as the opaque pass, so its uniforms still hold. Transparent items come
    // second, to blend over the opaque picture and be tested against its depth.
    UsePass(Pass::SeeThrough);
    DrawBatches(transparent, opaque.size());
    UsePass(Pass::Particles);
    // The flat program has uniforms of its own, so the matrix is set again. Particles get neither
    // light nor fog, as that program has no such terms.
    glUniformMatrix4fv(flat_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(flat_.Uniform("uTexture"), 0);
    DrawParticles(particles, view.view, view.fraction);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    BindScreen();
}

void GlRenderBackend::FillInstances(std::span<const DrawItem> opaque,
                                    std::span<const DrawItem> transparent) {
    instances_.clear();
    for (std::span<const DrawItem> items : {opaque, transparent}) {
        for (const DrawItem& item : items) {
            const Material& material = *item.material;
            // Keeps normals at right angles to surfaces under uneven scaling. A model stretched by
            // 2 along x gives normals scaled by 0.5 along x. The 3 by 3 part drops the
            // translation, and the fragment shader restores the length. A model scaled to zero on
            // an axis has no inverse.
            const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
            gl::Instance& instance = instances_.emplace_back();
            std::copy_n(glm::value_ptr(item.model), 16, instance.model);
            std::copy_n(glm::value_ptr(normals), 9, instance.normalMatrix);
            std::copy_n(glm::value_ptr(material.color), 4, instance.color);
            std::copy_n(glm::value_ptr(material.emission), 3, instance.emission);
        }
    }
    if (!instances_.empty()) instanceBuffer_.Upload(instances_);
}

// Runs of items that draw together (the renderer puts them side by side) go in one call each.
void GlRenderBackend::DrawBatches(std::span<const DrawItem> items, std::size_t firstInstance) {
    const int lit = lit_.Uniform("uLit");
    std::size_t start = 0;
    while (start < items.size()) {
        // Each run takes its mesh, texture and lit flag from its first item; colour and emission
        // may differ, as they are read per instance. Items that run A, A, B make two draws, one of
        // two instances and one of a single one. Only neighbours are joined, so the order given is
        // kept.
        std::size_t end = start + 1;
        while (end < items.size() && DrawsTogether(items[start], items[end])) ++end;
        const Material& material = *items[start].material;
        glUniform1i(lit, material.lit ? 1 : 0);
        TextureFor(material.texture)->Bind(0);
        MeshFor(*items[start].mesh)
            .DrawInstances(instanceBuffer_, firstInstance + start, static_cast<int>(end - start));
        ++drawCalls_;
        start = end;
    }
}

void GlRenderBackend::DrawParticles(std::span<ParticleSystem* const> systems, const Mat4& view,
                                    float fraction) {
    if (systems.empty()) return;
    // The rows of the view matrix's rotation are the camera's axes in world space, and GLM indexes
    // columns first, so view[0][0], view[1][0], view[2][0] is the first row. Quads built from
    // these axes face the camera.
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    const Vec3 up{view[0][1], view[1][1], view[2][1]};
    vertices_.clear();
    indices_.clear();
    for (const ParticleSystem* system : systems) {
        for (const Particle& particle : system->particles()) {
            const Vec3 r = right * (particle.size * 0.5f);
            const Vec3 u = up * (particle.size * 0.5f);
            // Indices count from the start of the whole list, since the particles of all systems
            // go into one upload and one draw. The second particle's corners are therefore
            // vertices 4 to 7.
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const Color c = particle.color;
            const Vec3 at = system->DrawnPosition(particle, fraction);
            for (const Vec3 corner : {at - r - u, at + r - u, at + r + u, at - r + u}) {
                vertices_.push_back(
                    {{corner.x, corner.y, corner.z}, {0, 0, 1}, {c.x, c.y, c.z, c.w}, {0, 0}});
            }
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
        }
    }
    white_.Bind(0);
    particles_.Upload(vertices_, indices_);
    particles_.Draw();
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

// Corners run anticlockwise from min, and the two triangles share the diagonal from min to max.
// The quad joins the batch under way, so FlushQuads must have chosen its texture first.
void GlRenderBackend::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const float c[4] = {color.x, color.y, color.z, color.w};
    vertices_.push_back(
        {{min.x, min.y, 0}, {0, 0, 1}, {c[0], c[1], c[2], c[3]}, {uvMin.x, uvMin.y}});
    vertices_.push_back(
        {{max.x, min.y, 0}, {0, 0, 1}, {c[0], c[1], c[2], c[3]}, {uvMax.x, uvMin.y}});
    vertices_.push_back(
        {{max.x, max.y, 0}, {0, 0, 1}, {c[0], c[1], c[2], c[3]}, {uvMax.x, uvMax.y}});
    vertices_.push_back(
        {{min.x, max.y, 0}, {0, 0, 1}, {c[0], c[1], c[2], c[3]}, {uvMin.x, uvMax.y}});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
}

// The quads collected so far share batchTexture_. Asking for that texture again changes nothing;
// another one draws the batch and starts a new one. Items using the atlas, the atlas, a picture
// and the atlas again make three draws. Null draws what is left and starts no batch.
void GlRenderBackend::FlushQuads(const gl::Texture* texture) {
    if (texture == batchTexture_ && texture) return;
    if (!indices_.empty() && batchTexture_) {
        batchTexture_->Bind(0);
        quads_.Upload(vertices_, indices_);
        quads_.Draw();
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = texture;
}

// Plain rectangles take the white corner of the font atlas the batch already uses (or of the
// regular font's), so they do not break a run of text into separate draws.
Vec2 GlRenderBackend::UsePlainTexture() {
    const gl::Font& font = batchTexture_ == &boldFont_.atlas() ? boldFont_ : font_;
    if (!font.loaded()) {
        FlushQuads(&white_);
        // The white texture is a single pixel, so its middle serves as well as any other point.
        return {0.5f, 0.5f};
    }
    FlushQuads(&font.atlas());
    return font.whiteUv();
}

void GlRenderBackend::AddImage(const InterfaceItem& item) {
    const InterfaceImage& image = item.image;
    const Sprite* sprite = image.sprite;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0) {
        // With both corners at the same white point, the partial fills below leave the coordinates
        // where they are, and the item shows its plain colour.
        uvMin = uvMax = UsePlainTexture();
    } else {
        FlushQuads(TextureFor(sprite->texture));
        const Vec2 size{static_cast<float>(sprite->texture->width()),
                        static_cast<float>(sprite->texture->height())};
        // Sprites are measured in texture pixels. One at {32, 0} of size {16, 16} in a 64 by 64
        // texture spans {0.5, 0} to {0.75, 0.25}.
        uvMin = sprite->position / size;
        uvMax = (sprite->position + sprite->size) / size;
    }
    Vec2 min = item.screenRect.min;
    Vec2 max = item.screenRect.max();
    const float fill = image.fill;
    if (fill <= 0) return;
    if (fill >= 1) {
        AddQuad(min, max, uvMin, uvMax, item.color);
        return;
    }
    switch (image.fillMethod) {
        case FillStyle::Horizontal:
            // The rectangle and its texture range shrink by the same share, so the picture is cut
            // off, not squeezed. A fill of 0.25 on a width of 200 shows the left 50 pixels and the
            // left quarter of the sprite.
            max.x = min.x + (max.x - min.x) * fill;
            uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * fill;
            AddQuad(min, max, uvMin, uvMax, item.color);
            return;
        case FillStyle::Vertical:
            // The screen's y runs up, so the fill grows from the bottom.
            max.y = min.y + (max.y - min.y) * fill;
            uvMax.y = uvMin.y + (uvMax.y - uvMin.y) * fill;
            AddQuad(min, max, uvMin, uvMax, item.color);
            return;
        default:
            break;
    }
    // Radial fills sweep clockwise from the top, as a fan of thin slices.
    const float sweep = fill * (image.fillMethod == FillStyle::Radial90    ? kPi * 0.5f
                                : image.fillMethod == FillStyle::Radial180 ? kPi
                                                                           : 2 * kPi);
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // Maps a point of the rectangle to its place in the sprite, so a radial fill uncovers the
    // picture without bending it.
    const auto uvAt = [&](Vec2 p) { return uvMin + (uvMax - uvMin) * ((p - min) / (max - min)); };
    // The count is the same for any sweep: a full circle has slices of 7.5 degrees, a half-filled
    // one of 3.75. The fan has one centre, 49 edge points and 48 triangles.
    constexpr int kSlices = 48;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const Color c = item.color;
    const Vec2 uvCentre = uvAt(centre);
    vertices_.push_back(
        {{centre.x, centre.y, 0}, {0, 0, 1}, {c.x, c.y, c.z, c.w}, {uvCentre.x, uvCentre.y}});
    for (int i = 0; i <= kSlices; ++i) {
        const Vec2 p = RectEdge(centre, half, sweep * static_cast<float>(i) / kSlices);
        const Vec2 uv = uvAt(p);
        vertices_.push_back({{p.x, p.y, 0}, {0, 0, 1}, {c.x, c.y, c.z, c.w}, {uv.x, uv.y}});
        // The first edge point has no neighbour to form a slice with. The centre is vertex base
        // and edge point i is base + i + 1, so i = 1 gives the triangle base, base + 1, base + 2.
        if (i > 0) {
            indices_.push_back(base);
            indices_.push_back(base + static_cast<std::uint32_t>(i));
            indices_.push_back(base + static_cast<std::uint32_t>(i) + 1);
        }
    }
}

// The pen starts at the left end of the baseline. The font's atlas must already be the batch
// texture, as nothing here switches to it. A character the font lacks is skipped and takes up no
// width.
void GlRenderBackend::AddLine(const gl::Font& font, std::string_view line, Vec2 pen, float pixels,
                              Color color) {
    const float scale = pixels / gl::Font::kBakedPixels;
    for (char c : line) {
        // Where char is signed, a byte above 127 would turn into a huge code point without the
        // cast.
        const gl::Font::Glyph* glyph = font.Find(static_cast<unsigned char>(c));
        if (!glyph) continue;
        // Glyph boxes run y down from the baseline; the screen runs y up.
        const Vec2 min{pen.x + glyph->min.x * scale, pen.y - glyph->max.y * scale};
        // The flip swaps the ends: the glyph's lowest y becomes the top. At half the baked size
        // with the pen at y = 100, a glyph from -36 to 0 covers 100 to 118 on the screen.
        const Vec2 max{pen.x + glyph->max.x * scale, pen.y - glyph->min.y * scale};
        AddQuad(min, max, glyph->uvMin, glyph->uvMax, color);
        pen.x += glyph->advance * scale;
    }
}

void GlRenderBackend::AddText(const InterfaceItem& item) {
    const InterfaceText& text = item.text;
    // Bold text falls back to the regular font if the bold one did not load.
    const gl::Font& font = text.bold && boldFont_.loaded() ? boldFont_ : font_;
    if (!font.loaded() || text.text.empty()) return;
    FlushQuads(&font.atlas());
    if (text.pixels <= 0) return;
    // The shadow goes in first, since quads are drawn in the order they are added and the text has
    // to cover it. Both use the same atlas and so the same batch.
    if (text.shadowColor.w > 0) {
        Rect shadowRect = item.screenRect;
        shadowRect.min += text.shadowOffset;
        // The shadow fades along with its text: a shadow alpha of 0.5 on an item at 0.5 gives
        // 0.25.
        const Color shadow{text.shadowColor.x, text.shadowColor.y, text.shadowColor.z,
                           text.shadowColor.w * item.color.w};
        AddTextLines(font, text, shadowRect, shadow);
    }
    AddTextLines(font, text, item.screenRect, item.color);
}

void GlRenderBackend::AddTextLines(const gl::Font& font, const InterfaceText& text,
                                   const Rect& rect, Color color) {
    const float pixels = text.pixels;
    const float lineHeight = (font.ascent() + font.descent()) * pixels / gl::Font::kBakedPixels;
    const std::string_view all = text.text;
    // A newline at the end counts as one more, empty line, and the loop below steps through it
    // too, so the block's height and the lines drawn agree.
    const auto lineCount = static_cast<float>(std::count(all.begin(), all.end(), '\n') + 1);
    // The code relies on the alignment values running left to right, then down, three to a row. A
    // value of 5 gives column 2 and row 1, the right end of the middle row.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float blockHeight = lineHeight * lineCount;
    // The top edge of the block, with y up. In a rectangle from 0 to 100, two lines of 20 set in
    // the middle make a block of 40, so the top is 50 + 20 = 70 and the second line starts at 50.
    float top = row == 0   ? rect.max().y
                : row == 1 ? rect.center().y + blockHeight * 0.5f
                           : rect.min.y + blockHeight;
    const float ascent = font.ascent() * pixels / gl::Font::kBakedPixels;
    std::size_t start = 0;
    // After the last line end is the size of the text, so start passes it and the loop stops.
    // Equality must still run, for the empty line after a final newline.
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        const float width = font.Measure(line, pixels);
        const float x = column == 0   ? rect.min.x
                        : column == 1 ? rect.center().x - width * 0.5f
                                      : rect.max().x - width;
        AddLine(font, line, {x, top - ascent}, pixels, color);
        top -= lineHeight;
        start = end + 1;
    }
}

void GlRenderBackend::DrawInterface(std::span<const InterfaceItem> items) {
    if (!flat_) return;
    UsePass(Pass::Interface);
    const Mat4 projection = PixelProjection(width_, height_);
    glUniformMatrix4fv(flat_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(flat_.Uniform("uTexture"), 0);
    // Leftovers from another call would be drawn with the wrong texture, so the batch starts out
    // empty. Items are then painted in the order given, later ones on top, as this pass has no
    // depth test.
    batchTexture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    for (const InterfaceItem& item : items) {
        if (item.kind == InterfaceItem::Kind::Image) {
            AddImage(item);
        } else {
            AddText(item);
        }
    }
    // The last batch is still waiting at this point; without this call it would never be drawn.
    FlushQuads(nullptr);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawOverlay(std::span<const OverlayShape> shapes) {
    if (!flat_) return;
    UsePass(Pass::Interface);
    const Mat4 projection = PixelProjection(width_, height_);
    glUniformMatrix4fv(flat_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    batchTexture_ = nullptr;
    for (const OverlayShape& shape : shapes) {
        // Bold text is not used here, so plain rectangles take the regular atlas whenever it is
        // loaded. Boxes and labels then share one texture, and the whole overlay goes out in a
        // single draw with its order kept.
        const Vec2 uv = UsePlainTexture();
        AddQuad(shape.min, shape.min + shape.size, uv, uv, shape.color);
        if (shape.fontSize > 0 && !shape.text.empty() && font_.loaded()) {
            FlushQuads(&font_.atlas());
            const float width = font_.Measure(shape.text, shape.fontSize);
            const Vec2 centre = shape.min + shape.size * 0.5f;
            // For a scaled ascent of 20 pixels the baseline lies 7 below the centre of the shape.
            const float ascent = font_.ascent() * shape.fontSize / gl::Font::kBakedPixels;
            // The baseline sits so that capitals are centred on the shape.
            AddLine(font_, shape.text, {centre.x - width * 0.5f, centre.y - ascent * 0.35f},
                    shape.fontSize, shape.textColor);
        }
    }
    FlushQuads(nullptr);
    glDisable(GL_BLEND);
}

void GlRenderBackend::EndFrame() {
    glFlush();
}

namespace {

// GL's rows run bottom up, as the texture's do.
void CopyRgba(const std::uint8_t* rgba, Texture& into) {
    // The texture must already have its final size and format, since the size of its pixel array
    // decides how much is copied. A format of three bytes a pixel loses the alpha.
    std::vector<std::uint8_t>& pixels = into.pixels();
    if (into.format() == TextureFormat::RGBA32) {
        std::copy_n(rgba, pixels.size(), pixels.begin());
        return;
    }
    for (std::size_t i = 0, j = 0; i + 2 < pixels.size(); i += 3, j += 4) {
        pixels[i] = rgba[j];
        pixels[i + 1] = rgba[j + 1];
        pixels[i + 2] = rgba[j + 2];
    }
}

// The pixels go into a buffer of the GPU's; a fence tells when the copy is done, so mapping
// the buffer never waits for the drawing.
class GlPixelRead final : public PixelRead {
  public:
    GlPixelRead(int width, int height) : width_(width), height_(height) {
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr,
                     GL_STREAM_READ);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // With a pack buffer bound the last argument is an offset into it, so null means its
        // start. The call queues the copy instead of waiting for it. It reads from whatever
        // framebuffer is bound, so the caller binds the source before constructing this.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Left bound, the buffer would make a later read into plain memory take its pointer for an
        // offset.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Without a flush the fence might never reach the GPU, and never signal.
        glFlush();
    }
    ~GlPixelRead() override {
        if (fence_) glDeleteSync(fence_);
        glDeleteBuffers(1, &buffer_);
    }
    GlPixelRead(const GlPixelRead&) = delete;
    GlPixelRead& operator=(const GlPixelRead&) = delete;

    bool TryFinish(Texture& into) override {
        if (fence_) {
            // A timeout of zero makes this a poll: false means ask again later, and into has not
            // been touched. Once the fence is past it is deleted, and further calls go straight to
            // the copy.
            if (glClientWaitSync(fence_, 0, 0) == GL_TIMEOUT_EXPIRED) return false;
            glDeleteSync(fence_);
            fence_ = nullptr;
        }
        // Sized before the copy, which goes by the length of the pixel array.
        into.Reinitialize(width_, height_);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer_);
        const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
        gl::WithPackBuffer(size, scratch_, [&](const std::uint8_t* rgba) { CopyRgba(rgba, into); });
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return true;
    }

  private:
    int width_;
    int height_;
    GLuint buffer_ = 0;
    GLsync fence_ = nullptr;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace

// Reads into plain memory, so the call waits until the GPU has finished the drawing before it.
// Without a source it reads the screen's picture, starting at its origin to leave out the bars.
void GlRenderBackend::ReadPixels(const RenderTexture* source, Texture& into) {
    const int width = source ? source->width() : width_;
    const int height = source ? source->height() : height_;
    BindTarget(source);
    into.Reinitialize(width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(source ? 0 : originX_, source ? 0 : originY_, width, height, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    CopyRgba(rgba.data(), into);
    BindScreen();
}

std::unique_ptr<PixelRead> GlRenderBackend::StartReadPixels(const RenderTexture& source) {
    BindTarget(&source);
    // The constructor queues the copy while the source is bound, so the screen can be bound again
    // right after; later drawing does not alter what was read.
    auto read = std::make_unique<GlPixelRead>(source.width(), source.height());
    BindScreen();
    return read;
}

}  // namespace lf
