// The shipped faces' looks, in the real game scene: a lost level recolours the head
// and every part on it (copies included), and the answer lines scroll.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/memory_preference_store.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "game/app/game_session.h"
#include "game/effects/tile_material_move.h"
#include "game/face/face.h"
#include "game/face/face_parts_controller.h"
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
        return session_->GetScene().FindObjectOfType<game::FacePartsController>();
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

INSTANTIATE_TEST_SUITE_P(SavedLevels, ShippedFaceLooks, ::testing::Values(0, 1, 2, 3));

}  // namespace
