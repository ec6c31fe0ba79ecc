/*
 * Turns a part type into its enumerator name, checking the range before the value indexes the name
 * array.
 */
#include "game/data/face_parts_type.h"

#include <array>

namespace game {

std::string FacePartsTypeName(FacePartsType type) {
    int value = static_cast<int>(type);
    if (!IsValidFacePartsType(value)) return std::to_string(value);
    return kFacePartsTypeNames[static_cast<size_t>(value)];
}

}  // namespace game
