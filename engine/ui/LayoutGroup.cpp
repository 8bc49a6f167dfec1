/*
 * Arranges child rectangles in a row or column and computes the sizes such a group reports
 * upwards. On each axis SetChildrenAlongAxis gathers the children's min, preferred and flexible
 * sizes, shares out the rectangle's room, and passes a position, and a size if the group controls
 * it, to SetChildAlongAxis, which writes the child's RectTransform. Positions run inward from the
 * left or top edge until that last step turns them into y-up coordinates. No size is cached, so
 * nested groups are measured again on each query.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Ax(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform* LayoutGroup::rect() const {
    return GetComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    return LayoutUtility::LayoutChildren(rect());
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Needs TextAnchor numbered row by row with three columns: value 5 gives column 2, so 1 on x,
    // and row 1, so 0.5 on y.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    RectTransform* r = rect();
    float available = r ? Axis(r->rect().size(), axis) : 0;
    // Width 200, padding 10 on both sides and content 100 leave a surplus of 80; centred, the
    // content starts at 10 + 40 = 50. Content that is too large makes the surplus negative, and
    // centre or end alignment then starts it before the padding.
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child)
        return;
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    float anchor = axis == 0 ? 0.0f : 1.0f;
    Ax(aMin, axis) = anchor;
    Ax(aMax, axis) = anchor;
    child->SetAnchorMin(aMin);
    child->SetAnchorMax(aMax);
    Vector2 sd = child->sizeDelta();
    // With both anchors on one point, sizeDelta is the child's whole size on this axis, so a
    // negative argument reads the current size from it.
    if (size >= 0)
        Ax(sd, axis) = size;
    else
        size = Ax(sd, axis);
    child->SetSizeDelta(sd);
    Vector2 ap = child->anchoredPosition();
    float p = Axis(child->pivot(), axis);
    // Converts the near edge to the pivot's place. With pos 10, size 40 and pivot 0.25, x is 10 +
    // 10 = 20, and y is -10 - 30 = -40, as pos grows downwards but y grows upwards.
    Ax(ap, axis) = axis == 0 ? pos + size * p : -pos - size * (1 - p);
    child->SetAnchoredPosition(ap);
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    Sizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        s.min = s.preferred = Axis(child->sizeDelta(), axis);
    }
    // Gives children with no flexible weight an equal share of spare room; a weight above 1 is
    // kept.
    if (expand)
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    // True on the axis the children are stacked along, where sizes add up; across it the largest
    // child decides.
    bool along = (axis == 1) == vertical_;
    Sizes t{pad, pad, 0};
    auto children = Children();
    for (RectTransform* c : children) {
        Sizes s = ChildSizes(c, axis);
        if (along) {
            t.min += s.min + spacing_;
            t.preferred += s.preferred + spacing_;
            t.flexible += s.flexible;
        } else {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        }
    }
    // The loop added one gap per child, one too many. Three children of 50 with spacing 5 and
    // padding 20 total 20 + 165 - 5 = 180.
    if (along && !children.empty()) {
        t.min -= spacing_;
        t.preferred -= spacing_;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Width comes first so that a height that depends on the width is measured against the new
    // one.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* r = rect();
    if (!r)
        return;
    float size = Axis(r->rect().size(), axis);
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool along = (axis == 1) == vertical_;
    auto children = Children();
    if (reverse_)
        std::reverse(children.begin(), children.end());
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();

    if (!along) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            Sizes s = ChildSizes(c, axis);
            // With inner 180, a child preferring 100 gets 100, or 180 if it is flexible. A min of
            // 190 wins over both and runs into the padding.
            float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within its cell: 40 in a centred
                // cell of 100 moves in by 30.
                float offsetInCell = (required - Axis(c->sizeDelta(), axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }

    Sizes total = Totals(axis);
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexMultiplier = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // Spare room goes to flexible children by weight; with none, the whole block shifts by the
        // alignment. StartOffset adds the padding itself, hence the subtraction.
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - pad);
        else
            flexMultiplier = surplus / total.flexible;
    }
    float lerp = 0;
    // When room is short, each child gives up the same fraction of its range: size 150 between
    // totals of 100 and 200 gives 0.5. Below the total min the factor stays 0 and the content
    // overflows.
    if (total.min != total.preferred)
        lerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* c : children) {
        Sizes s = ChildSizes(c, axis);
        float childSize = Mathf::Lerp(s.min, s.preferred, lerp) + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Axis(c->sizeDelta(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        pos += childSize + spacing_;
    }
}

} // namespace engine
