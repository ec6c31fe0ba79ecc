/*
 * Lists a label's serialised fields, its own first, then those of the base Renderer.
 */
#include "engine/render/text_label.h"

#include <array>

namespace engine {

namespace {
// Indexed by enumerator value, so keep the order of TextAlignment.
constexpr std::array<const char*, 3> kAlignmentNames = {"Left", "Center", "Right"};
}

void TextLabel::Reflect(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("characterSize", characterSize);
    v.Field("color", color);
    v.Enum("alignment", alignment, kAlignmentNames);
    Renderer::Reflect(v);
}

}  // namespace engine
