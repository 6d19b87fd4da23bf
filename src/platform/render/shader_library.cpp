/*
 * Builds the GL programs from text resources and keeps them for the renderer. Load makes the
 * depth, sky and overlay programs, then keeps the lit shader's text and compiles a few variants of
 * it as a check. Lit later hands out a variant by its flags, compiling those not yet in the map.
 * Both ways go through BuildProgram, which puts the version line and defines ahead of the text,
 * and failures travel back as a message in the caller's error string.
 */
#include "platform/render/shader_library.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/log/log.h"
#include "platform/resources/text_resources.h"

namespace vd {
namespace {

// Returns 0 on failure, which GL never gives to a real shader. The failed shader is deleted here,
// so the caller has nothing to release, and error may be null when no message is wanted.
GLuint CompileStage(GLenum type, const std::string& source, const std::string& label, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = "shader " + label + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log;
    glDeleteShader(s);
    return 0;
}

std::optional<std::string> ReadStage(const std::string& path, std::string* error) {
    std::optional<std::string> text = TextResources::Load(path);
    if (!text && error) *error = "shader file " + path + " is missing";
    return text;
}

// Every feature of the lit shader is compiled at start in one of these, so a mistake in any
// branch shows then; the two fogs shut each other out, as do unlit and the lighting.
constexpr unsigned kCheckedLitVariants[] = {
    0,
    kTextured | kCutout | kTransparent | kShadows | kPoints | kGlossy | kFogLinear,
    kTextured | kUnlit | kFogExp,
};

}  // namespace

// Asks the driver once and keeps the answer for the rest of the run, so a GL context must be
// current at the first call.
bool EsDriver() {
    static const bool es = [] {
        const char* v = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
        return v && std::strstr(v, "OpenGL ES") != nullptr;
    }();
    return es;
}

GLuint BuildProgram(const std::string& vertex, const std::string& fragment, const std::string& defines,
                    const std::string& label, std::string* error) {
    // The bodies are written for desktop GLSL 3.30; OpenGL ES 3.0 reads the same text once the
    // version line names its own dialect and the precisions it leaves open are set.
    const std::string head = (EsDriver() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                                         : "#version 330 core\n") +
                             defines;
    // The version line has to come before any other code, so the head goes in front of each stage.
    // Both stages get the same defines, which keeps what the vertex stage writes in step with what
    // the fragment stage reads.
    GLuint v = CompileStage(GL_VERTEX_SHADER, head + vertex, label, error);
    if (!v) return 0;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, head + fragment, label, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so this is right whether or not the link worked.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = "shader " + label + " does not link: " + log;
    glDeleteProgram(p);
    return 0;
}

// Needs the GL context still current. Programs that were never built are 0, which glDeleteProgram
// ignores.
ShaderLibrary::~ShaderLibrary() {
    for (GLuint p : {depth, sky, overlay}) glDeleteProgram(p);
    for (auto& [flags, p] : lit_) glDeleteProgram(p.id);
}

// Stops at the first failure. Programs finished before it stay in their members, and the
// destructor frees them.
bool ShaderLibrary::Load(std::string* error) {
    struct Plain {
        const char* name;
        GLuint* program;
    };
    for (const Plain& s : {Plain{"depth", &depth}, Plain{"sky", &sky}, Plain{"overlay", &overlay}}) {
        const std::string base = std::string("shaders/") + s.name;
        std::optional<std::string> vertex = ReadStage(base + ".vert", error);
        // The fragment file is read only when the vertex file was found, so the message about the
        // first missing file is not overwritten by a second.
        std::optional<std::string> fragment = vertex ? ReadStage(base + ".frag", error) : std::nullopt;
        if (!fragment) return false;
        *s.program = BuildProgram(*vertex, *fragment, "", s.name, error);
        if (!*s.program) return false;
    }
    // A uniform the linker dropped as unused gives -1, and setting location -1 is silently
    // ignored, so that is no error here.
    depthViewProj = glGetUniformLocation(depth, "uViewProj");
    skyCameraToWorld = glGetUniformLocation(sky, "uCameraToWorld");
    skyTanHalfFov = glGetUniformLocation(sky, "uTanHalfFov");
    skyZenith = glGetUniformLocation(sky, "uZenith");
    skyHorizon = glGetUniformLocation(sky, "uHorizon");
    skyGround = glGetUniformLocation(sky, "uGround");
    overlayScreen = glGetUniformLocation(overlay, "uScreen");
    overlayTexture = glGetUniformLocation(overlay, "uTexture");
    overlayFlip = glGetUniformLocation(overlay, "uFlipV");
    // glUniform acts on the program in use, so the overlay is bound first. The sampler's unit is
    // stored in the program and need not be set again.
    glUseProgram(overlay);
    glUniform1i(overlayTexture, 0);

    std::optional<std::string> vertex = ReadStage("shaders/lit.vert", error);
    std::optional<std::string> fragment = vertex ? ReadStage("shaders/lit.frag", error) : std::nullopt;
    if (!fragment) return false;
    // Kept after loading, because Lit compiles further variants from this text.
    litVertex_ = std::move(*vertex);
    litFragment_ = std::move(*fragment);
    for (unsigned flags : kCheckedLitVariants) {
        if (!BuildLit(flags, error)) return false;
    }
    return true;
}

// The reference stays valid while other variants are added, since an unordered_map does not move
// its elements when it grows. DrawBatches relies on this when it keeps a pointer to the current
// program.
LitProgram& ShaderLibrary::Lit(unsigned flags) {
    auto it = lit_.find(flags);
    if (it != lit_.end()) return it->second;
    std::string error;
    // Every branch built at start, so this is not expected; the batch then draws nothing.
    if (!BuildLit(flags, &error)) Log::Error(error);
    // After a failure this adds an empty entry with id 0, so the next request finds it and the
    // same error is neither compiled nor logged again for every batch.
    return lit_[flags];
}

// Turns each set bit into a define: flags 17 become TEXTURED and SHADOWS. The entry is stored only
// after a successful build, with pass 0, so its camera values are sent at first use.
bool ShaderLibrary::BuildLit(unsigned flags, std::string* error) {
    std::string defines;
    const std::pair<unsigned, const char*> names[] = {{kTextured, "TEXTURED"}, {kCutout, "CUTOUT"}, {kUnlit, "UNLIT"},
                                                      {kTransparent, "TRANSPARENT"}, {kShadows, "SHADOWS"},
                                                      {kPoints, "POINTS"}, {kGlossy, "GLOSSY"},
                                                      {kFogLinear, "FOG_LINEAR"}, {kFogExp, "FOG_EXP"}};
    for (const auto& [bit, name] : names) {
        if (flags & bit) defines += std::string("#define ") + name + " 1\n";
    }
    LitProgram p;
    p.id = BuildProgram(litVertex_, litFragment_, defines, "lit", error);
    if (!p.id) return false;
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    // Filled by position, so the order must match the fields in LitProgram. They are all GLint,
    // and a swapped pair would compile and send values to the wrong uniform.
    p.u = {loc("uViewProj"), loc("uShadowMatrix"), loc("uColor"), loc("uTint"), loc("uEmission"), loc("uGloss"),
           loc("uIntensity"), loc("uMainTex"), loc("uFlipV"), loc("uShadowMap"), loc("uShadowStrength"),
           loc("uShadowTexel"), loc("uSunDir"), loc("uSunColor"), loc("uAmbientSky"), loc("uAmbientGround"),
           loc("uEye"), loc("uPointCount"), loc("uPointPos"), loc("uPointColor"), loc("uFogColor"), loc("uFog")};
    // Leaves this program in use, so a call to Lit can change the current program; DrawBatches
    // binds its own after asking.
    glUseProgram(p.id);
    glUniform1i(p.u.mainTex, 0);
    glUniform1i(p.u.shadowMap, 1);
    lit_[flags] = p;
    return true;
}

}  // namespace vd
