#pragma once
// LandingAnswer: answers each part the moment it sticks to the face, so every shot
// gets a reply: a burst of particles at the landing point, a squash-and-settle of the
// part's mesh (never its judged transform), and the points that landing earned rising
// over the head, coloured by how good it was. A second part of a type already on the
// face shakes the head and shows a red "x" instead. Sound and vibration are other
// components' work; the score itself is the judge's.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/face/face_parts.h"
#include "game/feel/landing_watch.h"

namespace game {

// How a landing went, as the player is told it.
enum class LandingGrade { Reached, Partly, Lost, Duplicate };

// Reached: the part landed inside its own judge box; Lost: the landing took points
// away, or came after a duplicate, when nothing more can count; Duplicate: its type was
// already on the face (the level is lost).
LandingGrade GradeLanding(bool isDuplicate, bool isAfterDuplicate, bool isAtCorrectPosition,
                          int points);
// "+12", "+0", "-3"; a duplicate reads "x".
std::string LandingText(LandingGrade grade, int points);

class LandingAnswer final : public engine::Component {
    FACESLING_COMPONENT(LandingAnswer)

  public:
    engine::Ref<engine::ParticleEmitter> burst;  // moved to each landing point
    engine::Ref<engine::Text> pointsText;        // inactive template, copied per landing
    engine::Ref<engine::Camera> worldCamera;     // the one that sees the face
    engine::Ref<engine::Camera> uiCamera;        // the one that draws the canvas
    // The points climb no higher than this UI bar's lower edge; optional.
    engine::Ref<engine::UiRect> ceilingBar;
    int burstCount = 16;
    engine::Color reachedColor{0.18f, 0.72f, 0.3f, 1.0f};
    engine::Color partlyColor{0.96f, 0.62f, 0.08f, 1.0f};
    engine::Color lostColor{0.88f, 0.18f, 0.18f, 1.0f};
    float textLift = 90.0f;    // reference pixels above the landing point at the start
    float textRise = 170.0f;   // reference pixels the text climbs
    float textSeconds = 1.1f;  // its whole life
    engine::Vec3 squash{1.3f, 1.3f, 0.55f};  // mesh scale factors at the impact
    float squashSeconds = 0.06f;
    float settleSeconds = 0.32f;
    float shakeDegrees = 9.0f;  // the head's first swing on a duplicate
    float shakeSeconds = 0.36f;

    // What the last landing showed; for tests and the README's pictures.
    LandingGrade LastGrade() const { return _lastGrade; }
    int LastPoints() const { return _lastPoints; }
    int LandingCount() const { return _landings; }

    void FaceParts_OnFixedOnFace(FaceParts& part);

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
    void EveryFrame() override;

  private:
    void Burst(engine::Vec3 at);
    void SquashAndSettle(FaceParts& part);
    void ShowText(engine::Vec3 at, LandingGrade grade, int points);
    void ShakeHead();
    bool IsAtItsPlace(const FaceParts& part) const;
    int CurrentScore() const;

    LandingWatch _watch;
    int _lastScore = 0;
    int _landings = 0;
    int _lastPoints = 0;
    LandingGrade _lastGrade = LandingGrade::Partly;
    bool _isShaking = false;
    bool _hasDuplicate = false;
};

}  // namespace game
