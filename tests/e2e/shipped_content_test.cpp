// Every scene and prefab the game ships loads cleanly with the game's components.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/json_scene_builder.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "game/registry/game_registry.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedContent, EveryPrefabAndSceneLoadsWithoutAnError) {
    const fs::path root = FACESLING_ASSETS_DIR;
    engine::ComponentRegistry registry = game::MakeGameComponentRegistry();
    // Declared before the resources and the scene builder that are built from it, so it is
    // destroyed after them.
    engine::Resources resources(root, &registry);
    engine::JsonSceneBuilder scenes(resources);
    int loaded = 0;
    for (const char* folder : {"Prefabs", "Scenes"}) {
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Prefabs load by their path below the assets root, with forward slashes on each
            // platform, as in "Prefabs/x.json"; scenes load by bare file stem.
            const std::string path = fs::relative(entry.path(), root).generic_string();
            SCOPED_TRACE(path);
            // A new capture for each file, so the counts below belong to that file alone.
            engine::LogCapture log;
            bool ok = std::string(folder) == "Scenes"
                          ? scenes(entry.path().stem().string()).has_value()
                          : resources.LoadPrefab(path) != nullptr;
            // EXPECT rather than ASSERT, so one broken file does not hide the ones after it.
            EXPECT_TRUE(ok);
            EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0)
                << (log.Lines().empty() ? "" : log.Lines()[0].text);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 0)
                << (log.Lines().empty() ? "" : log.Lines()[0].text);
            ++loaded;
        }
    }
    // Without this floor, folders holding no JSON files would pass with nothing checked.
    EXPECT_GE(loaded, 4);  // two faces and two scenes at least
}

}  // namespace
