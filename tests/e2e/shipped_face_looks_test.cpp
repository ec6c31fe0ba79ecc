// The shipped faces' looks, in the real game scene: a lost level recolours the head
// and every part on it (copies included), the answer lines scroll, and the eyes look
// at the player the same way all through a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/math/math_util.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/app/game_session.h"
#include "game/effects/tile_material_move.h"
#include "game/face/eye.h"
#include "game/face/face.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"
#include "game/judge/answer_line.h"

namespace {

class ShippedFaceLooks : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        game::AppOptions options;
        options.headless = true;
        auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
        prefs->SetInt("LEVEL", GetParam());
        std::string error;
        session_ = game::GameSession::Create(options, error, std::move(prefs));
        ASSERT_TRUE(session_) << error;
        ASSERT_TRUE(session_->Start());
        for (int i = 0; i < 60 * 3 && !Controller(); ++i) Frames(1);
        Frames(30);
        ASSERT_TRUE(Controller() && Controller()->face);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session_->Frame(1.0f / 60.0f);
    }
    game::FacePartsController* Controller() {
        return session_->GetScene().FindFirst<game::FacePartsController>();
    }
    std::unique_ptr<game::GameSession> session_;
};

// Saved levels 0 to 3: both characters, with and without extra copies of parts.
TEST_P(ShippedFaceLooks, ALossRecoloursEveryPartOnTheFace) {
    game::Face& face = *Controller()->face;
    face.ChangeColor();
    Frames(40);  // the change takes half a second
    for (const engine::Ref<game::FaceParts>& ref : Controller()->partsList) {
        game::FaceParts* part = ref.Get();
        ASSERT_TRUE(part);
        std::vector<engine::Renderer*> renderers;
        part->Owner().GetComponentsInChildren<engine::Renderer>(renderers, true);
        ASSERT_FALSE(renderers.empty());
        for (engine::Renderer* r : renderers) {
            SCOPED_TRACE(game::FacePartsTypeName(part->partsType) + " / " + r->Owner().Name());
            const std::string& name = r->Owner().Name();
            // The white, the pupil and its highlight keep their look; the iris takes
            // the eyes' own failure colour.
            if (name == "Eyeball" || name == "Pupil" || name == "Highlight") continue;
            const bool isIris = name == "Iris";
            for (const auto& m : r->SharedMaterials()) {
                ASSERT_TRUE(m);
                EXPECT_FLOAT_EQ(m->GetFloat("_Hue", 0.0f), isIris ? 0.4f : 0.05f);
                EXPECT_FLOAT_EQ(m->GetFloat("_Val", 1.0f), isIris ? 0.5f : 0.7f);
            }
        }
    }
}

TEST_P(ShippedFaceLooks, AnswerLinesScrollTheirTexture) {
    std::vector<game::AnswerLine*> lines;
    Controller()->face->Owner().GetComponentsInChildren<game::AnswerLine>(lines, true);
    ASSERT_EQ(lines.size(), 6u);
    for (game::AnswerLine* line : lines) {
        SCOPED_TRACE(line->Owner().Name());
        auto* move = line->GetComponent<game::TileMaterialMove>();
        ASSERT_TRUE(move);
        EXPECT_EQ(move->OffsetVelocity(), engine::Vec2(0.5f, 0.0f));
    }
}

// The eyes as the perfect bot plays a whole level: from the moment an eye comes up to
// be aimed, through its flight, on the face and through the end pose, each iris looks
// toward the camera, and every eye shown looks the same way as the others.
class ShippedEyesInPlay : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        game::AppOptions options;
        options.headless = true;
        options.bot = game::BotKind::Perfect;
        auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
        prefs->SetInt("LEVEL", GetParam());
        std::string error;
        session_ = game::GameSession::Create(options, error, std::move(prefs));
        ASSERT_TRUE(session_) << error;
        ASSERT_TRUE(session_->Start());
    }
    std::unique_ptr<game::GameSession> session_;
};

TEST_P(ShippedEyesInPlay, EyesLookAtThePlayerTheSameWayAllThroughALevel) {
    auto angle = [](engine::Vec3 a, engine::Vec3 b) {
        const float c = engine::Vec3::Dot(a.Normalized(), b.Normalized());
        return std::acos(std::clamp(c, -1.0f, 1.0f)) * engine::kRad2Deg;
    };
    float worstToCamera = 0.0f, worstApart = 0.0f;
    int framesWithEyes = 0, framesAfterEnd = 0;
    for (int frame = 0; frame < 60 * 40 && framesAfterEnd < 150; ++frame) {
        session_->Frame(1.0f / 60.0f);
        engine::Scene& scene = session_->GetScene();
        const game::GameManager* gm = scene.FindFirst<game::GameManager>();
        if (gm && gm->state == game::GameManager::GameState::End) ++framesAfterEnd;
        engine::SceneObject* cameraObject = scene.FindObject("Main Camera");
        if (!cameraObject) continue;
        const engine::Vec3 camera = cameraObject->GetTransform().Position();
        std::vector<engine::Vec3> looks;
        for (game::Eye* eye : scene.FindAll<game::Eye>()) {
            engine::SceneObject* ball = eye->eyeball.Get();
            ASSERT_NE(ball, nullptr);
            // The iris sits on the eyeball's front, its local -z.
            const engine::Vec3 look =
                ball->GetTransform().Rotation() * engine::Vec3{0.0f, 0.0f, -1.0f};
            worstToCamera =
                std::max(worstToCamera, angle(look, camera - ball->GetTransform().Position()));
            for (const engine::Vec3& other : looks)
                worstApart = std::max(worstApart, angle(look, other));
            looks.push_back(look);
        }
        if (!looks.empty()) ++framesWithEyes;
    }
    EXPECT_EQ(framesAfterEnd, 150) << "the level did not end";
    EXPECT_GT(framesWithEyes, 120);
    EXPECT_LT(worstToCamera, 10.0f) << "degrees between an iris and the way to the camera";
    EXPECT_LT(worstApart, 0.5f) << "degrees between two eyes' looks";
}

INSTANTIATE_TEST_SUITE_P(SavedLevels, ShippedFaceLooks, ::testing::Values(0, 1, 2, 3));
INSTANTIATE_TEST_SUITE_P(SavedLevels, ShippedEyesInPlay, ::testing::Values(0, 1, 2, 3));

}  // namespace
