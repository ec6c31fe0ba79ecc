// Every model, sprite and sound the game ships loads through the resources without
// an error, so the baker's output and the importers stay in step.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/register_audio_components.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/render/register_render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

namespace {

TEST(ShippedAssets, EveryModelSpriteAndSoundLoads) {
    fs::path root = fs::path(FACESLING_TEST_DATA_DIR) / ".." / ".." / "assets";
    if (!fs::exists(root)) GTEST_SKIP() << "no assets folder";
    engine::ComponentRegistry registry;
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::Resources resources(root, &registry);
    int loaded = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string path = fs::relative(entry.path(), root).generic_string();
        std::string ext = entry.path().extension().string();
        SCOPED_TRACE(path);
        engine::LogCapture log;
        bool ok = true;
        // Prefabs and scenes name the game's components: the end-to-end suite loads them.
        if (ext == ".glb")
            ok = resources.LoadPrefab(path) != nullptr;
        else if (ext == ".png")
            ok = resources.Load<engine::Texture>(path) != nullptr;
        else if (ext == ".wav" || ext == ".ogg")
            ok = resources.Load<engine::AudioClip>(path) != nullptr;
        else
            continue;
        EXPECT_TRUE(ok);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0)
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        ++loaded;
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace
