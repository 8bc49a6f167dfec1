/*
 * Holds the settings of a grid of equal cells and overrides the size queries and the placement of
 * its layout group. The setters only store their value; it takes effect when a size is next
 * queried or SetLayout next runs.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

template <typename C> class TypeBuilder;

// Children in cells of one size, filling rows (or columns) from a chosen corner.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

    // SetLayout does arithmetic on these values (remainder by 2 for right, quotient for lower), so
    // their order must stay.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    StartAxis startAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis a) { startAxis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    // Kept at 1 or more because SetLayout divides child indexes by it; 0 is stored as 1.
    void SetConstraintCount(int n) { constraintCount_ = n > 0 ? n : 1; }

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int /*axis*/) const override { return 0; }
    void SetLayout() override;

private:
    // Whole cells that fit into the available length, from which the padding is still to be taken;
    // at least 1.
    int FittingCount(int axis, float available) const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    // Plays no part in the layout while the constraint is Flexible.
    int constraintCount_ = 2;
};

} // namespace engine
