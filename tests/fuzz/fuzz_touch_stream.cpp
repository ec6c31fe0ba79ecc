// Fuzzes the game with arbitrary touch streams: a headless level built from the test
// faces, the bytes read as one or two fingers' touches and pauses, frame by frame.
// Checked each frame: no NaN in a transform, the score within the full score, each
// level ending at most once, and a saved level that never drops.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/aim/slingshot_controller.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"
#include "game/registry/game_registry.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"
#include "tests/fuzz/fuzz_prefs.h"

namespace {

constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;
constexpr int kMaxFrames = 3000;  // keeps one input well under a second

engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = game::MakeGameComponentRegistry();
    return registry;
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_touch_stream: %s\n", what);
    std::abort();
}

// The managers a game scene holds, a tray with one button template and the face.
void BuildLevel(engine::Scene& scene) {
    scene.CreateObject("Input").AddComponent<game::InputManager>();
    scene.CreateObject("Game").AddComponent<game::GameManager>();
    scene.CreateObject("Judge").AddComponent<game::JudgeManager>();
    scene.CreateObject("Score").AddComponent<game::ScoreManager>();
    scene.CreateObject("Slingshot").AddComponent<game::SlingshotController>();
    scene.CreateObject("HitCheck").AddComponent<game::SelectUiHitCheck>();
    engine::SceneObject& trayObject = scene.CreateObject("Tray");
    auto& tray = trayObject.AddComponent<game::PartsSelectUi>();
    engine::SceneObject& button = scene.CreateObject("Button", &trayObject);
    button.AddComponent<engine::RectTransform>();
    button.AddComponent<engine::Button>();
    auto& partsButton = button.AddComponent<game::PartsButton>();
    partsButton.mesh = &scene.CreateObject("Placeholder", &button);
    tray.partsButton = &partsButton;
    // Inactive while its references are set: its set-up loads the face.
    engine::SceneObject& controllerObject = scene.CreateObject("FaceParts");
    controllerObject.SetActive(false);
    controllerObject.AddComponent<game::FacePartsController>().selectUi = &tray;
    controllerObject.SetActive(true);
}

bool IsFinite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckTransforms(const engine::SceneObject& o) {
    const engine::Transform& t = o.GetTransform();
    Check(IsFinite(t.LocalPosition()) && IsFinite(t.LocalScale()), "a transform went NaN");
    const engine::Quat q = t.LocalRotation();
    Check(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w),
          "a rotation went NaN");
    for (size_t i = 0; i < o.ChildCount(); ++i) CheckTransforms(o.Child(i));
}

// Reads the bytes as touches: per frame one byte of phase and finger (phases 5..7:
// a pause of up to 32 frames) and three bytes of position, a little past each edge.
class TouchBytes {
  public:
    TouchBytes(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool HasMore() const { return at_ < size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    // The next frame's touches into `touches`; returns how many frames they last.
    int Next(std::vector<engine::Touch>& touches) {
        touches.clear();
        const std::uint8_t op = Byte();
        const int phase = op & 7;
        if (phase >= 5) return 1 + (op >> 3);
        const std::uint32_t xy = Byte() | (Byte() << 8) | (Byte() << 16);
        engine::Touch t;
        t.fingerId = (op >> 3) & 1;
        t.phase = static_cast<engine::TouchPhase>(phase);
        t.position = {static_cast<float>(xy & 0xfff) * (kScreenW + 120) / 4096.0f - 60.0f,
                      static_cast<float>(xy >> 12) * (kScreenH + 120) / 4096.0f - 60.0f};
        auto& last = last_[static_cast<size_t>(t.fingerId)];
        if (t.phase != engine::TouchPhase::Began) t.deltaPosition = t.position - last;
        last = t.position;
        touches.push_back(t);
        return 1;
    }

  private:
    const std::uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    engine::Vec2 last_[2];
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    TouchBytes bytes(data, size);
    fuzz::FreshPrefs prefs;
    const int savedLevel = bytes.Byte() % 12;
    prefs.Store().SetInt("LEVEL", savedLevel);

    engine::Resources resources(std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "assets",
                                &Registry());
    engine::Scene scene;
    scene.SetService<engine::Resources>(&resources);
    scene.Touches().SetScreen({kScreenW, kScreenH});
    BuildLevel(scene);

    int ends = 0;
    if (game::GameManager* gm = scene.FindObjectOfType<game::GameManager>())
        gm->SubscribeOnGameEnded([&ends](bool) { ++ends; });

    std::vector<engine::Touch> touches;
    int frames = 0;
    while (bytes.HasMore() && frames < kMaxFrames) {
        const int repeat = bytes.Next(touches);
        for (int i = 0; i < repeat && frames < kMaxFrames; ++i, ++frames) {
            scene.Touches().SetFrameTouches(touches);
            scene.Step(1.0f / 60.0f);
            scene.Touches().ClearTouches();
            for (size_t r = 0; r < scene.RootCount(); ++r) CheckTransforms(scene.Root(r));
            if (const auto* score = scene.FindObjectOfType<game::ScoreManager>())
                Check(score->score <= score->fullScore, "the score passed the full score");
            Check(ends <= 1, "the level ended twice");
            Check(prefs.Store().GetInt("LEVEL") >= savedLevel, "the saved level dropped");
        }
    }
    return 0;
}
