#pragma once
// The six kinds of face part. Their values index every per-type array of the game,
// so the order here is part of the saved behaviour and must not change.

#include <array>
#include <string>

namespace game {

enum class FacePartsType : int {
    Nose = 0,
    Mouth = 1,
    Eye_Left = 2,
    Eye_Right = 3,
    Eyebrow_Left = 4,
    Eyebrow_Right = 5,
};

// Counted from the enumeration so a new type resizes every per-type array.
inline constexpr int kFacePartsTypeCount = static_cast<int>(FacePartsType::Eyebrow_Right) + 1;

// Enumerator names in value order, as scene files write them.
inline constexpr std::array<const char*, kFacePartsTypeCount> kFacePartsTypeNames = {
    "Nose", "Mouth", "Eye_Left", "Eye_Right", "Eyebrow_Left", "Eyebrow_Right"};

// The enumerator name ("Eye_Left"), or the number for a value outside the enumeration.
std::string FacePartsTypeName(FacePartsType type);

inline bool IsValidFacePartsType(int value) {
    return value >= 0 && value < kFacePartsTypeCount;
}

}  // namespace game
