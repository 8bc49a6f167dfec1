/*
 * Turns the records from UiTraversal::Collect into a flat list of draw items in screen pixels.
 * UiDrawList::Collect updates the canvases, then fills each item in three stages: the fields
 * shared by all kinds, those of its own kind, and a last check that drops what is fully
 * transparent. Items keep the order of the records, so sorting is left entirely to the traversal.
 * Lengths are multiplied by the root canvas's scale factor, and colours pass through Tinted.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// Returns the upright box around the four transformed corners, so a rotated rectangle grows: a 10
// by 10 square turned 45 degrees about its centre gives about 14.1 by 14.1 at scale 1.
Rect ToScreen(const RectTransform* rt, const Rect& local, float scale) {
    Transform* t = rt->transform();
    Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                          {local.xMin(), local.yMax(), 0},
                          {local.xMax(), local.yMax(), 0},
                          {local.xMax(), local.yMin(), 0}};
    // The bounds start inside out, so the first corner replaces all four of them.
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity,
          y1 = Mathf::NegativeInfinity;
    for (Vector3& c : corners) {
        Vector3 w = t->TransformPoint(c);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect::MinMaxRect(x0 * scale, y0 * scale, x1 * scale, y1 * scale);
}

Rect Scaled(const Rect& r, float s) {
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

// The alphas multiply: with an opaque white tint, a colour alpha of 0.8, a group alpha of 0.5 and
// a renderer alpha of 0.5 give 0.2. A renderer alpha of 0, as Toggle sets while off, therefore
// makes an image drop out at the end of Collect.
Color Tinted(Color c, const Graphic* g, float alpha) {
    Color out = c * g->transitionTint();
    out.a *= alpha * g->rendererAlpha();
    return out;
}

} // namespace

UiDrawList UiDrawList::Collect(World& world) {
    // Must run before the traversal, because the rectangles and scale factors below are read from
    // the updated canvases.
    Canvas::ForceUpdateCanvases(world);
    UiDrawList list;
    list.screenWidth = Screen::width();
    list.screenHeight = Screen::height();
    for (const UiGraphicRecord& r : UiTraversal::Collect(world)) {
        if (!r.drawn)
            continue;
        Graphic* g = r.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt)
            continue;
        float scale = r.rootCanvas->scaleFactor();
        UiDrawItem item;
        item.source = g->id();
        item.clipped = r.clipped;
        item.clipRect = Scaled(r.clip, scale);
        item.renderMode = r.renderMode;
        item.sortingLayer = r.sortingLayer;
        item.sortingOrder = r.sortingOrder;
        item.color = Tinted(g->color(), g, r.groupAlpha);

        if (auto* image = dynamic_cast<Image*>(g)) {
            item.kind = UiDrawItem::Kind::Image;
            Rect local, uv;
            image->DrawnArea(local, uv);
            item.screenRect = ToScreen(rt, local, scale);
            item.uvRect = uv;
            item.sprite = image->sprite();
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillAmount = image->fillAmount();
            item.fillOrigin = image->fillOrigin();
            item.fillClockwise = image->fillClockwise();
            // Borders stay 0 when the sprite lookup finds nothing.
            if (image->type() == Image::Type::Sliced)
                if (auto info = Image::LookupSprite(image->sprite())) {
                    item.borderLeft = info->borderLeft * scale;
                    item.borderBottom = info->borderBottom * scale;
                    item.borderRight = info->borderRight * scale;
                    item.borderTop = info->borderTop * scale;
                }
            if (image->type() == Image::Type::Filled && image->fillAmount() <= 0)
                continue;
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            item.kind = UiDrawItem::Kind::RawImage;
            item.screenRect = ToScreen(rt, rt->rect(), scale);
            item.sprite = raw->texture();
            item.uvRect = raw->uvRect();
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            item.kind = UiDrawItem::Kind::Text;
            item.screenRect = ToScreen(rt, rt->rect(), scale);
            // Text also follows the object's own vertical scale, and fabs keeps a mirrored label's
            // size positive. With a canvas scale of 2 and an object scale of 0.5, px is 1 and size
            // 14 stays 14.
            float objectScale = std::fabs(rt->transform()->lossyScale().y);
            float px = scale * objectScale;
            for (TextRun run : text->Runs()) {
                run.color = Tinted(run.color, g, r.groupAlpha);
                // A size of 0 is left alone because it means the item's fontSize. Others round to
                // whole pixels: 14 at px 1.25 is 17.5 and becomes 18.
                if (run.size > 0)
                    run.size = static_cast<int>(std::lround(run.size * px));
                item.runs.push_back(std::move(run));
            }
            if (item.runs.empty())
                continue;
            item.font = text->font();
            item.fontSize = text->fontSize() * px;
            item.alignment = text->alignment();
            item.lineSpacing = text->lineSpacing();
            item.wrap = text->horizontalOverflow() == Text::HorizontalWrapMode::Wrap;
            item.truncate = text->verticalOverflow() == Text::VerticalWrapMode::Truncate;
            item.bold = text->fontStyle() == Text::FontStyle::Bold ||
                        text->fontStyle() == Text::FontStyle::BoldAndItalic;
            item.italic = text->fontStyle() == Text::FontStyle::Italic ||
                          text->fontStyle() == Text::FontStyle::BoldAndItalic;
            // Each enabled outline overwrites the same fields, so the last one wins.
            for (Outline* o : g->gameObject()->GetComponents<Outline>()) {
                if (!o->enabled())
                    continue;
                item.outline = true;
                item.outlineColor = o->effectColor();
                // item.color.a already includes the group alpha, so either branch applies it
                // exactly once.
                item.outlineColor.a *= o->useGraphicAlpha() ? item.color.a : r.groupAlpha;
                item.outlineDistance = o->effectDistance() * px;
            }
        } else {
            // Other graphics keep the default kind Image and an empty sprite, which makes them
            // plain coloured rectangles.
            item.screenRect = ToScreen(rt, rt->rect(), scale);
        }
        // A label whose own colour is transparent is still kept when its outline can be seen.
        if (item.color.a <= 0 &&
            !(item.kind == UiDrawItem::Kind::Text && item.outline && item.outlineColor.a > 0))
            continue;
        list.items.push_back(std::move(item));
    }
    return list;
}

} // namespace engine
