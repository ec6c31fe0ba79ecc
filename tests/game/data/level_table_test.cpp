/*
 * Checks the level table and the character names and paths built from it. A saved level picks one
 * of four rows, a row of ints becomes a GameParams, and its character is turned into a name that
 * completes the resource paths. Many cases are short, long or out of range, because levels and
 * rows must give usable parameters and unknown characters an empty name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/character_util.h"
#include "game/data/consts.h"
#include "game/data/game_params.h"
#include "game/data/level_util.h"

using game::CharacterParams;
using game::CharacterType;
using game::CharacterUtil;
using game::FacePartsType;
using game::GameParams;
using game::LevelUtil;

TEST(LevelTable, SavedLevelsCycleThroughTheFourRows) {
    struct Case {
        int savedLevel;
        int row;
        const char* name;
        std::vector<int> extraParts;
    };
    // The row is the level modulo 4 brought into 0 to 3: 401 gives 1 and -6 gives 2. The C++
    // remainder alone would not do for negatives, as -1 % 4 is -1 and not 3.
    const Case cases[] = {
        {0, 0, "abby", {0, 0, 0, 0, 0, 0}},
        {1, 1, "abby_toon", {0, 0, 0, 0, 0, 0}},
        {2, 2, "abby", {1, 2, 0, 0, 0, 0}},
        {3, 3, "abby_toon", {1, 1, 1, 1, 0, 0}},
        {4, 0, "abby", {0, 0, 0, 0, 0, 0}},
        {6, 2, "abby", {1, 2, 0, 0, 0, 0}},
        {7, 3, "abby_toon", {1, 1, 1, 1, 0, 0}},
        {401, 1, "abby_toon", {0, 0, 0, 0, 0, 0}},
        // An edited prefs file may hold a negative level; it still lands on a row.
        {-1, 3, "abby_toon", {1, 1, 1, 1, 0, 0}},
        {-4, 0, "abby", {0, 0, 0, 0, 0, 0}},
        {-6, 2, "abby", {1, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedLevel);
        GameParams p = LevelUtil::GetGameParamsWithLevel(c.savedLevel);
        EXPECT_EQ(p.level, c.row);  // the row's own number, not the saved level
        EXPECT_EQ(CharacterUtil::GetCharacterName(p.character), c.name);
        EXPECT_EQ(p.extraParts, c.extraParts);
    }
}

TEST(LevelTable, TextFormNamesTheLevelCharacterAndCounts) {
    EXPECT_EQ(LevelUtil::GetGameParamsWithLevel(2).ToString(),
              "Level: 2, character: (Common, 0), extraParts: (1, 2, 0, 0, 0, 0)");
    // A default-made GameParams already has six zero counts, so its text shows them all.
    EXPECT_EQ(GameParams().ToString(),
              "Level: 0, character: (Common, 0), extraParts: (0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(CharacterParams(CharacterType::Epic, 3).ToString(), "(Epic, 3)");
}

TEST(LevelTable, RowFormReadsWhatTheRowHolds) {
    struct Case {
        const char* name;
        std::vector<int> row;
        int level;
        CharacterType type;
        int index;
        std::vector<int> extraParts;
    };
    // A row holds the level, the character type, the index within that type, then the part counts.
    // The type is used only when the index is there too: {5, 2} stays Common, while {5, 2, 1} is
    // Rare 1. Missing counts are 0, and in the twelve-value row the six counts 1 to 6 are kept and
    // 7, 8 and 9 dropped.
    const Case cases[] = {
        {"empty", {}, 0, CharacterType::Common, 0, {0, 0, 0, 0, 0, 0}},
        {"level only", {5}, 5, CharacterType::Common, 0, {0, 0, 0, 0, 0, 0}},
        {"two values", {5, 2}, 5, CharacterType::Common, 0, {0, 0, 0, 0, 0, 0}},
        {"character", {5, 2, 1}, 5, CharacterType::Rare, 1, {0, 0, 0, 0, 0, 0}},
        {"short counts", {1, 1, 0, 3}, 1, CharacterType::Uncommon, 0, {3, 0, 0, 0, 0, 0}},
        {"twelve values",
         {9, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         9,
         CharacterType::Epic,
         4,
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameParams p(c.row);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.character.type, c.type);
        EXPECT_EQ(p.character.index, c.index);
        EXPECT_EQ(p.extraParts, c.extraParts);
    }
}

TEST(LevelTable, ConstructorsStartFromTheDefaults) {
    GameParams withLevel(3);
    EXPECT_EQ(withLevel.level, 3);
    EXPECT_EQ(withLevel.extraParts.size(), 6u);
    // Two counts fill the first two places and the other four stay 0.
    GameParams withCounts(1, CharacterType::Common, 1, {4, 4});
    EXPECT_EQ(withCounts.extraParts, (std::vector<int>{4, 4, 0, 0, 0, 0}));
    // Eight counts are cut to six, so the list can be indexed by part type whatever was passed in.
    GameParams withTooMany(1, CharacterType::Common, 1, {1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(withTooMany.extraParts.size(), 6u);
}

TEST(LevelTable, PartTypesAreCountedFromTheEnumeration) {
    EXPECT_EQ(game::Consts::FACE_PARTS_TYPES, 6);
    // The last part type has value 5, which matches the count of 6 since numbering starts at 0.
    EXPECT_EQ(static_cast<int>(FacePartsType::Eyebrow_Right), 5);
    EXPECT_EQ(game::FacePartsTypeName(FacePartsType::Eye_Left), "Eye_Left");
    // A value outside the enumeration is named by its number.
    EXPECT_EQ(game::FacePartsTypeName(static_cast<FacePartsType>(6)), "6");
}

TEST(CharacterUtilPaths, BuildResourcePathsFromNames) {
    CharacterParams abby(CharacterType::Common, 0);
    CharacterParams toon(CharacterType::Common, 1);
    EXPECT_EQ(CharacterUtil::GetFaceTemplatePath(abby), "Prefabs/Faces/abby");
    EXPECT_EQ(CharacterUtil::GetFaceTemplatePath(toon), "Prefabs/Faces/abby_toon");
    // The file name starts with a prefix chosen by the part type, such as eye_l or lip, and ends
    // with the character name.
    EXPECT_EQ(CharacterUtil::GetFacePartsModelPath(FacePartsType::Eye_Left, abby),
              "Models/FaceParts/eye_l_abby");
    EXPECT_EQ(CharacterUtil::GetFacePartsModelPath(FacePartsType::Mouth, toon),
              "Models/FaceParts/lip_abby_toon");
}

TEST(CharacterUtilPaths, UnknownCharactersGiveTheEmptyName) {
    // An index past the end, a negative index, a type with no character at index 0, and a type
    // outside the enumeration.
    const CharacterParams cases[] = {
        {CharacterType::Common, 2},
        {CharacterType::Common, -1},
        {CharacterType::Rare, 0},
        {static_cast<CharacterType>(9), 0},
    };
    for (const CharacterParams& c : cases) {
        SCOPED_TRACE(c.ToString());
        EXPECT_EQ(CharacterUtil::GetCharacterName(c), "");
        // The empty name leaves just the folder, so a caller can't tell an unknown character by an
        // empty path.
        EXPECT_EQ(CharacterUtil::GetFaceTemplatePath(c), "Prefabs/Faces/");
    }
    EXPECT_TRUE(CharacterUtil::GetCharacterNamesArray(static_cast<CharacterType>(9)).empty());
    EXPECT_EQ(CharacterUtil::GetCharacterNamesArray(CharacterType::Common).size(), 2u);
}
