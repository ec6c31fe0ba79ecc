// Inputs the fuzz targets found that crashed or were misread, kept as plain cases so
// every build checks them, not only the clang fuzz build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/file_preference_store.h"
#include "engine/io/gltf_importer.h"
#include "engine/io/preference_values.h"
#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "game/aim/shoot_orbit.h"
#include "tests/robustness/process_run.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(FuzzRegressions, ANumberTooLargeForADoubleIsABadSceneFileNotACrash) {
    engine::ComponentRegistry registry;
    engine::SceneFileReader reader(registry, nullptr);
    const std::string text = R"({"version": 1, "objects": [{"id": 1e99999, "name": "x"}]})";
    EXPECT_FALSE(reader.ReadScene(text, "Scenes/Huge.json"));
    ASSERT_TRUE(reader.Error());
    EXPECT_EQ(reader.Error()->file, "Scenes/Huge.json");
    EXPECT_NE(reader.Error()->message.find("not valid JSON"), std::string::npos)
        << reader.Error()->message;
}

TEST(FuzzRegressions, PreferenceIntegersOutsideThirtyTwoBitsAreRefusedNotWrapped) {
    struct Case {
        const char* number;
        bool isRead;
        int value;
    };
    const Case cases[] = {
        {"18446744073709551615", false, 0},  // read as signed it used to wrap to -1
        {"9223372036854775808", false, 0},  {"4294967295", false, 0},
        {"2147483648", false, 0},           {"-2147483649", false, 0},
        {"2147483647", true, 2147483647},   {"-2147483648", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto values = engine::PreferenceValues::FromJson(
            std::string(R"({"ints": {"LEVEL": )") + c.number + "}}", error);
        EXPECT_EQ(values.has_value(), c.isRead) << c.number;
        if (values) {
            EXPECT_EQ(values->ints.at("LEVEL"), c.value) << c.number;
        } else {
            EXPECT_EQ(error, "ints/LEVEL is not a 32-bit integer") << c.number;
        }
    }
}

// Meshes with no "extras" at all: debug builds used to stop on tinygltf's assertion
// while looking for blend shape names.
TEST(FuzzRegressions, AModelWhoseMeshHasNoExtrasImports) {
    std::vector<std::uint8_t> bytes =
        ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) + "/fuzz_gltf_import/two_nodes.glb");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto model = engine::ImportGlb(bytes, "two_nodes", error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->Name(), "two_nodes");
}

// A buffer whose declared length disagrees with the binary chunk: tinygltf threw
// std::out_of_range from inside the import, which ended the game.
TEST(FuzzRegressions, AModelWithAnInconsistentBufferIsRefusedNotThrown) {
    std::vector<std::uint8_t> bytes =
        ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) +
                  "/fuzz_gltf_import/regression_buffer_out_of_range.glb");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    std::unique_ptr<engine::SceneObject> model;
    EXPECT_NO_THROW(model = engine::ImportGlb(bytes, "broken", error));
    EXPECT_FALSE(model);
    EXPECT_EQ(error.rfind("not a readable glTF binary: ", 0), 0u) << error;
}

// Hostile offsets, strides and counts: each used to wrap the bounds arithmetic (and read
// before the buffer), or throw from a resize, or recurse in the library's JSON parser
// until the stack ran out. Each is now one error naming what was wrong.
TEST(FuzzRegressions, HostileGltfNumbersAreRefusedWithAReason) {
    struct Case {
        const char* file;
        const char* error;  // a part of the one error expected
    };
    const Case cases[] = {
        {"regression_offset_near_top_of_range.glb", "run past buffer view 0"},
        {"regression_count_wraps_size.glb", "the model holds more than 4194304 vertices in all"},
        {"regression_stride_wraps.glb", "byteStride"},
        {"regression_view_offset_wraps.glb", "buffer view 0 runs past its buffer"},
        {"regression_sparse_values_past_view.glb", "run past buffer view 0"},
        // Zeros without a buffer: 16M of them were allocated before the count was compared.
        {"regression_attribute_count_without_data.glb",
         "mesh \"tri\" NORMAL: 16777216 elements for 3 vertices"},
        {"regression_json_nested_deep.glb",
         "its JSON: objects and arrays nest deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::uint8_t> bytes =
            ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) + "/fuzz_gltf_import/" + c.file);
        ASSERT_FALSE(bytes.empty());
        engine::LogCapture log;
        std::string error;
        std::unique_ptr<engine::SceneObject> model;
        EXPECT_NO_THROW(model = engine::ImportGlb(bytes, c.file, error));
        EXPECT_FALSE(model);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The mesh-only path (the fuzz target's second half) holds too.
        EXPECT_NO_THROW(engine::ImportGlbMeshes(bytes, c.file, error));
        EXPECT_FALSE(error.empty());
    }
}

// An image whose buffer view runs past the binary chunk: the library handed its bytes
// over unchecked and the decoder read past the file. The model loads without it.
TEST(FuzzRegressions, AnImageOutsideItsBufferIsSkippedAndTheModelLoads) {
    std::vector<std::uint8_t> bytes =
        ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) +
                  "/fuzz_gltf_import/regression_image_view_past_buffer.glb");
    ASSERT_FALSE(bytes.empty());
    engine::LogCapture log;
    std::string error;
    auto model = engine::ImportGlb(bytes, "image.glb", error);
    ASSERT_TRUE(model) << error;
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "image.glb: image 0 skipped: buffer view 1 runs past its buffer"));
}

// A texture PNG whose first data chunk is empty: the decoder copied zero bytes from a
// null pointer, which stopped every sanitized run. Whatever it decodes to, it is read
// without a fault.
TEST(FuzzRegressions, APngWithAnEmptyFirstDataChunkIsReadWithoutAFault) {
    std::vector<std::uint8_t> bytes =
        ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) +
                  "/fuzz_gltf_import/regression_png_empty_first_chunk.glb");
    ASSERT_FALSE(bytes.empty());
    engine::LogCapture log;
    std::string error;
    std::unique_ptr<engine::SceneObject> model;
    EXPECT_NO_THROW(model = engine::ImportGlb(bytes, "png.glb", error));
    EXPECT_TRUE(model || !error.empty());
}

namespace {

size_t CountObjects(const engine::SceneObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.ChildCount(); ++i) n += CountObjects(o.Child(i));
    return n;
}

}  // namespace

// An orbit whose dot template is the orbit's own object: each dot copied the orbit,
// which made dots of its own, frame after frame, until memory ran out.
TEST(FuzzRegressions, AnOrbitWhoseSegmentHoldsItselfMakesNoDots) {
    engine::LogCapture log;
    engine::Scene scene;
    engine::SceneObject& orbitObject = scene.CreateObject("ShootOrbit");
    scene.CreateObject("Segment", &orbitObject);
    orbitObject.AddComponent<game::ShootOrbit>().segment = &orbitObject;
    for (int frame = 0; frame < 5; ++frame) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(CountObjects(orbitObject), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "ShootOrbit on \"ShootOrbit\": its segment holds the orbit itself; no dots "
                        "are made."));
}

namespace {

std::string CorpusText(const std::string& target, const std::string& file) {
    std::vector<std::uint8_t> bytes =
        ReadBytes(std::string(FACESLING_FUZZ_CORPUS_DIR) + "/" + target + "/" + file);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Scene files nested past any scene's depth, in one file or across a chain of prefab
// files each instancing the next: both used to recurse until the stack ran out.
TEST(FuzzRegressions, ScenesNestedTooDeepInOneFileOrAcrossFilesAreRefused) {
    struct Case {
        const char* file;
        std::string error;   // the reader's error
        std::string logged;  // a part of a logged line; empty: none expected
    };
    const Case cases[] = {
        {"regression_json_nested_deep.json",
         "Scenes/Fuzz.json: (document): objects and arrays nest deeper than 512 levels", ""},
        {"regression_prefab_chain.json",
         "Scenes/Fuzz.json: /objects/0/prefab: prefab \"Prefabs/Chain/link_00\" could not be "
         "loaded",
         "Resource \"Prefabs/Chain/link_32.json\" not loaded: resources nest deeper than 32 "
         "files."},
    };
    engine::ComponentRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Resources resources(
            std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "assets", &registry);
        engine::SceneFileReader reader(registry, &resources);
        engine::LogCapture log;
        EXPECT_FALSE(reader.ReadScene(CorpusText("fuzz_scene_file", c.file), "Scenes/Fuzz.json"));
        ASSERT_TRUE(reader.Error());
        EXPECT_EQ(reader.Error()->Text().rfind(c.error, 0), 0u) << reader.Error()->Text();
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.logged))
                << (log.Lines().empty() ? "" : log.Lines().back().text);
        }
    }
}

// A preference file nested past the limit is refused before the parser sees it; a
// level saved as text is kept aside before the game's first save replaces it.
TEST(FuzzRegressions, DamagedPreferenceFilesAreRefusedOrKeptAside) {
    std::string error;
    EXPECT_FALSE(engine::PreferenceValues::FromJson(
        CorpusText("fuzz_prefs_file", "regression_json_nested_deep.json"), error));
    EXPECT_NE(error.find("nest deeper than 512 levels"), std::string::npos) << error;

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("facesling-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string saved = CorpusText("fuzz_prefs_file", "regression_level_as_text.json");
    std::ofstream(dir / "prefs.json", std::ios::binary) << saved;
    {
        engine::LogCapture log;
        engine::FilePreferenceStore store(dir / "prefs.json");
        EXPECT_EQ(store.GetInt("LEVEL"), 0);
        store.SetInt("LEVEL", 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Preferences key \"LEVEL\" held a text"), 1);
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        std::vector<std::uint8_t> bytes = ReadBytes(entry.path().string());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), saved);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    std::filesystem::remove_all(dir);
}

// Touch streams with positions that are not finite, huge or far off screen, played by
// the game as --replay reads them: the first is refused with the line at fault, the
// others play to the end.
TEST(FuzzRegressions, ReplaysAtHostilePositionsAreRefusedOrPlayed) {
    struct Case {
        const char* file;
        int exitCode;
        std::string message;  // a part of stderr; empty: none expected
    };
    const Case cases[] = {
        {"regression_non_finite.txt", engine::ExitStatus(engine::ExitCode::SetupFailed),
         "regression_non_finite.txt:4: the position \"nan 900\" is not a finite number"},
        {"regression_huge_positions.txt", 0, ""},
        {"regression_off_screen.txt", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string replay =
            std::string(FACESLING_FUZZ_CORPUS_DIR) + "/fuzz_touch_stream/" + c.file;
        const std::filesystem::path prefs =
            std::filesystem::temp_directory_path() /
            ("facesling-fuzz-replay-" + std::to_string(::getpid()) + ".json");
        auto run = robustness::RunProcess({FACESLING_EXE, "--headless", "--replay", replay,
                                           "--frames", "120", "--prefs", prefs.string(), "--assets",
                                           FACESLING_ASSETS_DIR});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (!c.message.empty()) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        std::filesystem::remove(prefs);
        std::filesystem::remove(prefs.string() + ".lock");
    }
}
