#pragma once
// The one place the GL API is included: desktop OpenGL 3.3 core through the system
// library's exported entry points. Everything GL-specific in the engine includes this.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
