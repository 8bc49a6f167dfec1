#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

template <typename C> class TypeBuilder;

class GameObject;

// The rectangle of a user-interface object, laid out inside its parent's rectangle.
//
// Canvas space: the units of the root canvas (the reference resolution scaled to the screen), origin at the
// canvas's bottom-left corner, y up. The object's Transform carries the result: its local position is the
// pivot's place relative to the parent's pivot, so Transform::position() is a point in canvas space and
// tweens that move or scale the Transform move or scale the rectangle. Moving the Transform directly is
// taken back into anchoredPosition the next time the rectangle is read.
class RectTransform final : public Component {
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's rect transform, added when it has none.
    static RectTransform* Of(GameObject* gameObject);

    // The authored rectangle is put on the Transform at once, so a move of the Transform before the first
    // layout (a tween on an object that starts hidden) is taken back into anchoredPosition, not undone.
    void OnFieldsLoaded() override;
    // Marks the object's transform as a user-interface one.
    void OnAttached() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // The pivot's offset from the anchor reference point (the anchors' rectangle interpolated at the pivot).
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Size minus the size the anchors span in the parent.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // Sets the size on one axis keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Point anchors on one parent edge, the given distance in from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Axis-aligned bounds of the world corners, in canvas space.
    Rect canvasRect() const;
    // A canvas-space point in local units (relative to the pivot); false when the object is scaled flat.
    bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;

    // The parent's rect transform, or nullptr.
    RectTransform* parentRect() const;

    // Brings the Transform's local position in line with the layout (taking a direct move of the Transform
    // into anchoredPosition first). For this object only; SyncChain does the ancestors too.
    void Sync() const;
    void SyncChain() const;

private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    void WritePosition() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{};
    mutable Vector2 written_{};
    mutable bool hasWritten_ = false;
    // The anchors, pivot and size as of the last write: a change of them is a change of the rectangle.
    mutable Vector2 writtenShape_[4] = {};
};

} // namespace engine
