#pragma once
// ScoreManager: the level's score, its full score and the stars earned; it moves the
// progress bar to the score's share. The judge supplies the points; the level's end
// asks for the stars.

#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"
#include "game/judge/progressbar.h"

namespace game {

class ScoreManager final : public SingletonComponent<ScoreManager> {
    FACESLING_COMPONENT(ScoreManager)

  public:
    engine::Ref<Progressbar> progressbar;  // may be missing: the score is still kept

    int score = 0;  // may be negative
    int fullScore = 100;
    int stars = 0;  // result of the last JudgeStars()

    // Adds one fixed part's points, unless scoring was switched off.
    void AddScore(int add);
    // A type was attached twice: zero the score and take no more points.
    void SetDisable();
    // Stars earned by the score's (unclamped) share of the full score; stored in `stars`.
    int JudgeStars();

    bool IsEnabled() const { return _enable; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;

  private:
    void UpdateProgress();

    bool _enable = true;
};

}  // namespace game
