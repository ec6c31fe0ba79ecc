#include "game/flow/level_label.h"

#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"

namespace game {

void LevelLabel::BeforeFirstFrame() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("LevelLabel: no Text on '" + Owner().Name() + "'");
        return;
    }
    text->SetText(TextFor(UserData::Level()));
}

std::string LevelLabel::TextFor(int savedLevel) const {
    // A damaged save may hold a negative level; the player still sees a real one.
    const long long shown = savedLevel < 0 ? 1 : static_cast<long long>(savedLevel) + 1;
    return prefix + std::to_string(shown);
}

void LevelLabel::Reflect(engine::FieldVisitor& v) {
    v.Field("prefix", prefix);
}

}  // namespace game
