/*
 * Ties OpenGL programs, mesh and instance buffers, textures and off-screen targets to C++ owners
 * that delete them. The name 0 marks an empty owner: moves leave 0 behind and destructors skip it.
 * Buffers, textures and targets get their names on the first upload or resize, so default
 * construction makes no GL calls. An instanced draw takes its geometry from MeshBuffers and its
 * per-copy data from an InstanceBuffer, and both must be uploaded first. Many calls leave their
 * object bound, so code that follows should bind what it needs.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/render/gl/GlApi.h"

namespace lf::gl {

namespace {
// Returns the compiled shader, or 0 with the log in `error`; GL never names a shader 0, so the
// caller can test the result. GL joins kShaderPrologue and the source into one text, in that
// order.
unsigned CompileStage(GLenum stage, std::string_view source, std::string& error) {
    const unsigned shader = glCreateShader(stage);
    const char* texts[] = {kShaderPrologue, source.data()};
    // -1 makes GL read the prologue up to its terminating zero. The source is a string_view, which
    // need not end in one, so its length is given.
    const GLint lengths[] = {-1, static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

Program Program::Compile(std::string_view vertexSource, std::string_view fragmentSource,
                         std::string& error) {
    Program program;
    const unsigned vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return program;
    const unsigned fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return program;
    }
    program.id_ = glCreateProgram();
    glAttachShader(program.id_, vertex);
    glAttachShader(program.id_, fragment);
    glLinkProgram(program.id_);
    // An attached shader is only marked for deletion here; GL frees it when the program holding it
    // is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program.id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id_, sizeof log - 1, nullptr, log);
        error = log;
        glDeleteProgram(program.id_);
        // Back to 0, so the returned program tests false and its destructor does not delete the
        // name again.
        program.id_ = 0;
    }
    return program;
}

Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Gives -1 for a name that is not an active uniform of the program; GL silently ignores values set
// at location -1.
int Program::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

MeshBuffers::MeshBuffers(MeshBuffers&& other) noexcept
    : vertexArray_(std::exchange(other.vertexArray_, 0)),
      vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)) {}

MeshBuffers& MeshBuffers::operator=(MeshBuffers&& other) noexcept {
    if (this != &other) {
        Release();
        vertexArray_ = std::exchange(other.vertexArray_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
    }
    return *this;
}

MeshBuffers::~MeshBuffers() {
    Release();
}

// Zeroing the names makes a second call harmless, and the zero index count turns draws into no-ops
// until the next Upload.
void MeshBuffers::Release() {
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    indexCount_ = 0;
}

void MeshBuffers::Upload(const std::vector<Vertex>& vertices,
                         const std::vector<std::uint32_t>& indices) {
    if (!vertexArray_) {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
    }
    // The vertex array has to be bound first: it records the index buffer and the attribute layout
    // set below, so Draw need only bind it again.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Vertex is twelve floats, 48 bytes, so these start at bytes 0, 12, 24 and 40. The locations
    // must match the vertex shader's inputs.
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, uv));
    // Unbound so that a later index buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(indices.size());
}

void MeshBuffers::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void MeshBuffers::DrawInstances(const InstanceBuffer& instances, std::size_t first,
                                int count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glBindVertexArray(vertexArray_);
    // Each pointer call below captures the buffer bound at that moment, so the instance buffer
    // must be bound before them. Attributes 0 to 3 keep the vertex buffer captured in Upload.
    glBindBuffer(GL_ARRAY_BUFFER, instances.id());
    // GL 3.3 has no base instance: the group's place in the buffer goes into the pointers.
    const std::size_t base = first * sizeof(Instance);
    const auto attribute = [base](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offset));
        // Steps the attribute once per copy instead of once per vertex.
        glVertexAttribDivisor(index, 1);
    };
    // A matrix input takes one location per column: the model matrix fills 4 to 7, the normal
    // matrix 8 to 10. An Instance is 32 floats, 128 bytes, so with `first` at 10 the base is 1280
    // and model column 2 goes to location 6 at byte 1280 + 32 = 1312.
    for (GLuint column = 0; column < 4; ++column) {
        attribute(4 + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        attribute(8 + column, 3, offsetof(Instance, normalMatrix) + column * 3 * sizeof(float));
    }
    attribute(11, 4, offsetof(Instance, color));
    attribute(12, 3, offsetof(Instance, emission));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

InstanceBuffer::~InstanceBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void InstanceBuffer::Upload(std::span<const Instance> instances) {
    if (!id_) glGenBuffers(1, &id_);
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // Capacity counts instances, not bytes, and does not shrink. From 100, a need of 120 grows it
    // to 200, while a need of 250 grows it to 250.
    if (instances.size() > capacity_) capacity_ = std::max(instances.size(), capacity_ * 2);
    const auto bytes = static_cast<GLsizeiptr>(capacity_ * sizeof(Instance));
    // A fresh store each pass, so the draws of the last pass need not finish first.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    // Only the front of the store is filled; the rest is undefined, so draws must stay within the
    // instances of the latest upload.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()),
                    instances.data());
}

Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

void Texture::Upload(int width, int height, const std::uint8_t* rgba, bool smooth) {
    // New pixels of the same size go into the storage there is, rather than into new storage.
    const bool sameSize = id_ && width == width_ && height == height_;
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (sameSize) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        // A null `rgba`, as RenderTarget::Resize passes, reserves storage with undefined contents.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = width;
    height_ = height;
}

// Leaves `unit` active, so a following Upload binds its texture there.
void Texture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : framebuffer_(std::exchange(other.framebuffer_, 0)),
      depth_(std::exchange(other.depth_, 0)),
      color_(std::move(other.color_)) {}

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        Release();
        framebuffer_ = std::exchange(other.framebuffer_, 0);
        depth_ = std::exchange(other.depth_, 0);
        color_ = std::move(other.color_);
    }
    return *this;
}

RenderTarget::~RenderTarget() {
    Release();
}

// Leaves the colour texture alone: it deletes itself, and Resize reuses its name for the new
// storage.
void RenderTarget::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    depth_ = framebuffer_ = 0;
}

// An unchanged size returns early and keeps the picture. Otherwise the contents are lost and the
// new framebuffer stays bound; as only that path binds it, call Bind before drawing.
void RenderTarget::Resize(int width, int height) {
    if (framebuffer_ && width == color_.width() && height == color_.height()) return;
    Release();
    color_.Upload(width, height, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

// The viewport does not follow the framebuffer binding in GL, so both are set together.
void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, color_.width(), color_.height());
}

void BindScreen(int x, int y, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, width, height);
}

std::vector<std::uint8_t> ReadPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in: of five rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return pixels;
}

}  // namespace lf::gl
