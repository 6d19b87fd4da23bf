#pragma once
// The renderer's shader programs. Their text lives in the resources' shaders folder and is read
// and compiled when the renderer starts, so a shader that is missing or does not compile stops
// the start with the compiler's message instead of leaving the screen black.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vd {

// What a lit-shader variant includes.
enum LitFlag : unsigned {
    kTextured = 1,
    kCutout = 2,
    kUnlit = 4,
    kTransparent = 8,
    kShadows = 16,
    kPoints = 32,
    kGlossy = 64,
    kFogLinear = 128,
    kFogExp = 256,
};

struct LitProgram {
    GLuint id = 0;
    struct {
        GLint viewProj, shadowMatrix, color, tint, emission, gloss, intensity, mainTex, flipV, shadowMap, shadowStrength,
            shadowTexel, sunDir, sunColor, ambientSky, ambientGround, eye, pointCount, pointPos, pointColor, fogColor,
            fog;
    } u{};
    std::uint64_t pass = 0;  // the camera pass whose values it holds
};

// The driver speaks OpenGL ES (WebGL 2): its shading language and a few texture formats differ.
bool EsDriver();

// Compiles and links one program from the bodies of its two stages, with defines ahead of them.
// The one place that writes the language version line. 0, with the reason in error, when a
// stage does not compile or the program does not link.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, const std::string& defines,
                    const std::string& label, std::string* error);

class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // Reads and builds every program, the lit shader with every feature it has; false, with
    // the first failure in error, when any is missing or broken.
    bool Load(std::string* error);

    // The lit variant for these flags, built the first time it is asked for.
    LitProgram& Lit(unsigned flags);

    GLuint depth = 0, sky = 0, overlay = 0;
    GLint depthViewProj = -1;
    GLint skyCameraToWorld = -1, skyTanHalfFov = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1;
    GLint overlayScreen = -1, overlayTexture = -1, overlayFlip = -1;

private:
    bool BuildLit(unsigned flags, std::string* error);

    std::string litVertex_, litFragment_;
    std::unordered_map<unsigned, LitProgram> lit_;
};

}  // namespace vd
