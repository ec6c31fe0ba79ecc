#pragma once
// Text: a UI label (string, font size in pixels, colour, alignment in its rectangle).
// Data only: laying out glyphs and drawing them is left to the renderer.

#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/alignment.h"

namespace engine {

class Text final : public Component {
    FACESLING_COMPONENT(Text)

  public:
    std::string text;
    std::string fontPath;    // resource path of the font; empty = the renderer's default
    float fontSize = 48.0f;  // pixels of reference layout
    Color color = Color::Black();
    Alignment alignment = Alignment::MiddleCenter;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
