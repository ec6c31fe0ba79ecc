// Fuzzes the game with arbitrary touch streams: a headless level built from the test
// faces, the bytes read as one or two fingers' touches and pauses, frame by frame, at
// positions on screen, far off it, huge or not finite at all. An input that starts
// with the replay header is read as replay text instead (what --replay reads).
// Checked each frame: no NaN in a transform, the score within the full score, each
// level ending at most once, and a saved level that never drops. Checked at the end:
// the touches written as replay text read back, unless one was not finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/input/touch_replay.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/aim/slingshot_controller.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"
#include "game/registry/game_registry.h"
#include "game/ui/parts_select_ui.h"
#include "game/ui/select_ui_hit_check.h"
#include "tests/game/game_test_support.h"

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
    button.AddComponent<engine::UiRect>();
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

// Reads the bytes as touches: per frame one byte of phase (bits 0-2), finger (bit 3)
// and where (bits 4-5), or a pause of up to 32 frames (phases 5..7); then three bytes
// of position: a little past each edge, up to ten screens off, huge (up to the
// largest float) or, for the last kind, NaN and infinities.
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
        t.position = Position(op >> 4 & 3, xy & 0xfff, xy >> 12);
        auto& last = last_[static_cast<size_t>(t.fingerId)];
        if (t.phase != engine::TouchPhase::Began) t.deltaPosition = t.position - last;
        last = t.position;
        touches.push_back(t);
        return 1;
    }

  private:
    // Twelve bits per axis, spread over the range of `kind`.
    static engine::Vec2 Position(int kind, std::uint32_t x, std::uint32_t y) {
        auto spread = [](std::uint32_t v, float from, float to) {
            return from + static_cast<float>(v) * (to - from) / 4095.0f;
        };
        switch (kind) {
            case 0:
                return {spread(x, -60, kScreenW + 60), spread(y, -60, kScreenH + 60)};
            case 1:
                return {spread(x, -10.0f * kScreenW, 11.0f * kScreenW),
                        spread(y, -10.0f * kScreenH, 11.0f * kScreenH)};
            case 2: {
                const float big = std::numeric_limits<float>::max();
                return {x & 1 ? spread(x, -big, big) : spread(x, -1e30f, 1e30f),
                        y & 1 ? spread(y, -big, big) : spread(y, -1e30f, 1e30f)};
            }
            default: {
                const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), 540.0f};
                return {odd[x & 3], odd[y & 3]};
            }
        }
    }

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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::TouchReplay> replay;
    if (text.rfind("facesling-touches", 0) == 0) {
        replay = engine::TouchReplay::Parse(text, "fuzz");
        if (!replay) return 0;
    }
    TouchBytes bytes(data, size);
    // A fresh store per input, so no input sees what an earlier one saved.
    game_test::ScopedPrefs prefs;
    const int savedLevel = replay ? 0 : bytes.Byte() % 12;
    prefs.Store().SetInt("LEVEL", savedLevel);

    engine::Resources resources(std::filesystem::path(FACESLING_TEST_DATA_DIR) / "game" / "assets",
                                &Registry());
    engine::Scene scene;
    scene.SetService<engine::Resources>(&resources);
    scene.Touches().SetScreen({kScreenW, kScreenH});
    BuildLevel(scene);

    int ends = 0;
    if (game::GameManager* gm = scene.FindFirst<game::GameManager>())
        gm->SubscribeOnGameEnded([&ends](bool) { ++ends; });

    auto playFrame = [&](const std::vector<engine::Touch>& touches) {
        scene.Touches().SetFrameTouches(touches);
        for (const engine::Touch& t : scene.Touches().Touches())
            Check(std::isfinite(t.position.x) && std::isfinite(t.position.y) &&
                      std::fabs(t.position.x) <= 2.0f * kScreenW &&
                      std::fabs(t.position.y) <= 2.0f * kScreenH,
                  "a touch reached the game off its bounds");
        scene.Step(1.0f / 60.0f);
        scene.Touches().ClearTouches();
        for (size_t r = 0; r < scene.RootCount(); ++r) CheckTransforms(scene.Root(r));
        if (const auto* score = scene.FindFirst<game::ScoreManager>())
            Check(score->score <= score->fullScore, "the score passed the full score");
        Check(ends <= 1, "the level ended twice");
        Check(prefs.Store().GetInt("LEVEL") >= savedLevel, "the saved level dropped");
    };

    if (replay) {
        for (size_t f = 0; f < replay->frames.size() && f < kMaxFrames; ++f)
            playFrame(replay->frames[f]);
        return 0;
    }
    engine::TouchReplay played;
    bool isAllFinite = true;
    std::vector<engine::Touch> touches;
    int frames = 0;
    while (bytes.HasMore() && frames < kMaxFrames) {
        const int repeat = bytes.Next(touches);
        for (const engine::Touch& t : touches)
            isAllFinite = isAllFinite && std::isfinite(t.position.x) && std::isfinite(t.position.y);
        for (int i = 0; i < repeat && frames < kMaxFrames; ++i, ++frames) {
            played.frames.push_back(touches);
            playFrame(touches);
        }
    }
    // What --record would write reads back, or is refused when a touch was not finite.
    engine::LogCapture quiet;
    std::optional<engine::TouchReplay> back = engine::TouchReplay::Parse(played.ToText(), "fuzz");
    Check(back.has_value() == isAllFinite, "replay text of the touches reads back when finite");
    if (back) Check(back->frames.size() == played.frames.size(), "every frame reads back");
    return 0;
}
