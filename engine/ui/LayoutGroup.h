#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

template <typename C> class TypeBuilder;

class RectTransform;

// Padding inside a layout group's rectangle.
struct RectOffset {
    static void Reflect(TypeBuilder<RectOffset>& t);
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Places (and maybe sizes) the children of its object. Children are placed from the top-left corner; their
// anchors become top-left points.
class LayoutGroup : public Behaviour {
public:
    static void Reflect(TypeBuilder<LayoutGroup>& t);

    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Sizes this group asks of its own parent (axis 0 width, 1 height).
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    // Places the children in the current rectangle.
    virtual void SetLayout() = 0;

protected:
    RectTransform* rect() const;
    std::vector<RectTransform*> Children() const;
    // 0, 0.5 or 1: how far along the spare room the alignment puts the content.
    float AlignmentOnAxis(int axis) const;
    // Distance from the top-left edge at which content of this size starts, given the alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child at pos from the top-left edge on one axis (and sizes it when size >= 0).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

// A row or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) { controlWidth_ = v; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) { controlHeight_ = v; }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool v) { expandWidth_ = v; }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool v) { expandHeight_ = v; }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

    float MinSize(int axis) const override { return Totals(axis).min; }
    float PreferredSize(int axis) const override { return Totals(axis).preferred; }
    float FlexibleSize(int axis) const override { return Totals(axis).flexible; }
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(RectTransform* child, int axis) const;
    Sizes Totals(int axis) const;
    void SetChildrenAlongAxis(int axis);

    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
    bool reverse_ = false;
};

} // namespace engine
