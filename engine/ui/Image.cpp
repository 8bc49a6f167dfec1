/*
 * Works out an image's preferred size and which part of its rectangle and sprite is drawn. Sprite
 * sizes come from one lookup function shared by all images; while none is installed, sizes are
 * unknown and the preferred size is 0. DrawnArea first fits the rectangle to the sprite's aspect
 * and then crops it by the fill, so the fill amount applies to the fitted area.
 */
#include "engine/ui/Image.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Image::SpriteLookup& Lookup() {
    // Built on first use, so it can be installed even while other static objects are being
    // initialised.
    static Image::SpriteLookup lookup;
    return lookup;
}
} // namespace

void Image::SetSpriteLookup(SpriteLookup lookup) {
    Lookup() = std::move(lookup);
}

std::optional<SpriteInfo> Image::LookupSprite(const std::string& id) {
    // Calling an empty std::function throws, so it is tested first.
    if (id.empty() || !Lookup())
        return std::nullopt;
    return Lookup()(id);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    auto info = LookupSprite(sprite_);
    RectTransform* rt = rectTransform();
    if (!info || !rt) {
        Log::Warn("no size is known for sprite '" + sprite_ + "' of " + name());
        return;
    }
    // With both anchors at one point the size delta is the size itself, not an addition to a
    // stretched one.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({info->width, info->height});
}

float Image::PreferredWidth() const {
    auto info = LookupSprite(sprite_);
    if (!info)
        return 0;
    // Sliced and tiled sprites can shrink until only their borders remain: borders of 10 and 12
    // give 22, whatever the sprite's width.
    return type_ == Type::Sliced || type_ == Type::Tiled ? info->borderLeft + info->borderRight : info->width;
}

float Image::PreferredHeight() const {
    auto info = LookupSprite(sprite_);
    if (!info)
        return 0;
    return type_ == Type::Sliced || type_ == Type::Tiled ? info->borderBottom + info->borderTop
                                                         : info->height;
}

void Image::DrawnArea(Rect& local, Rect& uv) const {
    RectTransform* rt = rectTransform();
    local = rt ? rt->rect() : Rect{};
    uv = Rect{0, 0, 1, 1};
    if (preserveAspect_ && (type_ == Type::Simple || type_ == Type::Filled)) {
        if (auto info = LookupSprite(sprite_); info && info->width > 0 && info->height > 0) {
            float spriteRatio = info->width / info->height;
            float rectRatio = local.height != 0 ? local.width / local.height : 0;
            Vector2 c = local.center();
            // A 200x100 sprite in a 100x100 rectangle has ratio 2 against 1: it keeps the width,
            // gets height 50 and is centred vertically.
            if (spriteRatio > rectRatio) {
                float h = local.width / spriteRatio;
                local = Rect{local.x, c.y - h * 0.5f, local.width, h};
            } else {
                float w = local.height * spriteRatio;
                local = Rect{c.x - w * 0.5f, local.y, w, local.height};
            }
        }
    }
    if (type_ != Type::Filled)
        return;
    float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
        float w = local.width * f;
        if (fillOrigin_ == OriginRight) {
            // The right edge stays put: 0.25 of a width of 200 leaves 50, moved right by 150,
            // showing the sprite from 0.75 to 1.
            local.x += local.width - w;
            uv = Rect{1 - f, 0, f, 1};
        } else {
            uv = Rect{0, 0, f, 1};
        }
        local.width = w;
    } else if (fillMethod_ == FillMethod::Vertical) {
        float h = local.height * f;
        if (fillOrigin_ == OriginTop) {
            local.y += local.height - h;
            uv = Rect{0, 1 - f, 1, f};
        } else {
            uv = Rect{0, 0, 1, f};
        }
        local.height = h;
    }
}

} // namespace engine
