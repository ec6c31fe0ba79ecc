/*
 * Checks, in a headless scene, that calls on the controller show, hide and recolour the right
 * answer line and leave the others alone. Lines register with the controller as they are attached
 * and are hidden once the first frame has run, so the fixture's tests run a frame before they call
 * the controller. Results are read from two places: the active flag of the line's object and the
 * main colour of the line's own material. The lines start from one shared material, which has to
 * stay unchanged.
 */
#include "game/judge/answer_lines_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/log/log.h"
#include "engine/platform/headless/frame_driver.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/data/consts.h"
#include "game/effects/tile_material_move.h"
#include "game/judge/answer_line.h"
#include "game/judge/answer_line_mat.h"

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using game::AnswerLine;
using game::AnswerLineMat;
using game::AnswerLinesController;
using game::Consts;
using game::FacePartsType;

namespace {

// Differs from white, so a line that still has its scene colour can be told from one that was
// reset.
const Color kSceneColor{1.0f, 1.0f, 0.0f, 1.0f};  // the line material's own colour

// The controller plus one line per part type, all drawn with one shared material.
class AnswerLinesTest : public ::testing::Test {
  protected:
    // The order matters: the shared material gets its colour before a line can copy it, and the
    // controller exists before the lines because they register with it while being attached.
    AnswerLinesTest() {
        shared->SetMainColor(kSceneColor);
        controller =
            &scene.CreateObject("AnswerLinesController").AddComponent<AnswerLinesController>();
        for (int i = 0; i < Consts::FACE_PARTS_TYPES; ++i)
            lines[static_cast<size_t>(i)] = &AddLine(static_cast<FacePartsType>(i));
    }

    // The renderer gets the shared material before AnswerLineMat is added, so there is a material
    // to copy from. The returned reference is usable only while the scene keeps the object.
    AnswerLine& AddLine(FacePartsType type) {
        auto& object = scene.CreateObject("AnswerLine");
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
        // The type is scene data, so it is set before the line wakes.
        auto line = std::make_unique<AnswerLine>();
        line->partsType = type;
        auto& added = static_cast<AnswerLine&>(object.AttachComponent(std::move(line), true));
        object.AddComponent<AnswerLineMat>();
        return added;
    }

    AnswerLine& Line(FacePartsType t) { return *lines[static_cast<size_t>(t)]; }
    bool IsShown(FacePartsType t) { return Line(t).Owner().ActiveSelf(); }
    // Reads the line's own copy; the shared material would give the same colour for every line.
    Color ColorOf(AnswerLine& line) {
        return line.GetComponent<AnswerLineMat>()->OwnMaterial()->MainColor();
    }
    Color ColorOf(FacePartsType t) { return ColorOf(Line(t)); }

    engine::Scene scene;
    engine::FrameDriver driver{scene};
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Unlit");
    AnswerLinesController* controller = nullptr;
    std::array<AnswerLine*, Consts::FACE_PARTS_TYPES> lines{};
};

}  // namespace

TEST_F(AnswerLinesTest, AfterStartEveryLineIsHiddenAndRegisteredUnderItsType) {
    driver.RunFrames(1);
    for (int i = 0; i < Consts::FACE_PARTS_TYPES; ++i) {
        auto type = static_cast<FacePartsType>(i);
        EXPECT_EQ(controller->answersList[static_cast<size_t>(i)].Get(), &Line(type));
        EXPECT_FALSE(IsShown(type));
    }
}

// The steps share one line and run in order, each starting from the colour the step before left.
// ShowAnswer with false changes no colour: the first step still sees the scene's yellow, while the
// last sees the white that HideAnswer left.
TEST_F(AnswerLinesTest, ColourFollowsTheAim) {
    driver.RunFrames(1);
    struct Step {
        const char* what;
        void (*apply)(AnswerLinesController&);
        bool shown;
        Color color;
    };
    const Step steps[] = {
        {"shown neutral keeps the scene colour",
         [](AnswerLinesController& c) { c.ShowAnswer(FacePartsType::Nose, false); }, true,
         kSceneColor},
        {"on target",
         [](AnswerLinesController& c) { c.SetCorrectColorToAnswer(FacePartsType::Nose); }, true,
         Consts::ANSWER_LINE_COLOR_CORRECT},
        {"off target", [](AnswerLinesController& c) { c.ResetColorOfAnswer(FacePartsType::Nose); },
         true, Color::White()},
        {"on target again",
         [](AnswerLinesController& c) { c.SetCorrectColorToAnswer(FacePartsType::Nose); }, true,
         Consts::ANSWER_LINE_COLOR_CORRECT},
        {"hidden goes white", [](AnswerLinesController& c) { c.HideAnswer(FacePartsType::Nose); },
         false, Color::White()},
        {"shown again stays white",
         [](AnswerLinesController& c) { c.ShowAnswer(FacePartsType::Nose, false); }, true,
         Color::White()},
    };
    for (const Step& s : steps) {
        s.apply(*controller);
        EXPECT_EQ(IsShown(FacePartsType::Nose), s.shown) << s.what;
        EXPECT_EQ(ColorOf(FacePartsType::Nose), s.color) << s.what;
    }
}

TEST_F(AnswerLinesTest, PartOfATypeAlreadyOnTheFaceShowsRedUntilHidden) {
    driver.RunFrames(1);
    controller->ShowAnswer(FacePartsType::Eye_Left, true);
    EXPECT_TRUE(IsShown(FacePartsType::Eye_Left));
    EXPECT_EQ(ColorOf(FacePartsType::Eye_Left), Consts::ANSWER_LINE_COLOR_INCORRECT);

    // Hiding also resets the colour, so the red can't carry over into the next show, which passes
    // false and does no recolouring of its own.
    controller->HideAnswer(FacePartsType::Eye_Left);
    EXPECT_FALSE(IsShown(FacePartsType::Eye_Left));
    EXPECT_EQ(ColorOf(FacePartsType::Eye_Left), Color::White());
    controller->ShowAnswer(FacePartsType::Eye_Left, false);
    EXPECT_EQ(ColorOf(FacePartsType::Eye_Left), Color::White());
}

TEST_F(AnswerLinesTest, EachLineHasItsOwnScrollingMaterial) {
    driver.RunFrames(1);
    controller->ShowAnswer(FacePartsType::Mouth, true);
    for (int i = 0; i < Consts::FACE_PARTS_TYPES; ++i) {
        auto type = static_cast<FacePartsType>(i);
        auto& renderer = *Line(type).GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(renderer.SharedMaterial(),
                  Line(type).GetComponent<AnswerLineMat>()->OwnMaterial());
        EXPECT_NE(renderer.SharedMaterial(), shared);
        // Mouth is left out because ShowAnswer with true has just painted it in the incorrect
        // colour.
        if (type != FacePartsType::Mouth) {
            EXPECT_EQ(ColorOf(type), kSceneColor);
        }
    }
    EXPECT_EQ(shared->MainColor(), kSceneColor);

    // The shown line's own copy scrolls; the shared asset does not.
    driver.RunFrames(1);
    // AddLine never adds this component, so finding it means the game code attached it.
    EXPECT_NE(Line(FacePartsType::Mouth).GetComponent<game::TileMaterialMove>(), nullptr);
    auto own = Line(FacePartsType::Mouth).GetComponent<AnswerLineMat>()->OwnMaterial();
    float before = own->MainTextureOffset().x;
    driver.RunFrames(3);
    EXPECT_GT(own->MainTextureOffset().x, before);
    EXPECT_EQ(shared->MainTextureOffset().x, 0.0f);
}

TEST_F(AnswerLinesTest, SecondLineOfATypeIsRefusedAndNeverShows) {
    // The capture starts before the line is added, because the refusal is logged during
    // attachment, before a frame runs.
    LogCapture log;
    AnswerLine& second = AddLine(FacePartsType::Mouth);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Wrong type: Mouth"));
    driver.RunFrames(1);

    controller->ShowAnswer(FacePartsType::Mouth, false);
    EXPECT_TRUE(IsShown(FacePartsType::Mouth));
    EXPECT_FALSE(second.Owner().ActiveSelf());
}

TEST_F(AnswerLinesTest, DestroyedLineFreesItsSlot) {
    driver.RunFrames(1);
    // The fixture's own entry for Nose still refers to the destroyed line after this, so the test
    // goes on with `replacement`.
    scene.Destroy(Line(FacePartsType::Nose).Owner());
    LogCapture log;
    AnswerLine& replacement = AddLine(FacePartsType::Nose);
    EXPECT_EQ(log.Count(LogLevel::Info, "Wrong type: "), 0);
    EXPECT_EQ(controller->answersList[0].Get(), &replacement);
}

TEST_F(AnswerLinesTest, OutOfRangeTypeIsLoggedAndChangesNothing) {
    driver.RunFrames(1);
    // No part type has this value, so the log shows the bare number where a valid type shows its
    // name, as in "Wrong type: Mouth".
    const auto bad = static_cast<FacePartsType>(9);
    LogCapture log;
    AddLine(bad);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Wrong type: 9"));

    // Drops the message from AddLine, so the count of 4 below means one for each call.
    log.Clear();
    controller->ShowAnswer(bad, true);
    controller->SetCorrectColorToAnswer(bad);
    controller->ResetColorOfAnswer(bad);
    controller->HideAnswer(bad);
    EXPECT_EQ(log.Count(LogLevel::Info, "Wrong type: 9"), 4);
    for (int i = 0; i < Consts::FACE_PARTS_TYPES; ++i) {
        EXPECT_FALSE(IsShown(static_cast<FacePartsType>(i)));
        EXPECT_EQ(ColorOf(static_cast<FacePartsType>(i)), kSceneColor);
    }
}

// Built without the fixture, which would fill every slot. A valid type with an empty slot is
// passed over silently, unlike an out-of-range type, which is logged.
TEST(AnswerLinesWithoutLines, OperationsOnAMissingLineDoNothingQuietly) {
    engine::Scene scene;
    auto& controller =
        scene.CreateObject("AnswerLinesController").AddComponent<AnswerLinesController>();
    LogCapture log;
    controller.ShowAnswer(FacePartsType::Eyebrow_Right, true);
    controller.SetCorrectColorToAnswer(FacePartsType::Eyebrow_Right);
    controller.ResetColorOfAnswer(FacePartsType::Eyebrow_Right);
    controller.HideAnswer(FacePartsType::Eyebrow_Right);
    EXPECT_TRUE(log.Lines().empty());
}
