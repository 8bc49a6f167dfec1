/*
 * Box tests and growth, worked out on the min and max corners derived from centre and half size.
 * Comparisons include the surface, so boxes that merely touch intersect. Extents must not be
 * negative, or min would exceed max.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(Vector3 p) {
    SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    SetMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 lo = min(), hi = max();
    // The ray's range inside the box, cut down axis by axis. Starting at 0 gives 0 for a start
    // inside and rejects a box behind the ray.
    float tmin = 0.0f, tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // Parallel to this pair of faces: dividing could give NaN, so only the origin's position
        // counts.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i])
                return false;
            continue;
        }
        // Measured in lengths of direction: faces at 1 and 3, origin 0 and direction 2 give 0.5
        // and 1.5.
        float t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax)
            return false;
    }
    distance = tmin;
    return true;
}

} // namespace engine
