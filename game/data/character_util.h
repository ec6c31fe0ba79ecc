#pragma once
// CharacterUtil: character and part names, and the resource paths of face templates
// and part models built from them. Loading the resources is the callers' job.

#include <string>
#include <vector>

#include "game/data/character_params.h"
#include "game/data/face_parts_type.h"

namespace game {

struct CharacterUtil {
    static constexpr const char* FACE_TEMPLATE_PATH_FORMAT = "Prefabs/Faces/{0}";
    static constexpr const char* FACE_PARTS_MODEL_PATH_FORMAT = "Models/FaceParts/{0}";
    static constexpr const char* FACE_PARTS_MODEL_FILE_NAME_FORMAT = "{0}_{1}";

    // The Define list of that type; empty for a value outside the four types.
    static std::vector<std::string> GetCharacterNamesArray(CharacterType type);
    // Empty when the index lies outside the type's list.
    static std::string GetCharacterName(const CharacterParams& charaParams);
    // Empty for a value outside the enumeration.
    static std::string GetFacePartsName(FacePartsType partsType);
    static std::string GetFaceTemplatePath(const CharacterParams& charaParams);
    static std::string GetFacePartsModelPath(FacePartsType partsType,
                                             const CharacterParams& charaParams);
};

}  // namespace game
