/*
 * Passes a label's fields to a FieldVisitor, with the alignment matched to its names.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Reflect(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontPath", fontPath);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Enum("alignment", alignment, kAlignmentNames);
}

}  // namespace engine
