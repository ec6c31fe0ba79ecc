#pragma once
// Image: a coloured UI rectangle, optionally textured by a sprite, drawn as a plain,
// rounded or circular shape, with an optional fill for progress bars. Data only: the
// renderer reads it and draws the shape in its UI shader.

#include <array>

#include "engine/math/color.h"
#include "engine/render/render_asset.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle };
inline constexpr std::array<const char*, 3> kImageShapeNames = {"Rectangle", "RoundedRectangle",
                                                                "Circle"};

class Image final : public Component {
    FACESLING_COMPONENT(Image)

  public:
    Color color = Color::White();
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;   // pixels, RoundedRectangle only
    bool useFill = false;        // draw only the left `fillAmount` of the rectangle
    float fillAmount = 1.0f;     // 0..1
    RenderAsset<Sprite> sprite;  // empty = plain colour

    // Multiplied into `color` when drawn; buttons use it for their pressed look.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // The colour the renderer uses: colour times tint.
    Color DrawColor() const;

    void SetFillAmount(float amount);

    void Reflect(FieldVisitor& v) override;

  private:
    Color tint_ = Color::White();
};

}  // namespace engine
