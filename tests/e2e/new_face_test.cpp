// A face made by the face tool plays: the shipped "abby" is taken out of a copy of the
// assets, made again by facesling_face from its own models, and the perfect bot scores
// full marks on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/run_game.h"

#ifdef FACESLING_FACE_EXE

namespace {

namespace fs = std::filesystem;

TEST(NewFace, AFaceMadeByTheFaceToolPlaysALevelWithFullMarks) {
    const fs::path root =
        fs::temp_directory_path() / ("facesling-newface-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path assets = root / "assets", artist = root / "artist";
    fs::copy(FACESLING_ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::create_directories(artist);
    fs::rename(assets / "Models/Faces/abby_head.glb", artist / "head.glb");
    fs::rename(assets / "Models/Faces/abby_layout.json", artist / "layout.json");
    for (const char* part : {"nose", "lip", "eye_l", "eye_r", "eyebrow_l", "eyebrow_r"})
        fs::rename(assets / "Models/FaceParts" / (std::string(part) + "_abby.glb"),
                   artist / (std::string(part) + ".glb"));
    fs::remove(assets / "Prefabs/Faces/abby.json");

    const std::string make = e2e::Quote(FACESLING_FACE_EXE) + " --face abby --from " +
                             e2e::Quote(artist.string()) + " --out " + e2e::Quote(assets.string()) +
                             " > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_TRUE(fs::exists(assets / "Prefabs/Faces/abby.json"));

    e2e::GameRun run = e2e::RunGame({"--headless", "--bot", "perfect", "--levels", "1", "--prefs",
                                     (root / "prefs.json").string(), "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0].rfind("Level 0: abby, score 100, 3 stars, success", 0), 0u)
        << run.lines[0];
    fs::remove_all(root);
}

}  // namespace

#endif
