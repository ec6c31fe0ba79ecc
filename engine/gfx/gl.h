#pragma once
// The one place the GL API is included: desktop OpenGL 3.3 core through the system
// library's exported entry points, or OpenGL ES 3.0 (WebGL2) under emscripten.
// Everything GL-specific in the engine includes this.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace engine {

// WebGL2 compiles only GLSL ES 3.00, whatever a caller asks for.
#ifdef __EMSCRIPTEN__
inline constexpr bool kGlIsEs = true;
#else
inline constexpr bool kGlIsEs = false;
#endif

}  // namespace engine
