// The face tool: a shipped face rebuilt from its own models comes out as the shipped
// template and layout, byte for byte; an artist's folder with something missing or
// wrong is refused with a sentence naming the file and what to change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tools/face_tool/face_models.h"
#include "tools/face_tool/face_prefab.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own throwaway copy of the face in folder_, so a test may overwrite or delete
// the files without touching the shipped assets.
class FaceToolTest : public ::testing::Test {
  protected:
    // The shipped "abby" laid out as an artist hands a face over.
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("facesling-face-" + std::to_string(::getpid()));
        // Clears what an interrupted run may have left under the same id; copy_file fails when its
        // target already exists.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path models = fs::path(FACESLING_ASSETS_DIR) / "Models";
        fs::copy_file(models / "Faces/abby_head.glb", folder_ / "head.glb");
        // Shipped parts carry the face's name and an artist's do not: eye_l_abby.glb is copied as
        // eye_l.glb.
        for (const facetool::PartKind& kind : facetool::kPartKinds)
            fs::copy_file(models / "FaceParts" / (std::string(kind.part) + "_abby.glb"),
                          folder_ / (std::string(kind.part) + ".glb"));
        fs::copy_file(models / "Faces/abby_layout.json", folder_ / "layout.json");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Hands back the problems for the test to judge and drops the warnings, which no test here
    // looks at.
    facetool::FaceModels Read(std::vector<std::string>& problems) {
        std::vector<std::string> warnings;
        return facetool::ReadFaceModels("abby", folder_, problems, warnings);
    }

    fs::path folder_;
};

TEST_F(FaceToolTest, AShippedFaceRebuiltFromItsModelsIsTheShippedTemplate) {
    std::vector<std::string> problems;
    facetool::FaceModels face = Read(problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    const fs::path assets = FACESLING_ASSETS_DIR;
    // Compares text rather than parsed values, so key order, number formatting, the indent (1
    // here, 2 for the layout) and the final newline all have to match.
    EXPECT_EQ(facetool::MakeFacePrefab(face).dump(1) + "\n",
              ReadText(assets / "Prefabs/Faces/abby.json"));
    EXPECT_EQ(facetool::MakeFaceLayout(face).dump(2) + "\n",
              ReadText(assets / "Models/Faces/abby_layout.json"));

    // Written inside the temporary folder, so TearDown removes the output too.
    const fs::path out = folder_ / "assets";
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(facetool::WriteFace(face, out, written, error)) << error;
    // Pins how many files one face produces; adding or dropping an output means changing this
    // number.
    EXPECT_EQ(written.size(), 9u);
    EXPECT_EQ(ReadText(out / "Models/FaceParts/eye_l_abby.glb"),
              ReadText(assets / "Models/FaceParts/eye_l_abby.glb"));
    EXPECT_EQ(ReadText(out / "Prefabs/Faces/abby.json"),
              ReadText(assets / "Prefabs/Faces/abby.json"));
}

TEST_F(FaceToolTest, WhatIsMissingOrWrongIsNamedAndNothingIsUsable) {
    const fs::path data = fs::path(FACESLING_ASSETS_DIR) / "../tests/data/io/gltf";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* problem;
    };
    // Builds a step that overwrites one file with another. A relative `with` is taken from the
    // artist's folder, so replace("head.glb", "nose.glb") puts the nose model in the head's place;
    // an absolute one is used as it is. Overwriting has to be allowed because SetUp already put
    // the file there.
    auto replace = [](const char* file, fs::path with) {
        return [file, with](const fs::path& folder) {
            fs::copy_file(with.is_absolute() ? with : folder / with, folder / file,
                          fs::copy_options::overwrite_existing);
        };
    };
    // Swaps the first occurrence of `from` in layout.json. If the text is not there, replace
    // throws and the test fails, so a case cannot pass by spoiling nothing. The temporary stream
    // closes at the end of its statement, before the folder is read.
    auto layout = [](const std::string& from, const std::string& to) {
        return [from, to](const fs::path& folder) {
            std::string text = ReadText(folder / "layout.json");
            text.replace(text.find(from), from.size(), to);
            std::ofstream(folder / "layout.json", std::ios::binary) << text;
        };
    };
    // Two cases spoil the head in the same way but expect different problems, so reading must go
    // on after the first one and report both.
    const Case cases[] = {
        {"a part missing", [](const fs::path& f) { fs::remove(f / "eyebrow_r.glb"); },
         "eyebrow_r.glb is missing from"},
        {"a head without its skin node", replace("head.glb", "nose.glb"),
         "head.glb: no node named \"Head\" (the head's skin, which loss recolouring shifts)"},
        {"a head without its collider", replace("head.glb", "nose.glb"),
         "head.glb: no node named \"FaceSurface\" (the closed collider parts land on)"},
        {"a lip that is not one", replace("lip.glb", "nose.glb"),
         "lip.glb: no node named \"Lip\" (the lip mesh)"},
        {"an eye without a lid", replace("eye_r.glb", "nose.glb"),
         "eye_r.glb: no node named \"Eyelid\" (the eyelid that blinks)"},
        {"a model the game cannot read", replace("nose.glb", data / "required_extension.glb"),
         "nose.glb: it requires the glTF extension KHR_draco_mesh_compression, which the game "
         "cannot read"},
        {"a part left out of the layout", layout("\"part\": \"eye_l\"", "\"part\": \"eye_x\""),
         "layout.json: no entry for part \"eye_l\""},
        {"a place that is not numbers", layout("\"rotation\": [", "\"rotation\": [\"a\", "),
         "layout.json: part \"nose\": \"rotation\" must be a list of numbers"},
        {"no layout", [](const fs::path& f) { fs::remove(f / "layout.json"); },
         "layout.json is missing from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls these once per test, not per case, so they are run by hand to give
        // each case an unspoiled folder.
        TearDown();
        SetUp();
        c.spoil(folder_);
        std::vector<std::string> problems;
        Read(problems);
        bool isNamed = false;
        // Tests for a prefix, because some messages go on with text that varies, such as the
        // folder. The expected problem may stand anywhere in the list.
        for (const std::string& p : problems) isNamed |= p.rfind(c.problem, 0) == 0;
        EXPECT_TRUE(isNamed) << (problems.empty() ? "no problem found" : problems[0]);
    }
}

// A face name becomes part of file paths, so separators, dots, spaces and the empty name must be
// turned down.
TEST(FaceToolNames, OnlyPlainNamesBecomeFileNames) {
    struct Case {
        const char* name;
        bool isSafe;
    };
    const Case cases[] = {{"tess", true},     {"abby_toon2", true}, {"", false},
                          {"../evil", false}, {"a/b", false},       {"with space", false},
                          {"dot.name", false}};
    for (const Case& c : cases) EXPECT_EQ(facetool::IsSafeFaceName(c.name), c.isSafe) << c.name;
}

}  // namespace
