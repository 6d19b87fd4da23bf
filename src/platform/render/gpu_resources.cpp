/*
 * Creates OpenGL objects for meshes, images and camera targets on demand and deletes them after
 * long disuse, so a GL context must be current from constructor to destructor. Lookups for meshes,
 * images and camera drawing stamp entries with frame_, and Sweep judges age by those stamps, so
 * SetFrame has to run before a frame's lookups. Instance matrices take another path:
 * UploadInstances fills one shared buffer, then BindInstances aims the bound vertex array at a
 * batch's first matrix. Filling changes GL bindings while a cache hit changes none, so callers
 * bind what they get back.
 */
#include "platform/render/gpu_resources.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/shader_library.h"
#include "platform/resources/image.h"

namespace vd {
namespace {

// Every few seconds: forget GPU copies of meshes and pictures that nobody drew for a while.
constexpr std::int64_t kSweepEvery = 300;
// In frames, and tested only on sweep frames: a copy last used at frame 300 has age 600 at frame
// 900 and stays, then goes at frame 1200.
constexpr std::int64_t kMaxAge = 600;

void ReleaseMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

void ReleaseTexture(GLuint& t) { glDeleteTextures(1, &t); }

// Zeroing the struct matters as much as deleting: a zero fbo makes FillTarget generate new names.
// GL ignores deletes of name 0, so a target that was never made can be passed too.
void ReleaseTarget(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Sizes a target's colour texture (linear, clamped) and depth buffer and attaches them.
bool FillTarget(RenderTarget& t, int width, int height) {
    // Names are generated once; a resize gives the same names new storage, so the colour texture's
    // id survives it.
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with only level 0 present the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Stays bound on return, so the caller must bind the framebuffer it wants next.
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

GpuResources::GpuResources(bool anisotropy) : anisotropy_(anisotropy) {
    if (anisotropy_) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    glGenBuffers(1, &instanceBuffer_);
    // One white pixel reads as 1 in every channel at any uv, so Texture can always return
    // something valid to sample.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
    meshes_.Clear(ReleaseMesh);
    textures_.Clear(ReleaseTexture);
    for (auto& [id, t] : targets_) ReleaseTarget(t);
    ReleaseTarget(view_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(1, &white_);
}

// Only the caches and camera targets age; the white pixel, the instance buffer and the scaled view
// live until the destructor.
void GpuResources::Sweep() {
    if (frame_ % kSweepEvery != 0) return;
    meshes_.Sweep(frame_, kMaxAge, ReleaseMesh);
    textures_.Sweep(frame_, kMaxAge, ReleaseTexture);
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame_ - it->second.lastUsed > kMaxAge) {
            ReleaseTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// A render target wins over an image when both are set. Sampling a target does not renew its
// lastUsed; only Target does.
GLuint GpuResources::Texture(const TextureRef& ref, bool& isTarget) {
    isTarget = false;
    if (ref.renderTarget) {
        auto it = targets_.find(ref.renderTarget);
        // An id no camera has drawn into yet, or one already swept, gives white with isTarget
        // still false.
        if (it == targets_.end()) return white_;
        isTarget = true;
        return it->second.color;
    }
    // The upload reads width * height * bytesPerPixel bytes from the pointer, so a shorter pixel
    // buffer must not reach it.
    if (!ref.image || ref.image->empty() ||
        ref.image->rgba.size() < static_cast<std::size_t>(ref.image->width) * ref.image->height * ref.image->bytesPerPixel()) {
        return white_;
    }
    bool stale = false;
    auto& e = textures_.Use(ref.image->id, ref.image->version, frame_, stale);
    return stale ? FillTexture(*ref.image, e) : e.gpu;
}

GLuint GpuResources::FillTexture(const Image& img, GpuCache<GLuint>::Entry& e) {
    if (!e.filled) glGenTextures(1, &e.gpu);
    glBindTexture(GL_TEXTURE_2D, e.gpu);
    // Rows are packed without padding: at GL's default alignment of 4, a 5-pixel row of single
    // bytes would be read as 8.
    if (img.alphaOnly) {
        // Read back as white with that alpha.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (EsDriver()) {
            // WebGL has no swizzle: white luminance beside the alpha samples the same.
            std::vector<std::uint8_t> la(img.rgba.size() * 2);
            // An alpha of 128 becomes the pair 255, 128.
            for (std::size_t i = 0; i < img.rgba.size(); ++i) {
                la[2 * i] = 255;
                la[2 * i + 1] = img.rgba[i];
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, img.width, img.height, 0, GL_LUMINANCE_ALPHA,
                         GL_UNSIGNED_BYTE, la.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, img.rgba.data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
    } else {
        // Unpack alignment is context-wide state, so the 1 set by an alpha-only image has to be
        // undone; four-byte pixels always fill rows to a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    }
    GLint wrap = img.wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (img.linearFilter) {
        // An upload replaces level 0 alone, so the smaller levels are rebuilt on each refill.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A driver limit of 16 gives 4 here, a limit of 2 gives 2.
        if (anisotropy_) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(4.0f, maxAnisotropy_));
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    GpuCache<GLuint>::MarkFilled(e, img.version);
    return e.gpu;
}

// The vertex array records the attribute layout once, and later refills replace only buffer
// contents. The reference stays valid until Sweep drops the entry.
const GpuMesh& GpuResources::MeshBuffers(const Mesh& m) {
    bool stale = false;
    auto& e = meshes_.Use(m.id, m.version, frame_, stale);
    if (!stale) return e.gpu;
    GpuMesh& g = e.gpu;
    if (!e.filled) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // Attributes 3 to 6 advance once per instance. Their pointers are left to BindInstances,
        // because the offset differs per batch.
        for (int i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // The vertex array comes first because the index buffer binding is stored in it; otherwise
        // another mesh's array would be altered.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
    GpuCache<GpuMesh>::MarkFilled(e, m.version);
    return e.gpu;
}

RenderTarget* GpuResources::Target(const Camera& c) {
    // Creates an empty entry for a new id. Pointers into an unordered_map survive rehashing, so
    // the result holds until Sweep erases it.
    RenderTarget& t = targets_[c.targetTexture()];
    t.lastUsed = frame_;
    if (t.fbo && t.width == c.targetWidth() && t.height == c.targetHeight()) return &t;
    if (!FillTarget(t, c.targetWidth(), c.targetHeight())) {
        Log::Error("render target " + std::to_string(c.targetTexture()) + " is incomplete");
    }
    return &t;
}

GLuint GpuResources::ViewTarget(int width, int height) {
    // One failure is final, which avoids retrying and logging every frame.
    if (viewBroken_) return 0;
    if (view_.fbo && view_.width == width && view_.height == height) return view_.fbo;
    if (!FillTarget(view_, width, height)) {
        // Drawn straight to the screen from then on: full resolution beats a black view.
        Log::Error("The scaled 3D view's framebuffer is incomplete: drawn at full resolution");
        ReleaseTarget(view_);
        viewBroken_ = true;
        return 0;
    }
    return view_.fbo;
}

void GpuResources::UploadInstances(const std::vector<Mat4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each pass lets the driver keep the last pass's data while it still reads it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<std::size_t>(instances.size(), 1) * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    if (!instances.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)), instances.data());
}

// Call with the mesh's vertex array bound, since the pointers are recorded there. A matrix spans
// four vec4 attributes: with 64-byte matrices, first = 2 puts the second column at 2 * 64 + 16 =
// 144.
void GpuResources::BindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(Mat4) + i * sizeof(Vec4)));
    }
}

}  // namespace vd
