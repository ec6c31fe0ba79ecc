/*
 * Turns a part type into its name, or its number as text when it has none.
 */
#include "game/flow/face_parts_type.h"

#include <array>

namespace game {

std::string FacePartsTypeName(FacePartsType type) {
    static constexpr std::array<const char*, kFacePartsTypeCount> kNames = {
        "Nose", "Mouth", "Eye_Left", "Eye_Right", "Eyebrow_Left", "Eyebrow_Right"};
    int value = static_cast<int>(type);
    // Checked first, since the value indexes the array.
    if (!IsValidFacePartsType(value)) return std::to_string(value);
    return kNames[static_cast<size_t>(value)];
}

}  // namespace game
