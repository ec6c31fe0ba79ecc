#pragma once
// LevelLabel: shows the level being played ("Level 3") on the Text of its object,
// counted from 1 for the player; the saved level itself is UserData's.

#include <string>

#include "engine/scene/component.h"

namespace game {

class LevelLabel final : public engine::Component {
    FACESLING_COMPONENT(LevelLabel)
  public:
    std::string prefix = "Level ";

    // The text for a saved level (0 is the first): prefix + (level + 1).
    std::string TextFor(int savedLevel) const;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;
};

}  // namespace game
