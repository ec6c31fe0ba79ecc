// Media import: a generated .glb with morph targets becomes a prefab of mesh objects
// with the right vertices, target names, transforms and material; PNGs become
// textures and sprites; WAVs of each encoding become clips; broken files give null
// and one error naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/register_audio_components.h"
#include "engine/io/gltf_importer.h"
#include "engine/io/resources.h"
#include "engine/io/scene_file_reader.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "media_fixtures.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// The tests put generated files into a scratch folder, point an engine::Resources at it and check
// both the objects that come back and the lines that were logged. SetUp writes the mouth model and
// fills the component registry before a test body runs; the body then builds its own Resources, so
// no cache carries over from one test to the next. The registry is handed over by address and
// lives in the fixture, which outlasts the locals of the test body. A LogCapture is opened just
// before the step it watches, so its lines belong to that step.
class MediaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("facesling-media-" + std::to_string(::getpid()));
        // A process id can come round again, so files left by a run that never reached TearDown
        // are cleared first.
        fs::remove_all(root_);
        iotest::WriteFile((root_ / "Models/FaceParts/mouth.glb").string(), iotest::MakeMouthGlb());
        engine::RegisterRenderComponents(registry_);
        engine::RegisterAudioComponents(registry_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    engine::ComponentRegistry registry_;
};

TEST_F(MediaTest, AGlbWithMorphTargetsImportsAsAPrefabOfMeshObjects) {
    engine::Resources resources(root_, &registry_);
    LogCapture log;
    std::shared_ptr<engine::SceneObject> model = resources.LoadPrefab("Models/FaceParts/mouth");
    ASSERT_TRUE(model);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    EXPECT_EQ(model->Name(), "mouth");
    ASSERT_EQ(model->ChildCount(), 1u);
    engine::SceneObject& head = model->Child(0);
    EXPECT_EQ(head.Name(), "Head");
    EXPECT_EQ(head.GetTransform().LocalPosition(), Vec3(0, 1, -2)) << "z is mirrored";
    ASSERT_EQ(head.ChildCount(), 1u);
    engine::SceneObject& mouth = head.Child(0);
    // Angles are reported without a minus sign, so -90 reads as 360 - 90 = 270.
    EXPECT_EQ(mouth.GetTransform().LocalEulerAngles(), Vec3(0, 270, 0))
        << "a right-handed +90 about y is -90 here";

    auto* renderer = mouth.GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "meshes with morph targets get a skinned renderer";
    std::shared_ptr<engine::Mesh> mesh = renderer->SharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), "mouthMesh");
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    // The mirror negates z and leaves x and y alone, so a z of 1 in the file reads -1 here; the
    // normal below is turned the same way.
    EXPECT_EQ(mesh->Positions()[2], Vec3(1, 1, -1));
    EXPECT_EQ(mesh->Normals()[0], Vec3(0, 0, -1));
    EXPECT_EQ(mesh->UVs()[2], engine::Vec2(1, 0)) << "glTF's v runs down from the top row";
    // The winding is turned with the mirror so faces still face outwards.
    EXPECT_EQ(mesh->Indices(), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    ASSERT_EQ(mesh->BlendShapeCount(), 2);
    EXPECT_EQ(mesh->BlendShapeName(0), "smile");
    EXPECT_EQ(mesh->BlendShapeName(1), "blink");
    // Morph deltas are offsets added to the positions, so they need the same mirror: 0.25 towards
    // +z in the file is -0.25 here. Without it the shape would move the wrong way in depth.
    EXPECT_EQ(mesh->BlendShapes()[0].deltaPositions[3], Vec3(0, 0, -0.25f));
    EXPECT_EQ(mesh->BlendShapes()[1].deltaPositions[2], Vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 50.0f) << "glTF weights 0..1 become 0..100";

    std::shared_ptr<engine::Material> material = renderer->SharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "Toon");
    EXPECT_EQ(material->MainColor(), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Hue", -1), 0.25f);
    EXPECT_EQ(material->FaceCulling(), engine::Material::Cull::None) << "doubleSided";
    ASSERT_TRUE(material->MainTexture());
    EXPECT_EQ(material->MainTexture()->Width(), 2);
    EXPECT_EQ(material->MainTexture()->GetPixel(0, 0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(material->MainTexture()->GetPixel(1, 0), engine::Color(0, 0, 1, 1));

    // The template instantiates like any prefab; the copy shares the mesh.
    engine::Scene scene;
    engine::SceneObject& live = scene.Instantiate(*model);
    auto* liveRenderer = live.Child(0).Child(0).GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(liveRenderer, nullptr);
    EXPECT_EQ(liveRenderer->SharedMesh(), mesh);
}

TEST_F(MediaTest, PrefabFieldsNameMeshesInsideModels) {
    // In the fields below, the part before # is the model's resource path and the part after it
    // names a mesh or material inside that model. WriteFile takes bytes, so the lambda turns the
    // JSON text into a byte vector.
    iotest::WriteFile((root_ / "Prefabs/Lips.json").string(), [] {
        std::string t = R"({"objects": [{"name": "Lips", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Models/FaceParts/mouth#mouthMesh",
                                                "materials": ["Models/FaceParts/mouth#lipstick"]}}]}]})";
        return std::vector<std::uint8_t>(t.begin(), t.end());
    }());
    engine::Resources resources(root_, &registry_);
    std::shared_ptr<engine::SceneObject> lips = resources.LoadPrefab("Prefabs/Lips");
    ASSERT_TRUE(lips);
    auto* renderer = lips->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->SharedMesh());
    EXPECT_EQ(renderer->SharedMesh()->VertexCount(), 4u);
    ASSERT_TRUE(renderer->SharedMaterial());
    EXPECT_EQ(renderer->SharedMaterial()->Name(), "lipstick");

    LogCapture log;
    engine::SceneFileReader reader(registry_, &resources);
    auto roots = reader.ReadScene(
        R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"mesh": "Models/FaceParts/mouth#nose"}}]}]})",
        "t.json");
    ASSERT_TRUE(roots) << "a missing asset leaves the field empty, the file still loads";
    EXPECT_FALSE((*roots)[0]->GetComponent<engine::MeshRenderer>()->SharedMesh());
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                "t.json: /objects/0/components/0/fields/mesh: Mesh "
                "\"Models/FaceParts/mouth#nose\" is not available; the field stays empty."));
}

TEST_F(MediaTest, BrokenModelsAreRefusedWithTheFileNamed) {
    std::vector<std::uint8_t> good = iotest::MakeMouthGlb();
    // The first half still starts like a real .glb but ends before the content its header
    // announces, while junk fails from its first byte.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'g', 'l', 'b'};
    iotest::WriteFile((root_ / "Models/cut.glb").string(), cut);
    iotest::WriteFile((root_ / "Models/junk.glb").string(), junk);
    engine::Resources resources(root_, &registry_);
    for (const char* path : {"Models/cut", "Models/junk"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(resources.LoadPrefab(path), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error, ""), 1);
        // rfind with start position 0 can match only at the beginning, so this checks the prefix
        // and leaves the detail after it open.
        EXPECT_EQ(
            log.Lines()[0].text.rfind(std::string(path) + ".glb: not a readable glTF binary", 0),
            0u)
            << log.Lines()[0].text;
    }
    std::string error;
    EXPECT_FALSE(engine::ImportGlb(junk, "x.glb", error));
    EXPECT_FALSE(error.empty());
}

// Colours are packed with red in the lowest byte and alpha in the highest: 0xFF0000FF is opaque
// red for the top row, 0xFFFF0000 opaque blue for the rows below.
std::uint32_t TopRedBottomBlue(int, int y) {
    return y == 0 ? 0xFF0000FFu : 0xFFFF0000u;
}

TEST_F(MediaTest, PngsBecomeTexturesWithTheBottomRowFirstAndSprites) {
    iotest::WriteFile((root_ / "Sprites/bar.png").string(),
                      iotest::MakePng(1, 2, TopRedBottomBlue));
    engine::Resources resources(root_, &registry_);
    std::shared_ptr<engine::Texture> texture = resources.Load<engine::Texture>("Sprites/bar");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 2);
    // File row y of an image h high ends up at h - 1 - y: the red row 0 is read at 1 and the blue
    // row 1 at 0.
    EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(texture->GetPixel(0, 1), engine::Color(1, 0, 0, 1));
    std::shared_ptr<engine::Sprite> sprite = resources.Load<engine::Sprite>("Sprites/bar");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetTexture(), texture) << "the sprite shares the cached texture";

    iotest::WriteFile((root_ / "Sprites/bad.png").string(), {1, 2, 3});
    LogCapture log;
    EXPECT_FALSE(resources.Load<engine::Texture>("Sprites/bad"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Sprites/bad.png: cannot decode the image"), 1);
}

// A 1 x 1 PNG whose header claims `w` x `h`: the decoder must not believe it.
std::vector<std::uint8_t> PngClaiming(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> png = iotest::MakePng(1, 1, TopRedBottomBlue);
    for (int i = 0; i < 4; ++i) {
        // A PNG's width starts at byte 16, after the 8-byte signature and the header chunk's
        // 4-byte length and 4-byte type; the height follows at 20. Both are stored with the high
        // byte first: 100000 is 0x000186A0 and is written as 00 01 86 A0. The chunk's checksum is
        // not recomputed.
        png[16 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

TEST_F(MediaTest, ImagesBeyondTheLimitsAreRefusedBeforeTheyAreDecodedOrRead) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string error;  // the whole logged error after the file's name
    };
    // Each case breaks one limit. 100000 x 1 is few pixels but too wide. 8192 x 8192 is just
    // within the side limit but makes 67108864 pixels, four times the total allowed. The third is
    // 33 << 20 bytes, exactly 33.0 MiB, and is stopped by its file size before its content
    // matters.
    const Case cases[] = {
        {"too wide", PngClaiming(100000, 1),
         ": the image is 100000 x 1 pixels, more than the limit of 8192 on a side and 16777216 "
         "in all"},
        {"too many pixels", PngClaiming(8192, 8192),
         ": the image is 8192 x 8192 pixels, more than the limit of 8192 on a side and 16777216 "
         "in all"},
        {"too large a file", std::vector<std::uint8_t>(33u << 20, 0),
         ": cannot be read: " + (root_ / "Sprites/huge.png").string() +
             ": 33.0 MiB is more than the image limit of 32.0 MiB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iotest::WriteFile((root_ / "Sprites/huge.png").string(), c.bytes);
        // The three cases reuse one file name, so a fresh Resources makes sure the file is looked
        // at again.
        engine::Resources resources(root_, &registry_);
        LogCapture log;
        EXPECT_FALSE(resources.Load<engine::Texture>("Sprites/huge"));
        EXPECT_TRUE(log.Has(LogLevel::Error, "Sprites/huge.png" + c.error))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

// The range constructor converts each int to a byte; values are expected to be 0 to 255, since
// larger ones would wrap.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) {
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

TEST_F(MediaTest, ClipsLoadByPathAndFillAudioSourceFields) {
    std::vector<std::uint8_t> data;
    // Each sample is 0x0010 with the low byte first, which is 16. 800 mono samples at 8000 per
    // second last 0.1 seconds; the length and sample checks below rest on these numbers.
    for (int i = 0; i < 800; ++i) data.insert(data.end(), {0x10, 0x00});
    iotest::WriteFile((root_ / "Audio/pop.wav").string(), iotest::MakeWav(1, 16, 1, 8000, data));
    iotest::WriteFile((root_ / "Prefabs/Popper.json").string(), [] {
        std::string t =
            R"({"objects": [{"components": [{"type": "AudioSource", "fields": {"clip": "Audio/pop"}}]}]})";
        return std::vector<std::uint8_t>(t.begin(), t.end());
    }());
    engine::Resources resources(root_, &registry_);
    std::shared_ptr<engine::AudioClip> clip = resources.Load<engine::AudioClip>("Audio/pop");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_EQ(clip->Path(), "Audio/pop.wav");
    EXPECT_EQ(clip->Samples()[0], 16);
    std::shared_ptr<engine::SceneObject> popper = resources.LoadPrefab("Prefabs/Popper");
    ASSERT_TRUE(popper);
    auto* source = popper->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip().Get(), clip);

    // The bytes begin with the Ogg page marker but stop right after it, so the file looks like Ogg
    // by name and start and still holds no stream.
    iotest::WriteFile((root_ / "Audio/bad.ogg").string(), Bytes({'O', 'g', 'g', 'S', 0}));
    LogCapture log;
    EXPECT_FALSE(resources.Load<engine::AudioClip>("Audio/bad"));
    EXPECT_TRUE(log.Has(
        LogLevel::Error,
        "Audio clip \"Audio/bad.ogg\" cannot be decoded: not a readable Ogg Vorbis stream."));
}

}  // namespace
