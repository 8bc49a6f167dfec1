/*
 * Derives a rectangle from anchors, pivot, sizeDelta and the parent's rectangle, and keeps the
 * object's Transform in step with it. WritePosition puts the result on the Transform and remembers
 * it in written_; Sync compares the two, takes an outside move into anchoredPosition_, and writes
 * again. The full size is not stored, so rect() recurses through the parents each time. Queries in
 * canvas space run SyncChain first, because they depend on the ancestors' Transforms as well.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::Of(GameObject* gameObject) {
    if (!gameObject)
        return nullptr;
    if (auto* rt = gameObject->GetComponent<RectTransform>())
        return rt;
    return gameObject->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    // Only the direct parent counts: a plain object in between ends the chain.
    if (!t || !t->parent())
        return nullptr;
    return t->parent()->gameObject()->GetComponent<RectTransform>();
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    // Without a parent rectangle the anchors span nothing, and sizeDelta is the whole size.
    return p ? p->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    Rect pr = p ? p->rect() : Rect{};
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    // The result is relative to the parent's pivot. A parent 200 wide with pivot 0.5 starts at
    // -100; anchors 0 and 1 with an own pivot of 0.25 give -100 + 50 = -50.
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::OnAttached() {
    transform()->MarkUi();
}

void RectTransform::WritePosition() const {
    Transform* t = transform();
    if (!t)
        return;
    const Vector2 shape[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    if (!std::equal(shape, shape + 4, writtenShape_)) {
        std::copy(shape, shape + 4, writtenShape_);
        // A new rectangle moves what lies below it too.
        if (gameObject()->ContainsPointerHits())
            GameObject::UiChanged();
    }
    Vector2 ref = AnchorReference();
    Vector3 lp = t->localPosition();
    Vector2 p = ref + anchoredPosition_;
    t->SetLocalPosition({p.x, p.y, lp.z});
    // Sync compares against this exactly, so it must hold the same values that went to the
    // Transform.
    written_ = p;
    hasWritten_ = true;
}

void RectTransform::OnFieldsLoaded() {
    WritePosition();
}

void RectTransform::Sync() const {
    Transform* t = transform();
    if (!t)
        return;
    Vector3 lp = t->localPosition();
    // Before the first write there is nothing to compare with, so the fields win. Afterwards, with
    // the reference at 10 and 30 written, a tween to 45 yields an anchoredPosition of 35.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) {
        // Someone moved the Transform itself (a tween, a re-parent keeping the world place): adopt it.
        Vector2 ref = AnchorReference();
        anchoredPosition_ = Vector2{lp.x, lp.y} - ref;
    }
    WritePosition();
}

void RectTransform::SyncChain() const {
    // Starts with this object, so the chain has at least one entry and back() is valid.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect())
        chain.push_back(r);
    // The outermost rectangle may be a root canvas that has not been placed over the screen yet.
    if (Canvas* c = chain.back()->GetComponent<Canvas>(); c && c->enabled())
        c->PlaceRoot();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Sync();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Must come before the field changes: a pending outside move was made against the old anchors
    // and has to be converted with them. The pivot and size setters follow the same order.
    Sync();
    anchorMin_ = v;
    WritePosition();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    WritePosition();
}
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    WritePosition();
}
Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Needs no Sync, since the new value replaces whatever an outside move would have left.
    anchoredPosition_ = v;
    WritePosition();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    WritePosition();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    // With anchoredPosition 20, sizeDelta 100 and pivot 0.5, the lower offset is -30 and the upper
    // one 70.
    return ap - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return ap + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    // The getter also syncs. Raising the corner by 10 takes 10 off the size and, with pivot 0.5,
    // moves the pivot by 5, which leaves offsetMax unchanged.
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    WritePosition();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: the pivot moves by its own share of the growth, so offsetMin stays put.
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    WritePosition();
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
        c && c->enabled() && c->isRootCanvas()) {
        // A root canvas is always the size of the screen, even before its first update.
        float f = c->scaleFactor();
        // Pixels become canvas units: a screen 1920 wide at scale factor 2 is 960 units.
        size = {static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
    } else {
        Vector2 ps = ParentSize();
        // A parent of 300 with anchors 0 and 1 and a sizeDelta of -20 gives 280.
        size = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    // The pivot is the local origin: width 200 with pivot 0.25 runs from -50 to 150.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    int i = static_cast<int>(axis);
    Vector2 ps = ParentSize();
    // Solves the size formula of rect() for sizeDelta: a parent of 300 with anchors 0.25 and 0.75
    // spans 150, so a size of 200 stores 50.
    float span = i == 0 ? ps.x * (anchorMax_.x - anchorMin_.x) : ps.y * (anchorMax_.y - anchorMin_.y);
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size - span;
    WritePosition();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool fromMax = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromMax ? 1.0f : 0.0f;
    float& aMin = vertical ? anchorMin_.y : anchorMin_.x;
    float& aMax = vertical ? anchorMax_.y : anchorMax_.x;
    aMin = aMax = anchor;
    (vertical ? sizeDelta_.y : sizeDelta_.x) = size;
    float p = vertical ? pivot_.y : pivot_.x;
    // Offsets from the right or top edge point inward and are negative: inset 10, size 40 and
    // pivot 0.5 give -30, against +30 from the left.
    float pos = fromMax ? -inset - size * (1 - p) : inset + size * p;
    (vertical ? anchoredPosition_.y : anchoredPosition_.x) = pos;
    WritePosition();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    auto c = GetLocalCorners();
    Transform* t = transform();
    if (t)
        for (auto& v : c)
            v = t->TransformPoint(v);
    return c;
}

Rect RectTransform::canvasRect() const {
    auto c = GetWorldCorners();
    // Compares all the corners because rotation or negative scale can make any of them the lowest
    // or highest.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::CanvasToLocal(Vector2 canvasPoint, Vector2& local) const {
    SyncChain();
    Transform* t = transform();
    if (!t)
        return false;
    Vector3 s = t->lossyScale();
    // A zero scale can't be inverted; local is left untouched in that case.
    if (s.x == 0 || s.y == 0)
        return false;
    Vector3 p = t->InverseTransformPoint(Vector3{canvasPoint.x, canvasPoint.y, t->position().z});
    local = {p.x, p.y};
    return true;
}

} // namespace engine
