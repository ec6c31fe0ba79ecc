#pragma once
// Name tables: character names per rarity, part names for resource paths, and the
// shader parameter names of the colour change. Constants only.

#include <array>
#include <string>
#include <vector>

#include "game/data/face_parts_type.h"

namespace game {

struct Define {
    static const std::vector<std::string> COMMON_CHARACTER_NAMES;
    static const std::vector<std::string> UNCOMMON_CHARACTER_NAMES;
    static const std::vector<std::string> RARE_CHARACTER_NAMES;
    static const std::vector<std::string> EPIC_CHARACTER_NAMES;

    // Indexed by FacePartsType.
    static constexpr std::array<const char*, kFacePartsTypeCount> FACE_PARTS_NAMES = {
        "nose", "lip", "eye_l", "eye_r", "eyebrow_l", "eyebrow_r"};

    static constexpr const char* SHADER_PARAM_HSV_HUE = "_Hue";
    static constexpr const char* SHADER_PARAM_HSV_SATURATION = "_Sat";
    static constexpr const char* SHADER_PARAM_HSV_VALUE = "_Val";

    static constexpr const char* APP_PRIVACY_URL = "";  // no policy page yet
    static constexpr const char* APP_PRIVACY_URL_LANG_EN = "lang=en";
};

}  // namespace game
