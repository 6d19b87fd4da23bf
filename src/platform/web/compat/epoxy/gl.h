// The renderer is written against OpenGL 3.3 core through libepoxy; in the browser the same
// calls are WebGL 2 (OpenGL ES 3.0), which has everything the renderer draws with.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

// ES names the single draw buffer through the list form.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

// WebGL 2 stands in for the 3.3 core profile the renderer asks for.
inline int epoxy_gl_version() { return 33; }

inline bool epoxy_has_gl_extension(const char* name) {
    if (std::strncmp(name, "GL_", 3) == 0) name += 3;
    auto context = emscripten_webgl_get_current_context();
    return context && emscripten_webgl_enable_extension(context, name);
}

// Desktop-only names the renderer's desktop branches mention; never used on an ES driver.
#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#endif
