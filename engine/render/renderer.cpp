/*
 * Manages a renderer's material slots, each pairing a material with an isOwn flag that tells
 * whether this renderer may edit it without affecting others. The shared accessors hand out the
 * material as it is, while GetMaterial and GetMaterials go through OwnCopy, which replaces a
 * shared material with a private copy on first use. The single-material methods work on slot 0,
 * and those that write or copy create it if needed.
 */
#include "engine/render/renderer.h"

namespace engine {

namespace {

// The slots as a list of asset fields, for files and instantiate's copy.
template <class Slot>
class SlotListAccess final : public ListAccess {
  public:
    // Keeps a reference to the renderer's vector, so the wrapper must not outlive the renderer;
    // Reflect builds it just for one visit.
    explicit SlotListAccess(std::vector<Slot>& slots) : slots_(slots) {}
    size_t Size() const override { return slots_.size(); }
    void Resize(size_t n) override { slots_.resize(n); }
    // Only the material is visited; isOwn is not part of the reflected data.
    void VisitElement(size_t i, FieldVisitor& v) override { v.Field("", slots_[i].material); }

  private:
    std::vector<Slot>& slots_;
};

}  // namespace

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0].material.Get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty()) slots_.resize(1);
    slots_[0].material.Set(std::move(m));
    // Clears the flag so a later GetMaterial copies this material instead of handing out the
    // shared one.
    slots_[0].isOwn = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (slots_.empty()) slots_.resize(1);
    return OwnCopy(slots_[0]);
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty()) slots_.resize(1);
    slots_[0].material.Set(std::move(m));
    // The given material counts as owned, so GetMaterial returns this very object without copying.
    // Null is not owned, and GetMaterial will then create a default.
    slots_[0].isOwn = slots_[0].material.Get() != nullptr;
}

bool Renderer::HasOwnMaterial(size_t index) const {
    return index < slots_.size() && slots_[index].isOwn;
}

std::vector<std::shared_ptr<Material>> Renderer::SharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    for (auto& s : slots_) out.push_back(s.material.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    // Replaces every slot, which also discards old ownership flags; the slot count follows the
    // list, so an empty list leaves no slots.
    slots_.assign(materials.size(), Slot{});
    for (size_t i = 0; i < materials.size(); ++i) slots_[i].material.Set(materials[i]);
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(slots_.size());
    // Even a caller that only reads makes the slots stop sharing; use SharedMaterials for
    // inspection.
    for (auto& s : slots_) out.push_back(OwnCopy(s));
    return out;
}

void Renderer::SetMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    SetSharedMaterials(materials);
    // Runs after the shared setter has rebuilt the slots, since flags set earlier would be lost.
    for (auto& s : slots_) s.isOwn = s.material.Get() != nullptr;
}

void Renderer::Reflect(FieldVisitor& v) {
    SlotListAccess<Slot> list(slots_);
    v.List("materials", list);
    v.Field("castShadows", castShadows_);
    v.Field("receiveShadows", receiveShadows_);
}

std::shared_ptr<Material> Renderer::OwnCopy(Slot& slot) {
    // Repeated calls return the same copy, so edits accumulate on one material.
    if (slot.isOwn && slot.material) return slot.material.Get();
    // An empty slot gets a new material with the shader DefaultShader names, which derived
    // renderers can override.
    auto copy = slot.material ? std::make_shared<Material>(*slot.material.Get())
                              : std::make_shared<Material>(DefaultShader());
    // Tests the slot while it still holds the source, so this must come before Set; a material
    // made from the default keeps its empty name.
    if (slot.material) copy->SetName(copy->Name() + " (Instance)");
    slot.material.Set(copy);
    slot.isOwn = true;
    return copy;
}

}  // namespace engine
