#pragma once
// TextLabel: text placed in the 3D scene (the object's xy plane, facing -z). Holds
// what to show; glyph layout and drawing are the GPU side's job.

#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Renderer {
    FACESLING_COMPONENT(TextLabel)

  public:
    std::string text;
    std::string font;             // resource path of the font; empty = the default font
    float fontSize = 32.0f;       // glyph height in font pixels
    float characterSize = 0.01f;  // world units per font pixel
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;

    // Height of one line in world units.
    float LineHeight() const { return fontSize * characterSize; }

    const char* DefaultShader() const override { return "UI"; }
    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
