#pragma once
// FacePartsController: the one-per-scene manager of the level's face and of every
// shootable part. Loads the face the level names, hands the judge each default
// part's correct angles, adds the level's extra parts, numbers parts as they
// register, keeps one part active at the start position, and decides the end.

#include <array>
#include <functional>
#include <vector>

#include "engine/event/event.h"
#include "engine/math/vec3.h"
#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"
#include "game/data/consts.h"
#include "game/face/face.h"
#include "game/face/face_parts.h"
#include "game/ui/parts_select_ui.h"

namespace game {

class FacePartsController : public SingletonComponent<FacePartsController> {
    FACESLING_COMPONENT(FacePartsController)

  public:
    static constexpr float kGameEndReportDelay = 0.5f;  // seconds

    engine::Ref<Face> face;
    std::vector<engine::Ref<FaceParts>> partsList;
    engine::Ref<PartsSelectUi> selectUi;  // may be missing

    void LoadFace();
    int AddToList(FacePartsType partsType, FaceParts& parts);
    FaceParts* GetParts(int partsIndex);
    void ActivatePartsAtStartPosition(int partsIndex);
    void RemoveCurrentPartsFromMovableList(FacePartsType partsType, int partsIndex);

    engine::ListenerId SubscribeOnPartsChanged(const engine::Object& owner,
                                               std::function<void()> handler) {
        return OnPartsChanged.Add(owner, std::move(handler));
    }
    void UnsubscribeOnPartsChanged(engine::ListenerId id) { OnPartsChanged.Remove(id); }
    engine::ListenerId SubscribeOnGameEnded(const engine::Object& owner,
                                            std::function<void(bool)> handler) {
        return OnGameEnded.Add(owner, std::move(handler));
    }
    void UnsubscribeOnGameEnded(engine::ListenerId id) { OnGameEnded.Remove(id); }

    int ActiveIndex() const { return _activeIndex; }
    // True while the active part is flying to the face.
    bool IsActivePartInFlight();
    int AttachedCount(FacePartsType type) const {
        return _attachedPartsCounts[static_cast<size_t>(type)];
    }
    engine::Vec3 StartPosition() const { return _startPosition; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void Init() override;
    void BeforeFirstFrame() override;

  private:
    void StoreCorrectPositionsForJudge();
    void AddExtraPartsToFace(const std::vector<int>& extraParts);
    void InactivateCurrentParts();
    bool CheckGameProgress(FacePartsType partsType);
    void ReportGameEnd(bool success);
    void Game_OnStarted();

    engine::Vec3 _startPosition{0.0f, -4.0f, -20.0f};
    int _activeIndex = -1;
    std::array<int, Consts::FACE_PARTS_TYPES> _attachedPartsCounts{};
    engine::Event<> OnPartsChanged;
    engine::Event<bool> OnGameEnded;
};

}  // namespace game
