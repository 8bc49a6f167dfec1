#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline through its positions (a closed ring when loop is set), such as the range circle under a
// chosen point.
class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Positions in world space, or relative to the object.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    float width() const { return width_; }
    void SetWidth(float w) { width_ = w; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // A flat ring of radius around center on the ground plane (x, z), closed by loop.
    void SetCircle(Vector3 center, float radius, int segments = 48);
    static std::vector<Vector3> CirclePoints(Vector3 center, float radius, int segments);

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vector3> positions_;
    bool loop_ = false;
    bool useWorldSpace_ = false;
    float width_ = 0.1f;
    Color color_ = Color::white();
};

} // namespace engine
