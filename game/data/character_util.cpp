/*
 * Resolves a type and an index to a character name, and builds face resource paths from it. A path
 * is filled in from the inside out: names first, then the file name, then the path pattern. A bad
 * type, index or part raises no error; it gives an empty name, which is still passed on to the
 * path pattern.
 */
#include "game/data/character_util.h"

#include "game/data/define.h"
#include "game/data/text_format.h"

namespace game {

// Returns a copy, so a caller may change the result without touching the lists in Define.
std::vector<std::string> CharacterUtil::GetCharacterNamesArray(CharacterType type) {
    switch (type) {
        case CharacterType::Common:
            return Define::COMMON_CHARACTER_NAMES;
        case CharacterType::Uncommon:
            return Define::UNCOMMON_CHARACTER_NAMES;
        case CharacterType::Rare:
            return Define::RARE_CHARACTER_NAMES;
        case CharacterType::Epic:
            return Define::EPIC_CHARACTER_NAMES;
    }
    return {};
}

std::string CharacterUtil::GetCharacterName(const CharacterParams& charaParams) {
    std::vector<std::string> names = GetCharacterNamesArray(charaParams.type);
    // A negative index is as far outside the list as one past its end.
    if (charaParams.index < 0 || static_cast<size_t>(charaParams.index) >= names.size()) return {};
    return names[static_cast<size_t>(charaParams.index)];
}

std::string CharacterUtil::GetFacePartsName(FacePartsType partsType) {
    int value = static_cast<int>(partsType);
    // The value indexes FACE_PARTS_NAMES below, so it is checked first; a negative one would turn
    // into a huge size_t.
    if (!IsValidFacePartsType(value)) return {};
    return Define::FACE_PARTS_NAMES[static_cast<size_t>(value)];
}

std::string CharacterUtil::GetFaceTemplatePath(const CharacterParams& charaParams) {
    return FormatPlaceholders(FACE_TEMPLATE_PATH_FORMAT, {GetCharacterName(charaParams)});
}

std::string CharacterUtil::GetFacePartsModelPath(FacePartsType partsType,
                                                 const CharacterParams& charaParams) {
    // The part name goes in before the character name; this order must match {0} and {1} in the
    // file name pattern.
    std::string fileName =
        FormatPlaceholders(FACE_PARTS_MODEL_FILE_NAME_FORMAT,
                           {GetFacePartsName(partsType), GetCharacterName(charaParams)});
    return FormatPlaceholders(FACE_PARTS_MODEL_PATH_FORMAT, {fileName});
}

}  // namespace game
