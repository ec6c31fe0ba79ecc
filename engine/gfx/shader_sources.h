#pragma once
// GLSL sources of the built-in shaders, written once for both targets: they avoid
// anything GLSL ES 3.00 lacks, and ShaderProgram adds the #version prelude.

namespace engine::shader_sources {

// Meshes lit by the directional light (Standard, Toon) and their shared helpers.
extern const char* const kLitVertex;
extern const char* const kStandardFragment;
extern const char* const kToonFragment;
// Toon outline: the mesh pushed out along its normals in one flat colour.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Colour times texture, no light (Unlit, Sprite, particles).
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
// UI shapes (rectangle, rounded rectangle, circle with smooth edges) and glyphs.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// The common UI cases on their own, each with only the work it needs: a plain
// rectangle (colour times texture) and glyphs (alpha in the red channel).
extern const char* const kUiPlainFragment;
extern const char* const kUiGlyphFragment;
// The texel alone, with the UI vertex shader: the scaled 3D scene stretched over the
// framebuffer.
extern const char* const kCopyFragment;
// A kept picture of canvas models, with the UI vertex shader: its texels where a model
// drew, nothing where none did.
extern const char* const kPictureFragment;
// Depth only, from the light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace engine::shader_sources
