#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <typename C> class TypeBuilder;

// Size of a sprite in canvas units and its nine-slice borders (left, bottom, right, top).
struct SpriteInfo {
    float width = 0;
    float height = 0;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

// A sprite (by id) drawn in a rectangle: stretched, nine-sliced, or partly filled.
class Image : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& t);

    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial 360 Bottom 0, Right 1,
    // Top 2, Left 3.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    // Where sprite sizes come from (the front end's atlas, or a test's table). Without one, sprites have no
    // known size.
    using SpriteLookup = std::function<std::optional<SpriteInfo>(const std::string& spriteId)>;
    static void SetSpriteLookup(SpriteLookup lookup);
    static std::optional<SpriteInfo> LookupSprite(const std::string& spriteId);

    // Empty when there is no sprite: the rectangle is then drawn as a plain colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string id) { sprite_ = std::move(id); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Resizes the rectangle to the sprite's size; nothing (with a warning) when the size is unknown.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The part of the local rectangle actually drawn, and which part of the sprite (0..1) it shows:
    // preserveAspect letterboxes, horizontal and vertical fills crop. Radial fills draw the whole rectangle
    // and leave the wedge to the renderer.
    void DrawnArea(Rect& localRect, Rect& uvRect) const;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine
