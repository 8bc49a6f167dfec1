/*
 * Sizes a grid of equal cells and places the children in it. Column and row counts come from the
 * constraint or, when it is Flexible, from how many cells fit. The size queries report what such a
 * grid needs, and SetLayout works the counts out afresh from the current rectangle. The flexible
 * height depends on the current width, so the width has to be settled before the vertical size is
 * asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
int CeilDiv(int a, int b) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    return b > 0 ? (a + b - 1) / b : 0;
}
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

int GridLayoutGroup::FittingCount(int axis, float available) const {
    float cell = Axis(cellSize_, axis), gap = Axis(spacing_, axis);
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    // Cells without extent would mean dividing by zero, so a huge count stands for no limit;
    // SetLayout clamps it to what the children need.
    if (cell + gap <= 0)
        return 1 << 20;
    // n cells need only n - 1 gaps, so one gap is added before dividing: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding errors from losing a cell
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((available - pad + gap + 0.001f) / (cell + gap))));
}

float GridLayoutGroup::MinSize(int axis) const {
    int n = static_cast<int>(Children().size());
    int count;
    if (axis == 0) {
        if (constraint_ == Constraint::FixedColumnCount)
            count = constraintCount_;
        else if (constraint_ == Constraint::FixedRowCount)
            count = CeilDiv(n, constraintCount_);
        else
            count = 1;
    } else {
        if (constraint_ == Constraint::FixedColumnCount)
            count = CeilDiv(n, constraintCount_);
        else if (constraint_ == Constraint::FixedRowCount)
            count = constraintCount_;
        else {
            RectTransform* r = rect();
            int columns = FittingCount(0, r ? r->rect().width : 0);
            count = CeilDiv(n, columns);
        }
    }
    count = std::max(count, 0);
    float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
    // The inner max keeps an empty grid from subtracting a gap.
    return pad + Axis(cellSize_, axis) * count + Axis(spacing_, axis) * std::max(count - 1, 0);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    if (axis == 0 && constraint_ == Constraint::Flexible) {
        int n = static_cast<int>(Children().size());
        // Aims at a square: 7 children give a root of about 2.65, so 3 columns.
        int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return padding_.horizontal() + cellSize_.x * columns + spacing_.x * std::max(columns - 1, 0);
    }
    return MinSize(axis);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* r = rect();
    if (!r)
        return;
    auto children = Children();
    int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    Rect area = r->rect();
    int cx, cy;
    if (constraint_ == Constraint::FixedColumnCount) {
        cx = constraintCount_;
        cy = CeilDiv(n, cx);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cy = constraintCount_;
        cx = CeilDiv(n, cy);
    } else {
        cx = FittingCount(0, area.width);
        cy = FittingCount(1, area.height);
    }
    // Relies on the order of Corner: an odd value is a right corner, and 2 or more is a lower one.
    int corner = static_cast<int>(startCorner_);
    int cornerX = corner % 2, cornerY = corner / 2;
    int perMain, actualX, actualY;
    if (startAxis_ == StartAxis::Horizontal) {
        perMain = cx;
        // Trims the grid to the cells in use, so that alignment moves the filled block: 5 children
        // with room for 8 columns count as 5. The clamp needs n to be at least 1, which the early
        // return ensures.
        actualX = std::clamp(cx, 1, n);
        actualY = std::clamp(cy, 1, CeilDiv(n, perMain));
    } else {
        perMain = cy;
        actualY = std::clamp(cy, 1, n);
        actualX = std::clamp(cx, 1, CeilDiv(n, perMain));
    }
    Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == StartAxis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors the column for right corners: of 3 columns, 0 becomes 2.
        if (cornerX == 1)
            px = actualX - 1 - px;
        if (cornerY == 1)
            py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
    }
}

} // namespace engine
