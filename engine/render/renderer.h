#pragma once
// Renderer: the part every drawn component shares: its material slots and shadow
// flags. A slot holds either a shared material (an asset many renderers draw with)
// or the renderer's own copy, made the first time GetMaterial() is called; the copy
// is released with the renderer. Drawing is the GPU side's job.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_asset.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer : public Component {
  public:
    bool CastsShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    bool ReceivesShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

    // --- the first slot --------------------------------------------------------
    // What slot 0 draws with now: the shared material, or the own copy once made.
    // Null when there is no slot.
    std::shared_ptr<Material> SharedMaterial() const;
    // Puts `m` in slot 0 as a shared material (an own copy there is dropped).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // Slot 0's own copy, made from the shared material on first call (from a default
    // material of DefaultShader() when the slot is empty). Never null.
    std::shared_ptr<Material> GetMaterial();
    // Makes `m` slot 0's own material (no copy is made of it later).
    void SetMaterial(std::shared_ptr<Material> m);
    // True when slot `index` holds the renderer's own copy.
    bool HasOwnMaterial(size_t index = 0) const;

    // --- all slots -------------------------------------------------------------
    size_t MaterialCount() const { return slots_.size(); }
    std::vector<std::shared_ptr<Material>> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& materials);
    // Own copies of every slot (made where missing).
    std::vector<std::shared_ptr<Material>> GetMaterials();
    void SetMaterials(const std::vector<std::shared_ptr<Material>>& materials);

    // The shader a default material of this renderer uses.
    virtual const char* DefaultShader() const { return "Standard"; }

    void Reflect(FieldVisitor& v) override;

  private:
    struct Slot {
        RenderAsset<Material> material;
        bool isOwn = false;  // runtime only: copies are never shared with a clone
    };
    std::shared_ptr<Material> OwnCopy(Slot& slot);

    std::vector<Slot> slots_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
};

}  // namespace engine
