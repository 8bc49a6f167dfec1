/*
 * Edits a polyline's points by index and generates flat rings. Index access is bounds-checked, so
 * a bad index reads a default vector or writes nothing. A ring replaces the whole point list and
 * relies on the loop flag to close it.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/template/TypeRegistry.h"

namespace engine {

// Shrinking drops points from the end and growing appends value-initialised ones. A negative count
// empties the line.
void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<size_t>(index)] = position;
}

// Fewer than 3 segments become 3. The start point is not repeated at the end: 4 segments give 0,
// 90, 180 and 270 degrees, and loop draws the last side.
std::vector<Vector3> LineRenderer::CirclePoints(Vector3 center, float radius, int segments) {
    std::vector<Vector3> points;
    if (segments < 3)
        segments = 3;
    points.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({center.x + radius * std::cos(a), center.y, center.z + radius * std::sin(a)});
    }
    return points;
}

void LineRenderer::SetCircle(Vector3 center, float radius, int segments) {
    positions_ = CirclePoints(center, radius, segments);
    loop_ = true;
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions_)
        .Field("loop", &LineRenderer::loop_)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace_)
        .Field("width", &LineRenderer::width_)
        .Field("color", &LineRenderer::color_);
}

} // namespace engine
