// Fuzzes the scene and prefab reader with every game component registered: any bytes
// are refused with an error naming the file, or read; what is read is adopted into a
// scene (creation steps and enables run) and stepped one frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/log/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "game/registry/game_registry.h"
#include "tests/game/game_test_support.h"

namespace {

engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = game::MakeGameComponentRegistry();
    return registry;
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_scene_file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh store per input, so no input sees what an earlier one saved.
    game_test::ScopedPrefs prefs;
    // Nested prefabs resolve against the small test assets.
    engine::Resources resources(std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "assets",
                                &Registry());
    engine::SceneFileReader reader(Registry(), &resources);

    auto roots = reader.ReadScene(text, "Scenes/Fuzz.json");
    Check(roots.has_value() || reader.Error().has_value(), "a refused scene says why");
    auto prefab = reader.ReadPrefab(text, "Prefabs/Fuzz.json");
    Check(prefab || reader.Error().has_value(), "a refused prefab says why");

    engine::Scene scene;
    scene.SetService<engine::Resources>(&resources);
    if (roots)
        for (auto& root : *roots) scene.Adopt(std::move(root));
    if (prefab) scene.Instantiate(*prefab);
    scene.Step(1.0f / 60.0f);
    return 0;
}
