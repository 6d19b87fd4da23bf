#pragma once
// The renderer's GPU copies of what the world holds: mesh buffers, textures of pictures,
// cameras' render targets and the per-pass instance buffer. Filled when first drawn or when
// their source changes, let go once unused for a while; the passes only ask for them.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/draw_list_2d.h"

namespace vd {

class Camera;
class Mesh;
struct Image;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
};

class GpuResources {
public:
    explicit GpuResources(bool anisotropy);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The frame whose use marks what is drawn; Sweep lets go of what it has not seen for long.
    void SetFrame(std::int64_t frame) { frame_ = frame; }
    void Sweep();

    // The texture for a material's or a draw's picture: a camera's target (isTarget, stored
    // bottom row first), an image, or plain white for none.
    GLuint Texture(const TextureRef& ref, bool& isTarget);
    const GpuMesh& MeshBuffers(const Mesh& m);
    RenderTarget* Target(const Camera& c);
    // The smaller target the 3D view is drawn into while scaled; 0 when it cannot be made.
    GLuint ViewTarget(int width, int height);

    void UploadInstances(const std::vector<Mat4>& instances);
    void BindInstances(std::uint32_t first);

private:
    GLuint FillTexture(const Image& img, GpuCache<GLuint>::Entry& e);

    std::int64_t frame_ = 0;
    bool anisotropy_ = false;
    float maxAnisotropy_ = 1;
    GLuint white_ = 0, instanceBuffer_ = 0;
    GpuCache<GpuMesh> meshes_;
    GpuCache<GLuint> textures_;
    std::unordered_map<std::uint32_t, RenderTarget> targets_;
    RenderTarget view_;
    bool viewBroken_ = false;
};

}  // namespace vd
