#pragma once
// The one place the GL API is included: desktop OpenGL 3.3 core through the system
// library's exported entry points, or OpenGL ES 3.0 (WebGL2) where the build says so
// (FACESLING_GL_ES, set for the browser build). Everything GL-specific in the engine
// includes this.

#ifndef FACESLING_GL_ES
#define FACESLING_GL_ES 0
#endif

#if FACESLING_GL_ES
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace engine {

// WebGL2 compiles only GLSL ES 3.00, whatever a caller asks for.
inline constexpr bool kGlIsEs = FACESLING_GL_ES != 0;

}  // namespace engine
