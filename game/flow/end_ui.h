#pragma once
// EndUi: the end-of-level screen. The game manager hands it the result and then
// activates its object; showing the texts, buttons and stars is the screen's own job.

#include "engine/scene/component.h"

namespace game {

class EndUi : public engine::Component {
    FACESLING_COMPONENT(EndUi)

  public:
    void SetResult(bool success) {
        _hasResult = true;
        _isSuccess = success;
    }
    bool HasResult() const { return _hasResult; }
    bool IsSuccess() const { return _isSuccess; }

  private:
    bool _hasResult = false;
    bool _isSuccess = false;
};

}  // namespace game
