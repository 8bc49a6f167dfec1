/*
 * Draws the game's sprites in code, from a text id to finished pixels. Resolve turns an id into a
 * Recipe holding the size, pivot, borders and a drawing closure; Describe hands back the
 * measurements, while Generate also allocates the Pixmap, wraps it in a Painter and runs the
 * closure. Painter renders shapes from signed distance functions in a design space, usually 100
 * units wide with y growing downwards, and later shapes cover earlier ones. Its outline, opacity,
 * transform and clip persist from call to call, so the drawing functions set them before use and
 * restore or clear them afterwards. A new picture needs its drawing branch, its acceptance in
 * Resolve and its entry in KnownIds to agree.
 */
#include "desktop/ArtGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>

namespace desktop {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Colours and paints
// ---------------------------------------------------------------------------------------------------------

struct Col {
    // Channels run from 0 to 1 and are not multiplied by alpha. The default is opaque black.
    float r = 0, g = 0, b = 0, a = 1;
};

// Splits 0xRRGGBB into channels and takes opacity separately; bits above the low 24 are ignored.
// Hex(0x2f6fd6) gives 47/255, 111/255 and 214/255, about 0.18, 0.44 and 0.84, with alpha 1.
constexpr Col Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}
// Linear blend of all four channels, alpha included: t 0 gives x and t 1 gives y. The factor is
// not clamped here, so a caller with a computed t must clamp it first, as Paint::At does.
Col Mix(Col x, Col y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Blends towards white while carrying the colour's own alpha into the target, so a translucent
// colour stays exactly as translucent. A channel of 0.2 lightened by 0.5 becomes 0.6.
Col Light(Col c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
// The counterpart towards black: each colour channel ends up multiplied by 1 - t and alpha is
// kept. A channel of 0.8 darkened by 0.25 becomes 0.6.
Col Dark(Col c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
// Replaces the opacity rather than multiplying it, so applying it to an already translucent colour
// discards the old value.
Col Alpha(Col c, float a) {
    return {c.r, c.g, c.b, a};
}

// Used both for points and for vectors between points. Angles in this code need care, since y
// grows downwards: a positive sine added to y moves down the picture.
struct V2 {
    float x = 0, y = 0;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}

constexpr float kPi = 3.14159265358979f;

// How a shape is filled: one colour, a vertical gradient (top colour at y0, bottom colour at y1) or a
// radial one (inner colour at the centre, outer at radius).
struct Paint {
    enum class Kind { Solid, Vertical, Radial };
    Kind kind = Kind::Solid;
    Col a, b;
    // What these hold depends on kind. Vertical: p0 is the y of colour a and p1 the y of colour b.
    // Radial: p0 and p1 are the centre and p2 the radius. Solid leaves them unused.
    float p0 = 0, p1 = 0, p2 = 0;

    Paint(Col c) : a(c), b(c) {} // NOLINT: a colour is a solid paint
    // Starts from a solid paint of the top colour and overrides the rest, so a is the top colour
    // and b the bottom one.
    static Paint V(Col top, Col bottom, float y0, float y1) {
        Paint p(top);
        p.kind = Kind::Vertical;
        p.b = bottom;
        p.p0 = y0;
        p.p1 = y1;
        return p;
    }
    static Paint R(Col inner, Col outer, float cx, float cy, float r) {
        Paint p(inner);
        p.kind = Kind::Radial;
        p.b = outer;
        p.p0 = cx;
        p.p1 = cy;
        p.p2 = r;
        return p;
    }
    // Colour at a point, which must be in the same space as p0 to p2; Painter::Draw converts those
    // before filling. For a vertical gradient from y 42 to y 71, the point y 56.5 gives t 0.5, an
    // even mix. Beyond either end the clamp holds the end colour.
    Col At(float x, float y) const {
        switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Vertical: {
            // Equal ends would divide by zero, so they give the first colour throughout. An
            // inverted pair with p1 above p0 still works, because numerator and denominator change
            // sign together.
            float t = p1 != p0 ? (y - p0) / (p1 - p0) : 0;
            return Mix(a, b, std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial: {
            // A radius of zero or less falls back to the inner colour instead of dividing by it.
            float t = p2 > 0 ? Len({x - p0, y - p1}) / p2 : 0;
            return Mix(a, b, std::clamp(t, 0.0f, 1.0f));
        }
        }
        return a;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Signed distances (negative inside), in design units
// ---------------------------------------------------------------------------------------------------------

float SdCircle(V2 p, V2 c, float r) {
    return Len(p - c) - r;
}
// An estimate of the distance rather than the exact value, but exactly zero on the edge and with
// the right sign. With equal radii it reduces to the circle: k0 is d/r and k1 is d/r², so the
// result is d - r. Both radii must be non-zero.
float SdEllipse(V2 p, V2 c, float rx, float ry) {
    V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    float k0 = Len(q);
    // At the centre k0 and k1 are both zero and the quotient would be undefined. The nearest edge
    // lies one smaller radius away, hence the result.
    if (k0 < 1e-6f)
        return -std::min(rx, ry);
    V2 q2{(p.x - c.x) / (rx * rx), (p.y - c.y) / (ry * ry)};
    float k1 = Len(q2);
    return k0 * (k0 - 1) / k1;
}
// Rounded box: the half size is shrunk by r, the distance to that inner box is taken, and r is
// subtracted again. For the box 0,0 to 10,10 with r 2, the middle gives -3 - 2 = -5, and the point
// (12, 5) gives 4 - 2 = 2. The radius must not exceed half the shorter side; Painter::Rect limits
// it.
float SdBox(V2 p, float x0, float y0, float x1, float y1, float r) {
    V2 c{(x0 + x1) / 2, (y0 + y1) / 2};
    V2 h{(x1 - x0) / 2 - r, (y1 - y0) / 2 - r};
    V2 d{std::abs(p.x - c.x) - h.x, std::abs(p.y - c.y) - h.y};
    V2 m{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    // The first term measures points outside the inner box, corners included. The second is
    // negative only when the point is inside on both axes, so at most one of the two terms is
    // non-zero.
    return Len(m) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
// Distance to the nearest point of the segment, less the radius, which gives a capsule with round
// ends. The clamp keeps the projection between the end points, and a segment of zero length takes
// h 0 and becomes a circle.
float SdSegment(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float d = Dot(ba, ba);
    float h = d > 0 ? std::clamp(Dot(pa, ba) / d, 0.0f, 1.0f) : 0;
    return Len(pa - ba * h) - r;
}
// Finds the smallest squared distance to an edge and flips the sign at each edge that a horizontal
// line through p crosses on one side. The polygon closes itself from the last point to the first,
// may be concave and may run in either direction. It needs at least one vertex, since v[0] is read
// unconditionally.
float SdPolygon(V2 p, const std::vector<V2>& v) {
    const size_t n = v.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        float ee = Dot(e, e);
        // Closest point on this edge, clamped to its ends. The guard on ee lets a vertex be
        // repeated without dividing by zero.
        V2 b = w - e * (ee > 0 ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0);
        d = std::min(d, Dot(b, b));
        // An edge counts when p.y lies between its ends, including the upper end but not the
        // lower, and p is on the matching side. This half-open rule makes a vertex shared by two
        // edges count once instead of twice, and horizontal edges not at all.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    // Distances were compared squared, so a single square root at the end is enough.
    return s * std::sqrt(d);
}

// x0, y0 is the top left corner and x1, y1 the bottom right, since y grows downwards.
struct Box {
    float x0, y0, x1, y1;
};

// ---------------------------------------------------------------------------------------------------------
// Painter: anti-aliased shapes on a pixmap, in a design space scaled to the pixmap, with an optional outline
// and an offset/scale for drawing one figure at several sizes (portraits reuse the battle figures).
// ---------------------------------------------------------------------------------------------------------

class Painter {
public:
    // The scale is pixels per design unit and comes from the width alone; the visible design
    // height follows from the picture's shape. A 256x320 picture with design width 100 has scale
    // 2.56 and is 125 units high. The pixmap is held by reference and must outlive the painter.
    Painter(Pixmap& pm, float designWidth) : pm_(pm), scale_(static_cast<float>(pm.width) / designWidth) {}

    // Stays in force for later shapes until changed, and 0 draws none. Helpers that need bare
    // details such as eyes or glows set it to 0 and put the old value back, or leave 0 behind, so
    // check it before adding a shape after a helper call.
    float outline = 0; // design units (before the offset/scale)
    Col outlineColor = Hex(0x1b1420, 0.9f);
    // DrawFigure multiplies this by the figure's own opacity and restores it at the end.
    float alpha = 1; // multiplies every shape

    // Later shapes are drawn at p * k + (tx, ty).
    void SetTransform(float tx, float ty, float k) {
        // Replaces the previous transform; transforms are not combined, so nested placement has to
        // be multiplied out by the caller, as DrawFigure does. Lengths such as radii and the
        // outline scale by k too.
        tx_ = tx;
        ty_ = ty;
        k_ = k;
    }
    void ResetTransform() { SetTransform(0, 0, 1); }
    // Only pixels inside this design-space box are touched.
    void SetClip(Box b) { clip_ = b; }
    // The clip is compared with coordinates after the transform, so SetTransform neither moves nor
    // clears it. It cuts on whole pixels without smoothing. The icon functions set it right after
    // their frame and call this before returning.
    void ResetClip() { clip_.reset(); }

    // The pattern of the shape methods: centre and lengths are mapped once, the distance function
    // then works on mapped coordinates, and the box tells Fill which pixels are worth testing. A
    // box smaller than the shape would cut it off.
    void Circle(float cx, float cy, float r, const Paint& p) {
        V2 c = Map({cx, cy});
        float rr = r * k_;
        Draw([=](V2 q) { return SdCircle(q, c, rr); }, {c.x - rr, c.y - rr, c.x + rr, c.y + rr}, p);
    }
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& p) {
        V2 c = Map({cx, cy});
        float ax = rx * k_, ay = ry * k_;
        Draw([=](V2 q) { return SdEllipse(q, c, ax, ay); }, {c.x - ax, c.y - ay, c.x + ax, c.y + ay}, p);
    }
    void Rect(float x0, float y0, float x1, float y1, float radius, const Paint& p) {
        V2 a = Map({x0, y0}), b = Map({x1, y1});
        // An oversized radius is reduced to half the shorter side, which turns the box into a
        // pill. A bar from y 0.5 to 13.5 with a requested radius of 7 gets 6.5. The corners must
        // come in order, x0 before x1 and y0 before y1.
        float r = std::min({radius * k_, (b.x - a.x) / 2, (b.y - a.y) / 2});
        Draw([=](V2 q) { return SdBox(q, a.x, a.y, b.x, b.y, r); }, {a.x, a.y, b.x, b.y}, p);
    }
    // The end points may come in either order; the box takes the minimum and maximum of both and
    // adds the radius.
    void Capsule(float ax, float ay, float bx, float by, float r, const Paint& p) {
        V2 a = Map({ax, ay}), b = Map({bx, by});
        float rr = r * k_;
        Draw([=](V2 q) { return SdSegment(q, a, b, rr); },
             {std::min(a.x, b.x) - rr, std::min(a.y, b.y) - rr, std::max(a.x, b.x) + rr,
              std::max(a.y, b.y) + rr},
             p);
    }
    // A chain of capsules, for bows, strings and cracks.
    void Path(std::initializer_list<V2> pts, float r, const Paint& p) {
        // Each link is a separate shape, so the round ends overlap at the joints: a translucent
        // paint is laid twice there, and the outline of a later link runs over the earlier one.
        // Fewer than two points draw nothing.
        std::vector<V2> v(pts);
        for (size_t i = 1; i < v.size(); ++i)
            Capsule(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, r, p);
    }
    // Lets callers write the points as a braced list; the overload below does the work for points
    // computed in a loop.
    void Poly(std::initializer_list<V2> pts, const Paint& p) { Poly(std::vector<V2>(pts), p); }
    void Poly(std::vector<V2> v, const Paint& p) {
        // Starts inside out, so the first point sets all four sides. The points are mapped in
        // place, which is why the vector is taken by value.
        Box bb{1e9f, 1e9f, -1e9f, -1e9f};
        for (V2& q : v) {
            q = Map(q);
            bb = {std::min(bb.x0, q.x), std::min(bb.y0, q.y), std::max(bb.x1, q.x), std::max(bb.y1, q.y)};
        }
        Draw([v](V2 q) { return SdPolygon(q, v); }, bb, p);
    }
    // An annulus, or an arc of it from angle a0 to a1 (degrees, 0 = right, counter-clockwise on screen).
    void Ring(float cx, float cy, float r, float width, const Paint& p, float a0 = 0, float a1 = 360) {
        V2 c = Map({cx, cy});
        float rr = r * k_, hw = width * k_ / 2;
        // A span of 360 degrees or more is a closed ring and skips the angle test, so it has no
        // seam.
        bool full = a1 - a0 >= 360;
        float m0 = a0 * kPi / 180, m1 = a1 * kPi / 180;
        // Centres of the two arc ends. The sine is subtracted because y grows downwards: at 90
        // degrees the end lies at c.y - rr, above the centre.
        V2 e0{c.x + std::cos(m0) * rr, c.y - std::sin(m0) * rr},
            e1{c.x + std::cos(m1) * rr, c.y - std::sin(m1) * rr};
        Draw(
            [=](V2 q) {
                // Distance from the middle line of the band less half its width. Radius 45 with
                // width 2.5 covers 43.75 to 46.25 from the centre.
                float ring = std::abs(Len(q - c) - rr) - hw;
                if (full)
                    return ring;
                // The angle is shifted by whole turns until it is at least a0, then compared with
                // a1. This lets arcs pass through zero: for 200 to 520, a point at 30 degrees
                // becomes 390 and is inside, while one at 180 becomes 540 and is outside.
                float ang = std::atan2(-(q.y - c.y), q.x - c.x) * 180 / kPi;
                while (ang < a0)
                    ang += 360;
                while (ang > a0 + 360)
                    ang -= 360;
                if (ang <= a1)
                    return ring;
                // Outside the arc the nearest part is one of its ends, so the band closes with a
                // round cap of half its width.
                return std::min(Len(q - e0), Len(q - e1)) - hw;
            },
            {c.x - rr - hw, c.y - rr - hw, c.x + rr + hw, c.y + rr + hw}, p);
    }
    // A soft light: full colour at the centre fading to nothing at r; never outlined.
    void Glow(float cx, float cy, float r, Col c) {
        V2 m = Map({cx, cy});
        float rr = r * k_;
        Col clear = Alpha(c, 0);
        // The outline would put a dark rim round a light that is meant to fade out, so it is
        // switched off for this one shape and then restored. The gradient is built from mapped
        // values already, which is what the last argument to Draw states.
        float saved = outline;
        outline = 0;
        Draw([=](V2 q) { return SdCircle(q, m, rr); }, {m.x - rr, m.y - rr, m.x + rr, m.y + rr},
             Paint::R(c, clear, m.x, m.y, rr), true);
        outline = saved;
    }
    // Any shape given by its distance function (design units, after the transform).
    void Custom(const std::function<float(V2)>& sd, Box bounds, const Paint& p) { Draw(sd, bounds, p); }
    // Custom maps neither its distance function nor its bounds, so its callers convert points with
    // this and lengths with K() before building the function. Functions that pass plain frame
    // coordinates to Custom rely on the identity transform being set.
    V2 Map(V2 p) const { return {p.x * k_ + tx_, p.y * k_ + ty_}; }
    float K() const { return k_; }

private:
    // Converts the paint to mapped coordinates unless the caller says it is mapped already, then
    // fills twice: first the shape grown by the outline in the outline colour, then the shape
    // itself on top. The dark pass covers the interior too, so a translucent paint shows it
    // through.
    template <typename F> void Draw(const F& sd, Box bb, const Paint& paintIn, bool mapped = false) {
        Paint paint = paintIn;
        if (!mapped) {
            // Gradient coordinates are given before the transform, like the shapes.
            if (paint.kind == Paint::Kind::Vertical) {
                // Only y matters to a vertical gradient, so the horizontal offset is left out
                // here.
                paint.p0 = paint.p0 * k_ + ty_;
                paint.p1 = paint.p1 * k_ + ty_;
            } else if (paint.kind == Paint::Kind::Radial) {
                V2 c = Map({paint.p0, paint.p1});
                paint.p0 = c.x;
                paint.p1 = c.y;
                paint.p2 *= k_;
            }
        }
        // The outline shrinks and grows with the figure: 1.1 units at scale 0.84 become about
        // 0.92.
        const float ol = outline * k_;
        // Subtracting a constant from a signed distance pushes the edge outwards by that amount
        // all round, which is how one function serves for both the shape and its outline.
        if (ol > 0)
            Fill([&](V2 q) { return sd(q) - ol; }, bb, Paint(outlineColor), ol);
        Fill(sd, bb, paint, 0);
    }

    // Visits the pixels of the bounding box, turns the distance at each centre into coverage and
    // blends the paint in. The cost grows with the box and not with the shape, so tight bounds
    // matter for large pictures.
    template <typename F> void Fill(const F& sd, Box bb, const Paint& paint, float grow) {
        // Two extra pixels beyond the outline leave room for the soft edge. At scale 2.56 that is
        // about 0.78 units.
        float pad = grow + 2 / scale_;
        Box b{bb.x0 - pad, bb.y0 - pad, bb.x1 + pad, bb.y1 + pad};
        if (clip_)
            b = {std::max(b.x0, clip_->x0), std::max(b.y0, clip_->y0), std::min(b.x1, clip_->x1),
                 std::min(b.y1, clip_->y1)};
        // Limited to the pixmap on all sides, so shapes may hang over the edge; one lying wholly
        // outside gives an empty range and the loops do nothing.
        int px0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale_)));
        int py0 = std::max(0, static_cast<int>(std::floor(b.y0 * scale_)));
        int px1 = std::min(pm_.width - 1, static_cast<int>(std::ceil(b.x1 * scale_)));
        int py1 = std::min(pm_.height - 1, static_cast<int>(std::ceil(b.y1 * scale_)));
        const float inv = 1 / scale_;
        for (int py = py0; py <= py1; ++py) {
            for (int px = px0; px <= px1; ++px) {
                // Samples the pixel's centre. With the corner instead, shapes would shift by half
                // a pixel.
                V2 q{(static_cast<float>(px) + 0.5f) * inv, (static_cast<float>(py) + 0.5f) * inv};
                // The distance in pixels becomes a one-pixel ramp: an edge through the centre
                // gives 0.5, half a pixel inside gives 1 and half a pixel outside gives 0. A
                // rectangle ending exactly on the picture's border is therefore still fully opaque
                // there.
                float cover = std::clamp(0.5f - sd(q) * scale_, 0.0f, 1.0f);
                if (cover <= 0)
                    continue;
                Col c = paint.At(q.x, q.y);
                Blend(px, py, c, c.a * cover * alpha);
            }
        }
    }

    // Draws one colour over a pixel stored as 0xAARRGGBB with colour not multiplied by alpha.
    // Half-opaque red over opaque blue gives alpha 1 and half of each. Over an empty pixel the
    // colour is kept and only alpha is lowered, so soft edges pick up no dark fringe.
    void Blend(int x, int y, Col c, float a) {
        if (a <= 0)
            return;
        uint32_t& d = pm_.pixels[static_cast<size_t>(y) * pm_.width + x];
        float da = static_cast<float>(d >> 24) / 255.0f;
        float dr = static_cast<float>((d >> 16) & 0xff) / 255.0f;
        float dg = static_cast<float>((d >> 8) & 0xff) / 255.0f;
        float db = static_cast<float>(d & 0xff) / 255.0f;
        a = std::min(a, 1.0f);
        float oa = a + da * (1 - a);
        // The weighted sum is divided by the resulting alpha because the stored colour is not
        // premultiplied; the test avoids dividing by zero.
        auto ch = [&](float s, float t) { return oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0.0f; };
        auto u8 = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        d = (u8(oa) << 24) | (u8(ch(c.r, dr)) << 16) | (u8(ch(c.g, dg)) << 8) | u8(ch(c.b, db));
    }

    Pixmap& pm_;
    float scale_;
    float tx_ = 0, ty_ = 0, k_ = 1;
    std::optional<Box> clip_;
};

// A repeatable pseudo-random sequence from an id, for brick patterns and tufts of grass.
class Hash {
public:
    // Multiplying spreads small neighbouring seeds over the whole 32-bit range. The added constant
    // keeps seed 0 from starting at state 0, where the shifts in Next would return 0 for good.
    explicit Hash(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    float Next() { // [0, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Uses the upper 24 bits, which a float holds exactly, so the result can come close to 1
        // but does not round up to it.
        return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t s_;
};

// ---------------------------------------------------------------------------------------------------------
// Palettes
// ---------------------------------------------------------------------------------------------------------

struct Palette {
    // The two constants below fill this in field order without naming the fields, so a field added
    // in the middle would shift their values.
    Col primary;   // armour, tunic
    Col secondary; // cloth, trousers
    Col trim;      // edges, belts, emblems
    Col metal;     // helmets, blades
    Col cape;
    Col aura;
    // More than a label: it selects the star or fang emblem, the golem's and dragon's colours and
    // the frame colours of a portrait.
    bool hero;
};

const Palette kHeroPalette{Hex(0x2f6fd6), Hex(0x1d3270),        Hex(0xf4c542), Hex(0xd9e2ef),
                           Hex(0x2456b8), Hex(0xffd966, 0.45f), true};
const Palette kEnemyPalette{Hex(0xb8332a), Hex(0x35232a),        Hex(0x2a2a30), Hex(0x8a8a94),
                            Hex(0x6e1c1a), Hex(0xff3b2f, 0.40f), false};

const Col kSkin = Hex(0xf0c08a);
const Col kWood = Hex(0x8a5a2b);
const Col kDarkWood = Hex(0x5c3a1c);
const Col kStone = Hex(0x9a9aa3);
const Col kGold = Hex(0xf4c542);
const Col kSteel = Hex(0xd6dde6);
const Col kIron = Hex(0x3c3f46);
const Col kInk = Hex(0x1b1420);
const Col kWhite = Hex(0xffffff);
const Col kIce = Hex(0x9fe6ff);
const Col kFire = Hex(0xff8a1e);
const Col kMana = Hex(0x3aa0ff);
const Col kGreen = Hex(0x4caf50);
const Col kPurple = Hex(0x8e44ad);

// ---------------------------------------------------------------------------------------------------------
// Unit figures: one parameterised fighter, front view, feet at (50, 94) of a 100x100 frame
// ---------------------------------------------------------------------------------------------------------

enum class Head {
    // Bare has no headgear and gets just the common face. Skull, Wolf and Demon replace that face
    // and Hood hides it; DrawHead returns early for those four, so a beard set in the Figure has
    // no effect on them.
    Bare,
    Helmet,
    GreatHelm,
    CrossHelm,
    Hood,
    Horned,
    Crown,
    WizardHat,
    FeatherCap,
    Skull,
    Wolf,
    Mask,
    Laurel,
    Halo,
    IceCrown,
    Goggles,
    LongHair,
    Demon,
    WildHair,
    Headband,
};
// Not all of these are drawn by DrawWeapon. Claws, Orbs, Cards and Bomb belong in front of the
// body and are painted by DrawFigure, which also adds small blades to both hands for Daggers.
enum class Weapon {
    None,
    Sword,
    Axe,
    Bow,
    Staff,
    Club,
    Trident,
    Scythe,
    Wand,
    Hammer,
    Spear,
    Daggers,
    Bomb,
    Flask,
    Book,
    Cards,
    Wrench,
    Bolt,
    Crescent,
    Claws,
    Orbs,
    GreatSword,
};
enum class Shield { None, Round, Kite, Tower };
// Hero and Boss take the glow from the palette, so its colour follows the side, while Storm has
// its own light blue. Boss also turns feathered wings dark.
enum class Aura { None, Hero, Boss, Storm };

// Describes a fighter as choices and proportions. The defaults make a plain soldier, so UnitFigure
// and TownsfolkFigure set just what differs. DrawFigure reads it together with a Palette, which
// carries the side's colours.
struct Figure {
    float height = 1; // 1: the standard soldier; bosses and heroes stand taller
    float bulk = 1;   // width of body and limbs
    Col skin = kSkin;
    Head head = Head::Bare;
    Weapon weapon = Weapon::None;
    Shield shield = Shield::None;
    bool cape = false;
    // Replaces the legs and is tested before bareChest for the body, so with both set the robe is
    // drawn. It also leaves out the shoulder pieces.
    bool robe = false;
    bool batWings = false;
    bool featherWings = false;
    bool tail = false;
    bool beard = false;
    // Lifts the figure 12 units while its shadow stays on the ground and gets fainter.
    bool hover = false;
    bool bareChest = false;
    bool plate = false; // heavy armour: bigger pauldrons, metal limbs
    Col accent = kGold; // the kind's own colour: orbs, plumes, glows
    Col beardColor = Hex(0xd9822b);
    Aura aura = Aura::None;
    float alpha = 1;
};

// Where a figure is put: design-space offset and scale of the whole 100x100 frame.
struct Place {
    // A point p of the frame lands at p * k + (tx, ty). With {8, 2, 0.84} the feet at (50, 94) go
    // to (50, 80.96).
    float tx = 0, ty = 0, k = 1;
};

// Draws a weapon upright around the hand at (hx, hy), in the figure's own coordinates under the
// transform already set; subtracting from hy goes up. It takes metal and trim from the palette and
// magic colours from the figure's accent. The outline in force is used and not changed.
void DrawWeapon(Painter& p, const Figure& f, const Palette& pal, float hx, float hy) {
    const Col shaft = kWood;
    switch (f.weapon) {
    case Weapon::None:
    // Nothing at the hand for these: apart from None, DrawFigure paints them later, in front of
    // the body.
    case Weapon::Claws:
    case Weapon::Orbs:
    case Weapon::Cards:
        break;
    case Weapon::Sword:
        p.Poly({{hx - 2, hy - 3}, {hx + 2, hy - 3}, {hx + 2, hy - 28}, {hx, hy - 32}, {hx - 2, hy - 28}},
               Paint::V(Light(pal.metal, 0.5f), pal.metal, hy - 32, hy));
        p.Rect(hx - 6, hy - 4, hx + 6, hy - 1.5f, 1, pal.trim);
        p.Circle(hx, hy + 3, 1.8f, pal.trim);
        break;
    case Weapon::GreatSword:
        p.Poly({{hx - 3, hy - 3}, {hx + 3, hy - 3}, {hx + 3, hy - 40}, {hx, hy - 46}, {hx - 3, hy - 40}},
               Paint::V(Light(pal.metal, 0.6f), pal.metal, hy - 46, hy));
        p.Rect(hx - 8, hy - 5, hx + 8, hy - 2, 1, pal.trim);
        p.Capsule(hx, hy - 2, hx, hy + 6, 1.5f, kDarkWood);
        break;
    case Weapon::Axe:
        p.Capsule(hx, hy + 8, hx, hy - 26, 1.6f, shaft);
        p.Poly({{hx, hy - 26}, {hx - 12, hy - 32}, {hx - 14, hy - 22}, {hx - 12, hy - 13}, {hx, hy - 18}},
               Paint::V(Light(pal.metal, 0.4f), pal.metal, hy - 32, hy - 13));
        break;
    case Weapon::Bow: {
        // Held out in the hand at (hx, hy): the limbs bulge outwards, the string crosses the hand.
        const float r = 19, cx = hx - r + 3, cy = hy - 4;
        // The arc's centre lies 16 units left of the hand, so its outermost point falls 3 units to
        // the right of it. The angles -58 to 58 open the bow to the left.
        p.Ring(cx, cy, r, 2.6f, Paint::V(Light(kWood, 0.2f), kDarkWood, cy - r, cy + r), -58, 58);
        // The string's ends use the same radius and angle as the arc, so it meets the tips of the
        // limbs. Change the 58 here and in the ring together.
        V2 top{cx + r * std::cos(58 * kPi / 180), cy - r * std::sin(58 * kPi / 180)};
        V2 bottom{cx + r * std::cos(58 * kPi / 180), cy + r * std::sin(58 * kPi / 180)};
        p.Capsule(top.x, top.y, bottom.x, bottom.y, 0.45f, Hex(0xeeeeee));
        p.Capsule(top.x - 1, cy, hx + 6, cy, 0.9f, Hex(0xb58a55));
        p.Poly({{hx + 6, cy - 2.5f}, {hx + 11, cy}, {hx + 6, cy + 2.5f}}, kSteel);
        break;
    }
    case Weapon::Staff:
        p.Capsule(hx, hy + 26, hx, hy - 34, 1.6f, shaft);
        p.Glow(hx, hy - 37, 9, Alpha(f.accent, 0.7f));
        p.Circle(hx, hy - 37, 4.2f, Paint::R(Light(f.accent, 0.7f), f.accent, hx - 1, hy - 38, 4.2f));
        break;
    case Weapon::Crescent:
        p.Capsule(hx, hy + 26, hx, hy - 30, 1.5f, Light(pal.metal, 0.3f));
        p.Glow(hx, hy - 36, 10, Alpha(f.accent, 0.6f));
        {
            // Custom takes mapped coordinates, so centres go through Map and radii are multiplied
            // by K; without that the moon would stay behind when the figure is scaled.
            V2 c = p.Map({hx, hy - 36});
            V2 c2 = p.Map({hx + 3.5f, hy - 38});
            float r = 7 * p.K(), r2 = 6 * p.K();
            // The larger of one distance and the negative of another means inside the first circle
            // and outside the second. Cutting a circle of radius 6, shifted right and up, out of
            // one of radius 7 leaves the crescent.
            p.Custom([=](V2 q) { return std::max(SdCircle(q, c, r), -SdCircle(q, c2, r2)); },
                     {c.x - r, c.y - r, c.x + r, c.y + r}, Light(f.accent, 0.6f));
        }
        break;
    case Weapon::Club:
        p.Poly({{hx - 2, hy + 3}, {hx + 2, hy + 3}, {hx + 6, hy - 26}, {hx - 6, hy - 26}},
               Paint::V(Hex(0xa0703a), kDarkWood, hy - 30, hy));
        p.Circle(hx, hy - 27, 6.5f, Hex(0x9a6a34));
        p.Circle(hx - 3, hy - 22, 1.2f, Hex(0xdddddd));
        p.Circle(hx + 3, hy - 28, 1.2f, Hex(0xdddddd));
        break;
    case Weapon::Trident:
        p.Capsule(hx, hy + 24, hx, hy - 30, 1.5f, pal.metal);
        p.Path({{hx - 7, hy - 38}, {hx - 7, hy - 30}, {hx + 7, hy - 30}, {hx + 7, hy - 38}}, 1.3f, pal.metal);
        p.Poly({{hx - 2, hy - 30}, {hx + 2, hy - 30}, {hx, hy - 42}}, pal.metal);
        break;
    case Weapon::Scythe:
        p.Capsule(hx, hy + 26, hx, hy - 36, 1.6f, kDarkWood);
        p.Poly({{hx, hy - 36}, {hx + 24, hy - 30}, {hx + 30, hy - 22}, {hx + 18, hy - 29}, {hx, hy - 31}},
               Paint::V(Light(pal.metal, 0.5f), pal.metal, hy - 36, hy - 22));
        break;
    case Weapon::Wand:
        p.Capsule(hx, hy + 2, hx - 3, hy - 14, 1.1f, kDarkWood);
        p.Glow(hx - 3, hy - 16, 7, Alpha(f.accent, 0.8f));
        p.Poly({{hx - 3, hy - 21},
                {hx - 1.5f, hy - 17.5f},
                {hx + 2, hy - 16},
                {hx - 1.5f, hy - 14.5f},
                {hx - 3, hy - 11},
                {hx - 4.5f, hy - 14.5f},
                {hx - 8, hy - 16},
                {hx - 4.5f, hy - 17.5f}},
               Light(f.accent, 0.6f));
        break;
    case Weapon::Hammer:
        p.Capsule(hx, hy + 8, hx, hy - 24, 1.6f, shaft);
        p.Rect(hx - 8, hy - 32, hx + 8, hy - 22, 2,
               Paint::V(Light(pal.metal, 0.4f), pal.metal, hy - 32, hy - 22));
        p.Rect(hx - 8, hy - 28, hx + 8, hy - 26, 0.5f, pal.trim);
        break;
    case Weapon::Spear:
        p.Capsule(hx, hy + 26, hx, hy - 32, 1.4f, shaft);
        p.Poly({{hx - 3.5f, hy - 31}, {hx + 3.5f, hy - 31}, {hx, hy - 44}}, f.accent);
        break;
    case Weapon::Daggers:
        p.Poly({{hx - 1.5f, hy - 2}, {hx + 1.5f, hy - 2}, {hx, hy - 15}}, Light(pal.metal, 0.5f));
        break;
    case Weapon::Bomb:
        break; // drawn in front of the body
    case Weapon::Flask:
        p.Poly({{hx - 1.8f, hy - 14},
                {hx + 1.8f, hy - 14},
                {hx + 1.8f, hy - 10},
                {hx + 6, hy - 3},
                {hx + 5, hy + 1},
                {hx - 5, hy + 1},
                {hx - 6, hy - 3},
                {hx - 1.8f, hy - 10}},
               Alpha(Hex(0xdff6ff), 0.9f));
        // The liquid repeats the flask's lower outline slightly narrower, so the glass shows as a
        // rim round it.
        p.Poly({{hx + 4.8f, hy - 4}, {hx + 4.5f, hy + 0.5f}, {hx - 4.5f, hy + 0.5f}, {hx - 4.8f, hy - 4}},
               f.accent);
        p.Glow(hx, hy - 3, 8, Alpha(f.accent, 0.5f));
        break;
    case Weapon::Book:
        p.Rect(hx - 7, hy - 9, hx + 7, hy + 1, 1, Hex(0x7a1f1f));
        p.Rect(hx - 6, hy - 8, hx + 6, hy - 1, 0.5f, Hex(0xfff3d6));
        p.Capsule(hx, hy - 8, hx, hy - 1, 0.4f, Hex(0x7a1f1f));
        break;
    case Weapon::Wrench:
        p.Capsule(hx, hy + 4, hx, hy - 18, 1.8f, pal.metal);
        p.Path({{hx - 4, hy - 26}, {hx - 4, hy - 19}, {hx + 4, hy - 19}, {hx + 4, hy - 26}}, 1.6f, pal.metal);
        break;
    case Weapon::Bolt:
        p.Glow(hx, hy - 16, 12, Alpha(Hex(0xfff27a), 0.6f));
        p.Poly({{hx + 2, hy - 34},
                {hx - 6, hy - 14},
                {hx - 1, hy - 14},
                {hx - 4, hy + 2},
                {hx + 6, hy - 20},
                {hx + 1, hy - 20}},
               Hex(0xfff27a));
        break;
    }
}

// Draws the head about (50, 32) with a face of radius 9.5. Heads that need a face of their own are
// finished in the first switch and return. The rest get hair or hood behind, then the common face,
// eyes and beard, and finally the headgear of the second switch on top.
void DrawHead(Painter& p, const Figure& f, const Palette& pal) {
    const float cx = 50, cy = 32;
    const Col eye = kInk;
    // The gradient's centre is shifted up and to the left, which gives the flat circle some
    // roundness.
    auto face = [&](Col skin, float r) {
        p.Circle(cx, cy, r, Paint::R(Light(skin, 0.15f), Dark(skin, 0.12f), cx - 2, cy - 3, r));
    };
    // The figure's outline of 1.1 would nearly double dots of radius 1.3, so it is switched off
    // for them and restored afterwards.
    auto eyes = [&](Col c, float y = 32.5f) {
        float saved = p.outline;
        p.outline = 0;
        p.Circle(cx - 3.5f, y, 1.3f, c);
        p.Circle(cx + 3.5f, y, 1.3f, c);
        p.outline = saved;
    };
    switch (f.head) {
    case Head::Skull: {
        const Col bone = Hex(0xe8e2cc);
        p.Circle(cx, cy - 1, 9.5f, bone);
        p.Rect(cx - 5, cy + 4, cx + 5, cy + 10, 2, bone);
        float saved = p.outline;
        p.outline = 0;
        p.Circle(cx - 3.8f, cy, 2.6f, kInk);
        p.Circle(cx + 3.8f, cy, 2.6f, kInk);
        p.Circle(cx - 3.8f, cy, 1, Hex(0xff4a2a));
        p.Circle(cx + 3.8f, cy, 1, Hex(0xff4a2a));
        p.Poly({{cx, cy + 3}, {cx - 1.5f, cy + 6}, {cx + 1.5f, cy + 6}}, kInk);
        // Five thin dark bars at x 46, 48, 50, 52 and 54 divide the jaw into teeth.
        for (int i = -2; i <= 2; ++i)
            p.Rect(cx + i * 2 - 0.4f, cy + 7, cx + i * 2 + 0.4f, cy + 10, 0, Dark(bone, 0.5f));
        p.outline = saved;
        // The same outline as Head::Crown, written in absolute coordinates. It assumes the head's
        // centre at (50, 32) and would not follow a change of cx or cy.
        p.Poly({{40, 24}, {40, 17}, {44, 21}, {47, 14}, {50, 20}, {53, 14}, {56, 21}, {60, 17}, {60, 24}},
               Paint::V(Light(kGold, 0.3f), Dark(kGold, 0.2f), 14, 24));
        return;
    }
    case Head::Wolf: {
        const Col fur = Hex(0x6b6259);
        // The ears go first so that the face covers their roots; the horns of the demon head work
        // the same way.
        p.Poly({{cx - 9, cy - 4}, {cx - 11, cy - 17}, {cx - 3, cy - 9}}, fur);
        p.Poly({{cx + 9, cy - 4}, {cx + 11, cy - 17}, {cx + 3, cy - 9}}, fur);
        face(fur, 10);
        p.Ellipse(cx, cy + 6, 5.5f, 4.5f, Light(fur, 0.35f));
        float saved = p.outline;
        p.outline = 0;
        p.Circle(cx, cy + 3.5f, 1.8f, kInk);
        p.Poly({{cx - 3, cy + 8}, {cx - 2, cy + 11}, {cx - 1, cy + 8}}, kWhite);
        p.Poly({{cx + 1, cy + 8}, {cx + 2, cy + 11}, {cx + 3, cy + 8}}, kWhite);
        p.outline = saved;
        // Placed higher than the default so that the eyes clear the light muzzle.
        eyes(Hex(0xffd23a), cy - 2);
        return;
    }
    case Head::Demon: {
        p.Poly({{cx - 7, cy - 6}, {cx - 15, cy - 20}, {cx - 4, cy - 9}}, Hex(0x2a2024));
        p.Poly({{cx + 7, cy - 6}, {cx + 15, cy - 20}, {cx + 4, cy - 9}}, Hex(0x2a2024));
        face(f.skin, 9.5f);
        eyes(Hex(0xffe14a));
        p.Poly({{cx - 3, cy + 5}, {cx + 3, cy + 5}, {cx, cy + 7}}, kWhite);
        return;
    }
    default:
        break;
    }

    // This hair hangs behind the head, so it has to be painted before the face. The fringe and the
    // small crescent follow in the second switch.
    if (f.head == Head::LongHair)
        p.Poly({{cx - 11, cy - 4}, {cx + 11, cy - 4}, {cx + 13, cy + 20}, {cx - 13, cy + 20}},
               Paint::V(Hex(0xeef1ff), Hex(0xb7c0e6), cy - 4, cy + 20));
    // The hood takes the place of face, beard and headgear: a darkened skin circle makes the
    // shadow inside it, and the eyes shine in the lightened accent colour, or in white if the
    // accent is fully transparent.
    if (f.head == Head::Hood) {
        p.Poly({{cx, cy - 16}, {cx + 12, cy - 4}, {cx + 12, cy + 11}, {cx - 12, cy + 11}, {cx - 12, cy - 4}},
               Paint::V(Light(pal.secondary, 0.2f), pal.secondary, cy - 16, cy + 11));
        float saved = p.outline;
        p.outline = 0;
        p.Circle(cx, cy + 1, 7.2f, Dark(f.skin, 0.55f));
        p.outline = saved;
        eyes(f.accent.a > 0 ? Light(f.accent, 0.3f) : Hex(0xffffff), cy + 1);
        return;
    }
    face(f.skin, 9.5f);
    eyes(eye);
    // After the face and before the headgear, so a helmet's nose guard still lies over the beard.
    if (f.beard)
        p.Poly({{cx - 8, cy + 3}, {cx + 8, cy + 3}, {cx + 6, cy + 13}, {cx, cy + 17}, {cx - 6, cy + 13}},
               Paint::V(Light(f.beardColor, 0.2f), f.beardColor, cy + 3, cy + 17));
    switch (f.head) {
    case Head::Helmet:
    case Head::Horned: {
        V2 c = p.Map({cx, cy - 1});
        float r = 10.8f * p.K();
        // Mapped height of the helmet's lower edge. The dome is the circle of radius 10.8 limited
        // to what lies above this line.
        float cut = p.Map({0, cy - 0.5f}).y;
        // Drawn before the dome, which then hides the ends where the horns join it.
        if (f.head == Head::Horned) {
            p.Poly({{cx - 9, cy - 5}, {cx - 19, cy - 16}, {cx - 15, cy - 2}}, Hex(0xf1ead2));
            p.Poly({{cx + 9, cy - 5}, {cx + 19, cy - 16}, {cx + 15, cy - 2}}, Hex(0xf1ead2));
        }
        // Taking the larger of the circle's distance and q.y - cut keeps points that satisfy both,
        // inside the circle and above the line. The bounds stop at the same line.
        p.Custom([=](V2 q) { return std::max(SdCircle(q, c, r), q.y - cut); },
                 {c.x - r, c.y - r, c.x + r, cut},
                 Paint::V(Light(pal.metal, 0.45f), Dark(pal.metal, 0.1f), p.Map({0, cy - 12}).y, cut));
        p.Rect(cx - 11, cy - 2, cx + 11, cy + 0.5f, 0.8f, pal.trim);
        p.Rect(cx - 1, cy - 1, cx + 1, cy + 5, 0.5f, pal.metal);
        if (f.head == Head::Helmet)
            p.Capsule(cx, cy - 11, cx + 4, cy - 16, 2.2f, f.accent);
        break;
    }
    case Head::GreatHelm:
    case Head::CrossHelm:
        p.Rect(cx - 10.5f, cy - 11, cx + 10.5f, cy + 9, 4,
               Paint::V(Light(pal.metal, 0.45f), Dark(pal.metal, 0.15f), cy - 11, cy + 9));
        p.Rect(cx - 7.5f, cy - 1.5f, cx + 7.5f, cy + 1.2f, 0.5f, kInk);
        // The two closed helmets share the box and the eye slit; the cross and plume, or the plain
        // band, tell them apart.
        if (f.head == Head::CrossHelm) {
            p.Rect(cx - 0.9f, cy + 1.5f, cx + 0.9f, cy + 8, 0, pal.trim);
            p.Capsule(cx, cy - 11, cx, cy - 15, 2.4f, f.accent);
        } else {
            p.Rect(cx - 10.5f, cy + 3, cx + 10.5f, cy + 4.5f, 0, pal.trim);
        }
        break;
    case Head::Crown:
        p.Poly({{40, 24}, {40, 17}, {44, 21}, {47, 14}, {50, 20}, {53, 14}, {56, 21}, {60, 17}, {60, 24}},
               Paint::V(Light(kGold, 0.4f), Dark(kGold, 0.15f), 14, 24));
        p.Circle(50, 21.5f, 1.4f, f.accent);
        break;
    case Head::WizardHat:
        p.Ellipse(cx, cy - 7, 14, 3.2f, pal.secondary);
        p.Poly({{cx - 9, cy - 7}, {cx + 9, cy - 7}, {cx + 6, cy - 22}, {cx + 1, cy - 30}, {cx - 3, cy - 21}},
               Paint::V(Light(pal.secondary, 0.25f), pal.secondary, cy - 30, cy - 7));
        p.Rect(cx - 8.5f, cy - 10, cx + 8.5f, cy - 7.5f, 0.5f, f.accent);
        break;
    case Head::FeatherCap:
        p.Poly({{cx - 11, cy - 4}, {cx + 11, cy - 4}, {cx + 7, cy - 13}, {cx - 6, cy - 12}}, Hex(0x3f8f3a));
        p.Capsule(cx + 6, cy - 10, cx + 15, cy - 20, 1.6f, Hex(0xe0402f));
        break;
    case Head::Mask:
        p.Rect(cx - 10, cy + 2, cx + 10, cy + 10, 3, pal.secondary);
        p.Rect(cx - 10, cy - 8, cx + 10, cy - 3.5f, 1.5f, pal.secondary);
        p.Capsule(cx + 10, cy - 6, cx + 16, cy - 2, 1.2f, pal.primary);
        break;
    case Head::Laurel:
        p.Ring(cx, cy - 1, 10, 2.6f, Hex(0x5fae4e), 20, 160);
        break;
    case Head::Halo:
        p.Ring(cx, cy - 15, 7, 1.6f, Light(kGold, 0.3f));
        p.Poly({{cx - 10, cy - 4}, {cx + 10, cy - 4}, {cx + 8, cy - 11}, {cx - 8, cy - 11}}, Hex(0xf7e27c));
        break;
    case Head::IceCrown:
        p.Poly({{cx - 10, cy - 6},
                {cx - 9, cy - 15},
                {cx - 5, cy - 9},
                {cx - 2, cy - 20},
                {cx + 1, cy - 9},
                {cx + 5, cy - 16},
                {cx + 7, cy - 8},
                {cx + 10, cy - 13},
                {cx + 10, cy - 6}},
               Paint::V(kWhite, kIce, cy - 20, cy - 6));
        break;
    case Head::Goggles:
        p.Rect(cx - 10, cy - 10, cx + 10, cy - 4, 3, Hex(0x6b4a2b));
        p.Circle(cx - 4, cy - 6, 3, Hex(0xc98a2c));
        p.Circle(cx + 4, cy - 6, 3, Hex(0xc98a2c));
        p.Circle(cx - 4, cy - 6, 1.8f, Hex(0x9fe0ff));
        p.Circle(cx + 4, cy - 6, 1.8f, Hex(0x9fe0ff));
        break;
    case Head::LongHair:
        p.Poly({{cx - 10, cy - 2},
                {cx - 9, cy - 8},
                {cx, cy - 11},
                {cx + 9, cy - 8},
                {cx + 10, cy - 2},
                {cx + 4, cy - 6},
                {cx - 4, cy - 6}},
               Hex(0xeef1ff));
        // Centres and radii are computed once in the capture list and not per pixel. The bounds
        // are the whole frame, so this small crescent tests many more pixels than it fills.
        p.Custom([c = p.Map({cx, cy - 12}), c2 = p.Map({cx + 2, cy - 13}), r = 4 * p.K(),
                  r2 = 3.4f * p.K()](V2 q) { return std::max(SdCircle(q, c, r), -SdCircle(q, c2, r2)); },
                 {0, 0, 100, 100}, Light(f.accent, 0.5f));
        break;
    case Head::WildHair:
        p.Poly({{cx - 11, cy - 2},
                {cx - 15, cy - 12},
                {cx - 7, cy - 9},
                {cx - 6, cy - 18},
                {cx - 1, cy - 10},
                {cx + 3, cy - 19},
                {cx + 5, cy - 9},
                {cx + 13, cy - 15},
                {cx + 11, cy - 2}},
               Hex(0x2b2f3a));
        break;
    case Head::Headband:
        p.Rect(cx - 10, cy - 6, cx + 10, cy - 3, 1, f.accent);
        break;
    default:
        break;
    }
}

// Paints one fighter from back to front: shadow, glow, wings, tail, cape, legs, weapon, body,
// arms, head, then whatever is held before the body. The order is what makes parts overlap
// correctly. On return the opacity is restored, the outline is 0 and the transform is the plain
// placement without the figure's height.
void DrawFigure(Painter& p, const Figure& f, const Palette& pal, Place at = {}) {
    // Standard coordinates: x 0..100, feet at y 94; the figure scales about its feet.
    const float k = f.height;
    const float floatUp = f.hover ? 12.0f : 0.0f;
    const float savedAlpha = p.alpha;
    // Multiplies into the painter's opacity instead of replacing it, so a figure can be faded as
    // part of a faded whole. Overlapping parts of a translucent figure show through each other,
    // since each shape is blended on its own.
    p.alpha = savedAlpha * f.alpha;
    p.outline = 0;
    // Ground shadow stays on the ground even for fliers.
    p.SetTransform(at.tx, at.ty, at.k);
    // The figure's scale is not in the transform yet, so height and bulk are multiplied in by
    // hand. At height 1.3 and bulk 1 the shadow is 26 units to each side.
    p.Ellipse(50, 94, 20 * f.bulk * k, 3.6f * k, Hex(0x000000, f.hover ? 0.22f : 0.32f));
    if (f.aura != Aura::None) {
        Col c = f.aura == Aura::Hero ? pal.aura : f.aura == Aura::Boss ? pal.aura : Hex(0x7fe3ff, 0.5f);
        // Centred on the middle of the body: at height 1 that is y 54, and a hovering figure takes
        // the glow up with it.
        p.Glow(50, 94 - 40 * k - floatUp, 46 * k, c);
    }
    // Scales about the feet and then places the frame. At height 1.3 the offset is (-15, -28.2):
    // the feet at (50, 94) map back to (50, 94), while the head's centre rises from y 32 to 13.4.
    // A change to the feet's position would have to be made in this formula as well.
    p.SetTransform(at.tx + (50 - 50 * k) * at.k, at.ty + (94 - 94 * k - floatUp) * at.k, k * at.k);
    p.outline = 1.1f;
    const float b = f.bulk;
    const Col primary = pal.primary;

    // Four overlapping feathers on each side at 30, 48, 66 and 84 degrees from the horizontal.
    // They get shorter, from 30 down to 21 units, as well as thinner and darker. The sign in side
    // mirrors them about x 50.
    if (f.featherWings) {
        const Col w = f.aura == Aura::Boss ? Hex(0x26232b) : Hex(0xf6f3ea);
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 4; ++i) {
                float a = (30 + i * 18) * kPi / 180;
                float len = 30 - i * 3.0f;
                p.Capsule(50 + side * 8, 48, 50 + side * (8 + std::cos(a) * len), 48 - std::sin(a) * len + 10,
                          3.6f - i * 0.4f, Mix(w, Dark(w, 0.3f), i * 0.2f));
            }
    }
    // The two outlines mirror each other about x 50, so a point changed on one side needs its twin
    // changed to 100 - x.
    if (f.batWings) {
        const Col m = Dark(pal.secondary, 0.1f);
        p.Poly({{46, 48}, {22, 26}, {12, 40}, {18, 40}, {14, 54}, {24, 48}, {26, 60}, {42, 56}}, m);
        p.Poly({{54, 48}, {78, 26}, {88, 40}, {82, 40}, {86, 54}, {76, 48}, {74, 60}, {58, 56}}, m);
    }
    if (f.tail)
        p.Path({{54, 70}, {66, 80}, {74, 74}, {78, 66}}, 1.4f, Dark(f.skin, 0.2f));
    // Behind legs and body, and widened by the bulk so that it still shows past a broad figure.
    if (f.cape)
        p.Poly({{50 - 13 * b, 44}, {50 + 13 * b, 44}, {50 + 20 * b, 88}, {50, 85}, {50 - 20 * b, 88}},
               Paint::V(pal.cape, Dark(pal.cape, 0.35f), 44, 88));

    const float hipY = 68;
    // A robe reaches to y 93 and takes the place of legs and boots.
    if (!f.robe) {
        const Col legs = f.plate ? pal.metal : pal.secondary;
        p.Capsule(50 - 5 * b, hipY, 50 - 6.5f * b, 90, 4.4f * b, Paint::V(Light(legs, 0.1f), legs, hipY, 90));
        p.Capsule(50 + 5 * b, hipY, 50 + 6.5f * b, 90, 4.4f * b, Paint::V(Light(legs, 0.1f), legs, hipY, 90));
        p.Rect(50 - 11.5f * b, 88, 50 - 3 * b, 94, 2.5f, Hex(0x3b2a1e));
        p.Rect(50 + 3 * b, 88, 50 + 11.5f * b, 94, 2.5f, Hex(0x3b2a1e));
    }
    // Weapon behind the hand that holds it.
    const float hx = 50 - 17 * b, hy = 63;
    // The weapon hand is at x 33 for bulk 1. Painting the weapon before body, sleeve and fist puts
    // the grip inside the hand. The bow is held in the other hand and waits until the arms are
    // done.
    if (f.weapon != Weapon::Bow)
        DrawWeapon(p, f, pal, hx, hy);

    if (f.robe) {
        p.Poly({{50 - 12 * b, 43}, {50 + 12 * b, 43}, {50 + 19 * b, 93}, {50 - 19 * b, 93}},
               Paint::V(Light(primary, 0.15f), Dark(primary, 0.25f), 43, 93));
        p.Rect(50 - 2.5f, 44, 50 + 2.5f, 93, 0, Alpha(pal.trim, 0.85f));
        p.Rect(50 - 12.5f * b, 62, 50 + 12.5f * b, 65, 1, pal.trim);
    } else if (f.bareChest) {
        p.Rect(50 - 13 * b, 42, 50 + 13 * b, 70, 6,
               Paint::V(Light(f.skin, 0.1f), Dark(f.skin, 0.15f), 42, 70));
        p.Rect(50 - 13.5f * b, 62, 50 + 13.5f * b, 74, 3, Paint::V(primary, Dark(primary, 0.3f), 62, 74));
        p.Capsule(50 - 12 * b, 44, 50 + 8 * b, 62, 1.6f, pal.trim);
    } else {
        p.Rect(50 - 12 * b, 42, 50 + 12 * b, 71, 5,
               Paint::V(Light(primary, 0.25f), Dark(primary, 0.2f), 42, 71));
        p.Rect(50 - 12.5f * b, 62, 50 + 12.5f * b, 66, 1, pal.trim);
        // Emblem: a gold star for the castle, a dark fang for the raiders.
        float saved = p.outline;
        // The emblem is only some 11 units across, so a thinner line keeps its shape readable.
        p.outline = 0.6f;
        if (pal.hero)
            p.Poly({{50, 47},
                    {51.6f, 51},
                    {55.5f, 51.2f},
                    {52.4f, 53.6f},
                    {53.5f, 57.5f},
                    {50, 55.2f},
                    {46.5f, 57.5f},
                    {47.6f, 53.6f},
                    {44.5f, 51.2f},
                    {48.4f, 51}},
                   pal.trim);
        else
            p.Poly({{46, 48}, {54, 48}, {50, 58}}, pal.trim);
        p.outline = saved;
    }
    // Shoulders and arms.
    const Col sleeve = f.bareChest ? f.skin : f.plate ? pal.metal : primary;
    // Sleeves run from the shoulders at y 46 to the hands at y 62, spreading with the bulk. The
    // gradient ends at hy so both arms are shaded alike.
    p.Capsule(50 - 13 * b, 46, hx, hy - 1, 3.8f * b, Paint::V(Light(sleeve, 0.15f), sleeve, 46, hy));
    p.Capsule(50 + 13 * b, 46, 50 + 17 * b, hy - 1, 3.8f * b, Paint::V(Light(sleeve, 0.15f), sleeve, 46, hy));
    // Shoulder pieces suit armour and tunics, not bare skin or robes. Heavy armour gets larger
    // ones in metal; otherwise they take the trim colour.
    if (!f.bareChest && !f.robe) {
        const float pr = f.plate ? 6.5f : 5.0f;
        p.Circle(
            50 - 12.5f * b, 45.5f, pr * b,
            Paint::V(Light(f.plate ? pal.metal : pal.trim, 0.3f), f.plate ? pal.metal : pal.trim, 40, 50));
        p.Circle(
            50 + 12.5f * b, 45.5f, pr * b,
            Paint::V(Light(f.plate ? pal.metal : pal.trim, 0.3f), f.plate ? pal.metal : pal.trim, 40, 50));
    }
    // The fists come after the sleeves and the weapon, covering the sleeve ends and the grip.
    p.Circle(hx, hy, 3.2f * b, f.skin);
    p.Circle(50 + 17 * b, hy, 3.2f * b, f.skin);
    // Three short points below each hand. Their bases are 2.2 units apart and their tips 3.0, so
    // they fan out slightly.
    if (f.weapon == Weapon::Claws || f.weapon == Weapon::Daggers) {
        for (float sx : {hx, 50 + 17 * b})
            for (int i = -1; i <= 1; ++i)
                p.Poly(
                    {{sx + i * 2.2f - 0.9f, hy + 2}, {sx + i * 2.2f + 0.9f, hy + 2}, {sx + i * 3.0f, hy + 8}},
                    kWhite);
    }
    // In the other hand, and after the arms, so the bow lies in front of the body.
    if (f.weapon == Weapon::Bow)
        DrawWeapon(p, f, pal, 50 + 17 * b, hy);

    DrawHead(p, f, pal);

    if (f.weapon == Weapon::Bomb) {
        p.Circle(50, 70, 11, Paint::R(Hex(0x5a5a66), Hex(0x15151a), 46, 66, 12));
        p.Circle(46, 66, 2.5f, Hex(0xffffff, 0.5f));
        p.Path({{55, 60}, {58, 56}, {62, 55}}, 1.1f, Hex(0xc9a064));
        p.Glow(62, 54, 6, Hex(0xffd23a, 0.9f));
        p.Circle(62, 54, 1.8f, Hex(0xfff3b0));
    }
    if (f.weapon == Weapon::Orbs) {
        const Col elems[4] = {kFire, kIce, Hex(0x7ed957), Hex(0xd9a441)};
        for (int i = 0; i < 4; ++i) {
            // The angles are 200, 247, 294 and 341 degrees, where the sine is negative, so the
            // orbs hang in a flat arch over the upper body. The first sits at about (25.6, 42.5).
            float a = (200 + i * 47) * kPi / 180;
            float ox = 50 + std::cos(a) * 26, oy = 48 + std::sin(a) * 16;
            p.Glow(ox, oy, 7, Alpha(elems[i], 0.7f));
            p.Circle(ox, oy, 3.2f, elems[i]);
        }
    }
    if (f.weapon == Weapon::Cards) {
        for (int i = 0; i < 3; ++i) {
            // Cards stand at x 26, 50 and 74, with the middle one raised by 8 and the outer ones
            // tilted 0.3 radians either way, like a fanned hand.
            float cx = 26 + i * 24.0f, cy = 36 - (i == 1 ? 8.0f : 0.0f);
            float t = (i - 1) * 0.3f;
            // Turns a corner given relative to the card's centre and moves it into place; both the
            // card and its inner panel use it, so they stay aligned.
            auto rot = [&](float x, float y) {
                return V2{cx + x * std::cos(t) - y * std::sin(t), cy + x * std::sin(t) + y * std::cos(t)};
            };
            p.Poly({rot(-5, -7), rot(5, -7), rot(5, 7), rot(-5, 7)}, Hex(0xfdf3d8));
            p.Poly({rot(-3.5f, -5.5f), rot(3.5f, -5.5f), rot(3.5f, 5.5f), rot(-3.5f, 5.5f)},
                   Alpha(f.accent, 0.9f));
            p.Circle(cx, cy, 1.5f, pal.trim);
        }
    }
    // Shields are carried in front.
    const float sx = 50 + 18 * b, sy = 60;
    // Held on the side away from the weapon hand and painted last, so a shield covers the arm and
    // part of the body.
    switch (f.shield) {
    case Shield::None:
        break;
    case Shield::Round:
        p.Circle(sx, sy, 10.5f, Paint::R(Light(primary, 0.25f), Dark(primary, 0.2f), sx - 3, sy - 3, 11));
        p.Ring(sx, sy, 9.5f, 1.6f, pal.trim);
        p.Circle(sx, sy, 2.8f, pal.metal);
        break;
    case Shield::Kite:
        p.Poly({{sx - 9, sy - 12}, {sx + 9, sy - 12}, {sx + 9, sy}, {sx, sy + 16}, {sx - 9, sy}},
               Paint::V(Light(primary, 0.2f), Dark(primary, 0.2f), sy - 12, sy + 16));
        p.Rect(sx - 1.2f, sy - 10, sx + 1.2f, sy + 9, 0, pal.trim);
        p.Rect(sx - 6.5f, sy - 5, sx + 6.5f, sy - 2.5f, 0, pal.trim);
        break;
    case Shield::Tower:
        p.Rect(sx - 10, sy - 18, sx + 10, sy + 16, 3,
               Paint::V(Light(pal.metal, 0.2f), Dark(pal.metal, 0.25f), sy - 18, sy + 16));
        p.Rect(sx - 7, sy - 15, sx + 7, sy + 13, 2,
               Paint::V(Light(primary, 0.2f), Dark(primary, 0.25f), sy - 15, sy + 13));
        p.Rect(sx - 7, sy - 2, sx + 7, sy + 0.5f, 0, pal.trim);
        break;
    }
    p.outline = 0;
    p.alpha = savedAlpha;
    // Leaves the caller's placement in force, without the height scaling. SkillIcon draws a bolt
    // under it, while Portrait resets it.
    p.SetTransform(at.tx, at.ty, at.k);
}

// ---------------------------------------------------------------------------------------------------------
// Units that are not fighters on foot
// ---------------------------------------------------------------------------------------------------------

void DrawCatapult(Painter& p, const Palette& pal, Place at, bool withArm = true) {
    // Sets the transform itself, replacing whatever was there, so the position has to come in
    // through the Place argument.
    p.SetTransform(at.tx, at.ty, at.k);
    p.outline = 0;
    p.Ellipse(50, 93, 36, 4.5f, Hex(0x000000, 0.32f));
    p.outline = 1.1f;
    // Frame, arm and bucket.
    p.Rect(16, 72, 84, 80, 2, Paint::V(Light(kWood, 0.2f), kDarkWood, 72, 80));
    p.Poly({{30, 74}, {38, 74}, {52, 44}, {48, 42}}, kWood);
    p.Poly({{70, 74}, {62, 74}, {52, 44}, {56, 42}}, kWood);
    // Without the arm this is the picture behind the separate part tower_catapult_arm, which the
    // template turns on its own.
    if (withArm) {
        p.Capsule(52, 50, 22, 24, 2.6f, Paint::V(Light(kWood, 0.3f), kWood, 24, 50));
        p.Ellipse(20, 22, 8, 5, kDarkWood);
        p.Circle(20, 17, 6.5f, Paint::R(Hex(0xb0aaa0), Hex(0x6b665e), 18, 15, 7));
    }
    // The crossbar goes over the lower end of the arm and hides where it starts.
    p.Rect(46, 40, 58, 48, 2, pal.metal);
    // Wheels.
    for (float wx : {26.0f, 74.0f}) {
        p.Circle(wx, 84, 9.5f, Paint::R(Light(kWood, 0.2f), kDarkWood, wx - 2, 82, 10));
        p.Ring(wx, 84, 8, 1.6f, kIron);
        p.Capsule(wx - 6, 84, wx + 6, 84, 0.9f, kDarkWood);
        p.Capsule(wx, 78, wx, 90, 0.9f, kDarkWood);
        p.Circle(wx, 84, 2, kIron);
    }
    // The side's banner.
    p.Capsule(80, 72, 80, 36, 1.1f, kDarkWood);
    p.Poly({{81, 37}, {96, 41}, {81, 47}}, pal.primary);
    p.Poly({{81, 47}, {91, 50}, {81, 53}}, pal.trim);
    p.outline = 0;
}

// Builds the body from shaded boulders laid over one another, legs first and head last, then runs
// glowing cracks over them without an outline. The transform set here is left in force.
void DrawGolem(Painter& p, const Palette& pal, Place at) {
    p.SetTransform(at.tx, at.ty, at.k);
    p.outline = 0;
    p.Ellipse(50, 94, 34, 4.5f, Hex(0x000000, 0.35f));
    p.Glow(50, 50, 46, pal.aura);
    p.outline = 1.2f;
    const Col rock = Hex(0x6d625a), rockLight = Hex(0x9a8d80);
    // The hero side's golem glows ice blue and the enemy's orange.
    const Col lava = pal.hero ? Hex(0x5fd1ff) : Hex(0xff7a1a);
    // The light spot is moved up and left by 0.4 of the radius and the gradient reaches 1.2 radii,
    // so boulders of different sizes look lit from the same side.
    auto boulder = [&](float x, float y, float r) {
        p.Circle(x, y, r, Paint::R(rockLight, Dark(rock, 0.2f), x - r * 0.4f, y - r * 0.4f, r * 1.2f));
    };
    boulder(36, 84, 9);
    boulder(64, 84, 9);
    boulder(50, 58, 24);
    boulder(22, 54, 10);
    boulder(78, 54, 10);
    boulder(18, 72, 8);
    boulder(82, 72, 8);
    boulder(50, 26, 12);
    p.outline = 0;
    p.Path({{40, 48}, {46, 58}, {42, 68}}, 1.3f, lava);
    p.Path({{58, 46}, {54, 57}, {62, 66}}, 1.3f, lava);
    p.Path({{48, 72}, {52, 78}}, 1.1f, lava);
    p.Glow(50, 58, 14, Alpha(lava, 0.5f));
    p.Circle(45, 25, 2, Light(lava, 0.4f));
    p.Circle(55, 25, 2, Light(lava, 0.4f));
    p.Rect(44, 52, 56, 56, 1, pal.primary);
}

// Layers a dragon from back to front: wings, tail, body, legs, neck, head. Scales and belly take
// their colours from the side, while the wings are a darker tone of the scales.
void DrawDragon(Painter& p, const Palette& pal, Place at) {
    p.SetTransform(at.tx, at.ty, at.k);
    p.outline = 0;
    p.Ellipse(50, 94, 40, 5, Hex(0x000000, 0.35f));
    p.Glow(50, 52, 48, pal.aura);
    p.outline = 1.2f;
    const Col scale = pal.hero ? Hex(0x2f5fb8) : Hex(0x7a1420);
    const Col belly = pal.hero ? Hex(0xf2d37a) : Hex(0xd9884a);
    const Col wing = Dark(scale, 0.35f);
    // The wings are painted before the body, which hides their inner edges at x 40 and 60.
    p.Poly({{40, 46}, {8, 14}, {4, 40}, {12, 36}, {8, 56}, {20, 48}, {22, 64}, {40, 60}}, wing);
    p.Poly({{60, 46}, {92, 14}, {96, 40}, {88, 36}, {92, 56}, {80, 48}, {78, 64}, {60, 60}}, wing);
    p.Path({{60, 82}, {78, 88}, {90, 80}, {94, 70}}, 3, scale);
    p.Poly({{92, 66}, {98, 72}, {90, 74}}, pal.trim);
    p.Ellipse(50, 70, 20, 18, Paint::R(Light(scale, 0.2f), Dark(scale, 0.25f), 44, 64, 22));
    p.Ellipse(50, 74, 10, 13, belly);
    p.Capsule(38, 84, 36, 93, 5, scale);
    p.Capsule(62, 84, 64, 93, 5, scale);
    p.Capsule(50, 56, 50, 32, 6.5f, scale);
    p.Poly({{40, 20}, {35, 8}, {44, 16}}, Hex(0xe9e1c6));
    p.Poly({{60, 20}, {65, 8}, {56, 16}}, Hex(0xe9e1c6));
    p.Ellipse(50, 26, 11, 9, Paint::R(Light(scale, 0.25f), scale, 47, 22, 11));
    p.Ellipse(50, 33, 7, 5, Light(scale, 0.15f));
    p.outline = 0;
    p.Circle(45, 24, 1.8f, Hex(0xffe14a));
    p.Circle(55, 24, 1.8f, Hex(0xffe14a));
    p.Circle(47.5f, 34, 0.9f, kInk);
    p.Circle(52.5f, 34, 0.9f, kInk);
    p.Glow(50, 40, 7, Hex(0xff8a1e, 0.6f));
}

void DrawBurrower(Painter& p, const Palette& pal, Place at) {
    p.SetTransform(at.tx, at.ty, at.k);
    p.outline = 0;
    p.Ellipse(50, 93, 34, 5, Hex(0x000000, 0.3f));
    p.outline = 1.1f;
    const Col dirt = Hex(0x7a5634);
    p.Ellipse(50, 84, 34, 12, Paint::V(Light(dirt, 0.2f), Dark(dirt, 0.3f), 72, 96));
    // Clods along the top of the mound at x 22, 36, 50, 64 and 78, alternating between y 76 and 79
    // so they do not form a straight row.
    for (int i = 0; i < 5; ++i)
        p.Circle(22 + i * 14.0f, 76 + (i % 2) * 3.0f, 4, Light(dirt, 0.1f));
    const Col fur = Hex(0x5d4c44);
    p.Ellipse(50, 62, 16, 16, Paint::R(Light(fur, 0.2f), fur, 46, 56, 17));
    p.Circle(50, 46, 11, Paint::R(Light(fur, 0.25f), fur, 47, 42, 11));
    p.Ellipse(50, 52, 5, 3.2f, Hex(0xf29aa0));
    p.outline = 0;
    p.Circle(45.5f, 44, 1.3f, kInk);
    p.Circle(54.5f, 44, 1.3f, kInk);
    p.outline = 1.1f;
    // Miner's helmet in the side's colour, with its lamp.
    V2 c = p.Map({50, 42});
    // The helmet is a circle cut off at y 41, made in the same way as the dome in DrawHead. The
    // brim drawn next covers the straight edge.
    float r = 11.5f * p.K(), cut = p.Map({0, 41}).y;
    p.Custom([=](V2 q) { return std::max(SdCircle(q, c, r), q.y - cut); }, {c.x - r, c.y - r, c.x + r, cut},
             Paint::V(Light(pal.primary, 0.3f), pal.primary, p.Map({0, 30}).y, cut));
    p.Rect(38, 39, 62, 42, 1, pal.trim);
    p.Glow(50, 33, 7, Hex(0xfff3b0, 0.8f));
    p.Circle(50, 33, 2.4f, Hex(0xfff3b0));
    // Two paws on the edge of the mound, with three claws each that spread a little towards the
    // tips.
    for (float cx : {30.0f, 70.0f}) {
        p.Ellipse(cx, 72, 6, 4, fur);
        for (int i = -1; i <= 1; ++i)
            p.Poly({{cx + i * 3.0f - 1, 74}, {cx + i * 3.0f + 1, 74}, {cx + i * 3.5f, 80}}, kWhite);
    }
    p.outline = 0;
}

// The fighters, by unit id. False for ids that are not units.
bool UnitFigure(int id, Figure& f) {
    // Resetting first means a reused Figure carries nothing over from the previous unit, and an
    // unknown id leaves the defaults behind.
    f = Figure{};
    switch (id) {
    case 2: // wall archer
        f.height = 0.9f, f.head = Head::Hood, f.weapon = Weapon::Bow, f.accent = Hex(0xffffff);
        return true;
    case 20001: // footman
        f.head = Head::Helmet, f.weapon = Weapon::Sword, f.shield = Shield::Round, f.accent = Hex(0xd23a2a);
        return true;
    case 20002: // iron guard
        f.height = 1.05f, f.bulk = 1.25f, f.plate = true, f.head = Head::GreatHelm, f.weapon = Weapon::Spear,
        f.shield = Shield::Tower, f.accent = kSteel;
        return true;
    case 20004: // ninja
        f.height = 0.92f, f.bulk = 0.85f, f.head = Head::Mask, f.weapon = Weapon::Daggers,
        f.accent = Hex(0xc0392b);
        return true;
    case 20005: // templar knight
        f.height = 1.05f, f.bulk = 1.1f, f.plate = true, f.head = Head::CrossHelm, f.weapon = Weapon::Sword,
        f.shield = Shield::Kite, f.cape = true, f.accent = Hex(0xf2f2f2);
        return true;
    case 20006: // viking
        f.bulk = 1.15f, f.head = Head::Horned, f.beard = true, f.weapon = Weapon::Axe,
        f.shield = Shield::Round;
        return true;
    case 20007: // ogre
        f.height = 1.2f, f.bulk = 1.6f, f.skin = Hex(0x8fa352), f.bareChest = true, f.weapon = Weapon::Club;
        return true;
    case 20008: // necromancer
        f.robe = true, f.head = Head::Hood, f.weapon = Weapon::Staff, f.accent = Hex(0x9b59ff);
        return true;
    case 20009: // bowman
        f.head = Head::Hood, f.weapon = Weapon::Bow, f.accent = Hex(0xffffff);
        return true;
    case 20010: // battle master
        f.height = 1.05f, f.robe = true, f.head = Head::WizardHat, f.beard = true,
        f.beardColor = Hex(0xdedede), f.weapon = Weapon::Staff, f.accent = kFire;
        return true;
    case 20011: // bomb goblin
        f.height = 0.8f, f.bulk = 0.95f, f.skin = Hex(0x7fae3f), f.head = Head::Headband,
        f.weapon = Weapon::Bomb, f.accent = Hex(0xd23a2a);
        return true;
    case 20012: // demon
        f.height = 1.05f, f.bulk = 1.1f, f.skin = Hex(0xa8323a), f.bareChest = true, f.head = Head::Demon,
        f.weapon = Weapon::Claws, f.tail = true, f.batWings = true;
        return true;
    case 20013: // magic apprentice
        f.height = 0.85f, f.robe = true, f.head = Head::WizardHat, f.weapon = Weapon::Wand,
        f.accent = Hex(0x7fd6ff);
        return true;
    case 20014: // winged imp
        f.height = 0.7f, f.skin = Hex(0xb0453a), f.bareChest = true, f.head = Head::Demon,
        f.weapon = Weapon::Spear, f.batWings = true, f.tail = true, f.hover = true, f.accent = Hex(0xffb03a);
        return true;
    // Heroes: taller, with a golden glow.
    case 30001: // thunder king
        f.height = 1.12f, f.head = Head::Crown, f.beard = true, f.beardColor = Hex(0xcfd6e6), f.cape = true,
        f.plate = true, f.weapon = Weapon::Hammer, f.accent = Hex(0x7fe3ff), f.aura = Aura::Hero;
        return true;
    case 30002: // archon
        f.height = 1.1f, f.head = Head::Halo, f.featherWings = true, f.weapon = Weapon::Bow,
        f.aura = Aura::Hero;
        return true;
    case 30003: // moon goddess
        f.height = 1.1f, f.robe = true, f.head = Head::LongHair, f.weapon = Weapon::Crescent,
        f.accent = Hex(0xbfe4ff), f.aura = Aura::Hero;
        return true;
    case 30004: // storm father
        f.height = 1.15f, f.bulk = 1.1f, f.robe = true, f.beard = true, f.beardColor = Hex(0xf2f2f2),
        f.head = Head::Laurel, f.weapon = Weapon::Bolt, f.aura = Aura::Hero;
        return true;
    case 30005: // tarot master
        f.height = 1.05f, f.robe = true, f.head = Head::Hood, f.weapon = Weapon::Cards,
        f.accent = Hex(0x9b59ff), f.aura = Aura::Hero;
        return true;
    case 30006: // elemental envoy
        f.height = 1.05f, f.robe = true, f.head = Head::Headband, f.weapon = Weapon::Orbs,
        f.accent = Hex(0x7ed957), f.aura = Aura::Hero;
        return true;
    case 30007: // dracula
        f.height = 1.1f, f.skin = Hex(0xe6e0ea), f.cape = true, f.head = Head::WildHair,
        f.weapon = Weapon::Claws, f.aura = Aura::Hero;
        return true;
    case 30008: // robin hood
        f.height = 1.05f, f.head = Head::FeatherCap, f.weapon = Weapon::Bow, f.cape = true,
        f.aura = Aura::Hero;
        return true;
    case 30009: // apollo
        f.height = 1.1f, f.head = Head::Laurel, f.weapon = Weapon::Bow, f.cape = true,
        f.accent = Hex(0xffb703), f.aura = Aura::Hero;
        return true;
    case 30010: // machinist
        f.height = 1.0f, f.bulk = 1.1f, f.head = Head::Goggles, f.beard = true, f.weapon = Weapon::Wrench,
        f.aura = Aura::Hero;
        return true;
    case 30011: // alchemist
        f.height = 1.0f, f.robe = true, f.head = Head::Goggles, f.weapon = Weapon::Flask,
        f.accent = Hex(0x7ed957), f.aura = Aura::Hero;
        return true;
    case 30012: // frost earl
        f.height = 1.1f, f.skin = Hex(0xe2ecf6), f.plate = true, f.cape = true, f.head = Head::IceCrown,
        f.weapon = Weapon::Sword, f.shield = Shield::Kite, f.accent = kIce, f.aura = Aura::Hero;
        return true;
    case 30013: // dante
        f.height = 1.05f, f.robe = true, f.head = Head::Laurel, f.weapon = Weapon::Book,
        f.accent = Hex(0xff6a3a), f.aura = Aura::Hero;
        return true;
    // Bosses: the biggest, with a dark red glow.
    case 40001: // soul hunter
        f.height = 1.3f, f.robe = true, f.head = Head::Hood, f.weapon = Weapon::Scythe,
        f.accent = Hex(0x7fffd4), f.aura = Aura::Boss;
        return true;
    case 40003: // ye cha
        f.height = 1.3f, f.bulk = 1.2f, f.skin = Hex(0x4f8f8a), f.bareChest = true, f.head = Head::WildHair,
        f.weapon = Weapon::Trident, f.aura = Aura::Boss;
        return true;
    case 40004: // undead lord
        f.height = 1.3f, f.bulk = 1.15f, f.plate = true, f.cape = true, f.head = Head::Skull,
        f.weapon = Weapon::GreatSword, f.aura = Aura::Boss;
        return true;
    case 40005: // wolf man
        f.height = 1.3f, f.bulk = 1.3f, f.skin = Hex(0x6b6259), f.bareChest = true, f.head = Head::Wolf,
        f.weapon = Weapon::Claws, f.tail = true, f.aura = Aura::Boss;
        return true;
    case 40006: // azrael
        f.height = 1.3f, f.robe = true, f.head = Head::Hood, f.featherWings = true,
        f.weapon = Weapon::GreatSword, f.accent = Hex(0xff4a4a), f.aura = Aura::Boss;
        return true;
    case 50001: // storm guard
        // Slightly see-through, with the Storm glow; the lightning colours themselves come from
        // SidePalette, which treats this id specially.
        f.height = 1.05f, f.plate = true, f.head = Head::Helmet, f.weapon = Weapon::Spear,
        f.shield = Shield::Round, f.accent = Hex(0xfff27a), f.aura = Aura::Storm, f.alpha = 0.88f;
        return true;
    default:
        return false;
    }
}

// These ids have drawing functions of their own and are not described by UnitFigure. The list must
// agree with the switch in DrawUnit, or an id would be accepted by Resolve and come out empty.
bool IsSpecialUnit(int id) {
    return id == 20003 || id == 20020 || id == 40002 || id == 40007;
}

// True for what DrawUnit can draw. Tower ids are not included; callers check TowerKindForId for
// those.
bool IsUnitArt(int id) {
    Figure f;
    return UnitFigure(id, f) || IsSpecialUnit(id);
}

// Gives the colours for a side, working out Default from the id: 2, 30000 to 39999, and 50000
// upwards belong to the heroes, the rest to the enemy. So 30005 is blue and 20001 red. DefaultSide
// repeats the same ranges and has to be changed with this.
Palette SidePalette(ArtSide side, int id) {
    if (side == ArtSide::Default)
        side = (id == 2 || (id >= 30000 && id < 40000) || id >= 50000) ? ArtSide::Hero : ArtSide::Enemy;
    Palette pal = side == ArtSide::Hero ? kHeroPalette : kEnemyPalette;
    // Applied after the side is chosen, so these four colours hold on either side; emblem colour
    // and the hero flag still follow the side.
    if (id == 50001) { // the storm guards are made of lightning
        pal.primary = Hex(0x53c8ff);
        pal.secondary = Hex(0x2a6fb0);
        pal.metal = Hex(0xe6fbff);
        pal.aura = Hex(0x7fe3ff, 0.5f);
    }
    return pal;
}

// Sends the special units to their own functions and the others through a Figure. An id that is
// neither draws nothing, so callers check IsUnitArt beforehand.
void DrawUnit(Painter& p, int id, const Palette& pal, Place at = {}) {
    switch (id) {
    case 20003:
        DrawCatapult(p, pal, at);
        return;
    case 20020:
        DrawBurrower(p, pal, at);
        return;
    case 40002:
        DrawGolem(p, pal, at);
        return;
    case 40007:
        DrawDragon(p, pal, at);
        return;
    default:
        break;
    }
    Figure f;
    if (UnitFigure(id, f))
        DrawFigure(p, f, pal, at);
}

// ---------------------------------------------------------------------------------------------------------
// Towers (100x125 frame, standing on y 120) and the castle wall (200x80 frame, standing on y 78)
// ---------------------------------------------------------------------------------------------------------

void StoneBlock(Painter& p, float x0, float y0, float x1, float y1, Col stone, uint32_t seed,
                float brick = 7) {
    // The block keeps the caller's outline, while the mortar lines and highlights after it are
    // drawn bare. The caller's value is put back at the end.
    p.Rect(x0, y0, x1, y1, 1.5f, Paint::V(Light(stone, 0.15f), Dark(stone, 0.2f), y0, y1));
    float saved = p.outline;
    p.outline = 0;
    Hash h(seed);
    int row = 0;
    // Horizontal joints, one brick height apart. The limit of 0.5 before y1 avoids a joint right
    // on the lower edge.
    for (float y = y0 + brick; y < y1 - 0.5f; y += brick, ++row)
        p.Rect(x0 + 0.8f, y - 0.35f, x1 - 0.8f, y + 0.35f, 0, Dark(stone, 0.35f));
    row = 0;
    for (float y = y0; y < y1 - 0.5f; y += brick, ++row) {
        // Shifts alternate rows by half the distance between joints, the usual brick bond. With x0
        // 22, x1 78 and brick 7, the first row has joints at 29, 43, 57 and 71 and the second at
        // 36, 50 and 64.
        float off = (row % 2) * brick;
        for (float x = x0 + off + brick; x < x1 - 1; x += brick * 2)
            p.Rect(x - 0.35f, y + 0.4f, x + 0.35f, std::min(y + brick, y1) - 0.4f, 0, Dark(stone, 0.35f));
        // Rows whose number exceeds 0.7 get a lighter patch. The numbers come from the seed, so
        // the same seed keeps the pattern from one drawing to the next.
        float tint = h.Next();
        if (tint > 0.7f)
            p.Rect(x0 + 1 + h.Next() * (x1 - x0 - 8), y + 1, x0 + 6 + h.Next() * (x1 - x0 - 8), y + brick - 1,
                   0.5f, Alpha(Light(stone, 0.25f), 0.35f));
    }
    p.outline = saved;
}

// Teeth of width w with gaps as wide, as long as a whole tooth fits. From 19 to 81 with width 6
// they start at 19, 31, 43, 55 and 67. The 0.01 forgives rounding when the last one ends exactly
// at x1, and reaching one unit below y hides the seam with the wall.
void Crenels(Painter& p, float x0, float x1, float y, float h, Col stone, float w = 6) {
    for (float x = x0; x + w <= x1 + 0.01f; x += w * 2)
        p.Rect(x, y - h, x + w, y + 1, 1, Paint::V(Light(stone, 0.2f), stone, y - h, y));
}

// (x, y) is the foot of the pole, which rises 22 units; the pennant flies to the right.
void Flag(Painter& p, float x, float y, Col c, Col trim) {
    p.Capsule(x, y, x, y - 22, 0.9f, kDarkWood);
    p.Poly({{x + 0.8f, y - 22}, {x + 16, y - 18}, {x + 0.8f, y - 13}}, c);
    p.Circle(x, y - 23, 1.4f, trim);
}

// The stone body shared by several towers, from y top down to the ground at 120. The battlements
// go on before the ledge that covers their base. The outline is left at 1.1 for the parts the
// caller puts on top.
void TowerBase(Painter& p, float top, Col stone, uint32_t seed) {
    p.outline = 0;
    p.Ellipse(50, 120, 36, 5, Hex(0x000000, 0.3f));
    p.outline = 1.1f;
    StoneBlock(p, 22, top, 78, 120, stone, seed);
    Crenels(p, 19, 81, top, 7, Light(stone, 0.05f));
    p.Rect(19, top - 1, 81, top + 3, 1, Dark(stone, 0.1f));
    p.Rect(44, 100, 56, 120, 5, Hex(0x3b2a1e));
}

// Draws the tower named by kind in the hero colours, whatever side was asked for. The names are
// the ones TowerKind and TowerKindForId return, plus crossbow_base and catapult_base for towers
// without their moving part. An unknown name returns false with nothing drawn.
bool DrawTower(Painter& p, const std::string& kind) {
    const Palette& pal = kHeroPalette;
    if (kind == "cannon") {
        TowerBase(p, 74, kStone, 1);
        p.Rect(30, 58, 70, 74, 3, Paint::V(Light(kWood, 0.2f), kDarkWood, 58, 74));
        p.Capsule(44, 64, 70, 40, 8, Paint::V(Hex(0x5a5f6b), Hex(0x22252b), 36, 70));
        p.Ring(70, 40, 8, 2.2f, Hex(0x15171c));
        p.Circle(70, 40, 5.5f, Hex(0x0c0d10));
        p.Circle(34, 72, 7, Paint::R(Light(kWood, 0.2f), kDarkWood, 32, 70, 7));
        p.Circle(34, 72, 2, kIron);
        Flag(p, 24, 66, pal.primary, pal.trim);
    } else if (kind == "ice") {
        TowerBase(p, 64, Hex(0xa7b4c4), 2);
        p.Glow(50, 34, 30, Hex(0x9fe6ff, 0.55f));
        p.Poly({{50, 6}, {63, 32}, {50, 60}, {37, 32}}, Paint::V(kWhite, Hex(0x53b8e8), 6, 60));
        p.Poly({{50, 6}, {56, 32}, {50, 60}}, Alpha(kWhite, 0.35f));
        p.Poly({{34, 44}, {40, 30}, {44, 50}}, Paint::V(kWhite, kIce, 30, 50));
        p.Poly({{66, 44}, {60, 30}, {56, 50}}, Paint::V(kWhite, kIce, 30, 50));
    } else if (kind == "fire") {
        TowerBase(p, 66, Hex(0x8f7f78), 3);
        p.Poly({{30, 52}, {70, 52}, {64, 66}, {36, 66}}, Paint::V(Hex(0x5a5f6b), Hex(0x2a2d33), 52, 66));
        p.Glow(50, 38, 30, Hex(0xff8a1e, 0.6f));
        p.outline = 0;
        p.Poly({{34, 52}, {38, 30}, {44, 40}, {50, 12}, {56, 36}, {62, 26}, {66, 52}},
               Paint::V(Hex(0xffe14a), kFire, 12, 52));
        p.Poly({{42, 52}, {46, 38}, {50, 28}, {54, 38}, {58, 52}}, Hex(0xfff6c0));
    } else if (kind == "crossbow_base") {
        // Same height, stone and seed as the full crossbow below, so both pictures have the same
        // masonry.
        TowerBase(p, 70, kStone, 4);
        p.Rect(28, 60, 72, 70, 2, Paint::V(Light(kWood, 0.2f), kDarkWood, 60, 70));
        p.Rect(46, 50, 54, 62, 1.5f, kDarkWood);
        Flag(p, 76, 66, pal.primary, pal.trim);
    } else if (kind == "crossbow") {
        TowerBase(p, 70, kStone, 4);
        p.Rect(28, 60, 72, 70, 2, Paint::V(Light(kWood, 0.2f), kDarkWood, 60, 70));
        // The arc from 25 to 155 degrees is the upper part of a circle. The string's two halves
        // start from the same angles and meet at (50, 56), which gives a drawn bow.
        p.Ring(50, 66, 26, 3, kDarkWood, 25, 155);
        p.Capsule(50 - 26 * std::cos(25 * kPi / 180), 66 - 26 * std::sin(25 * kPi / 180), 50, 56, 0.6f,
                  Hex(0xeeeeee));
        p.Capsule(50 + 26 * std::cos(25 * kPi / 180), 66 - 26 * std::sin(25 * kPi / 180), 50, 56, 0.6f,
                  Hex(0xeeeeee));
        p.Capsule(50, 62, 50, 30, 1.8f, kWood);
        p.Poly({{46, 32}, {54, 32}, {50, 22}}, kSteel);
        Flag(p, 76, 66, pal.primary, pal.trim);
    } else if (kind == "archer") {
        p.outline = 0;
        p.Ellipse(50, 120, 32, 5, Hex(0x000000, 0.3f));
        p.outline = 1.1f;
        for (float x : {30.0f, 70.0f})
            p.Capsule(x, 120, x + (x < 50 ? 4 : -4), 50, 2.6f, kWood);
        p.Path({{32, 110}, {66, 80}}, 1.4f, kDarkWood);
        p.Path({{68, 110}, {34, 80}}, 1.4f, kDarkWood);
        p.Rect(24, 42, 76, 60, 2, Paint::V(Light(kWood, 0.25f), kDarkWood, 42, 60));
        for (float x = 28; x < 76; x += 8)
            p.Rect(x, 42, x + 0.7f, 60, 0, Dark(kWood, 0.4f));
        p.Poly({{18, 42}, {82, 42}, {50, 8}},
               Paint::V(Light(pal.primary, 0.2f), Dark(pal.primary, 0.2f), 8, 42));
        p.Rect(20, 40, 80, 43, 1, pal.trim);
        Flag(p, 50, 10, pal.trim, pal.primary);
    } else if (kind == "tree") {
        p.outline = 0;
        p.Ellipse(50, 120, 34, 5, Hex(0x000000, 0.3f));
        p.Glow(50, 46, 46, Hex(0xfff3a0, 0.35f));
        p.outline = 1.1f;
        p.Poly({{42, 120}, {58, 120}, {55, 70}, {64, 54}, {52, 62}, {50, 50}, {47, 62}, {36, 54}, {45, 70}},
               Paint::V(Light(kWood, 0.15f), kDarkWood, 50, 120));
        // The crown is six overlapping clusters, each shaded from its own upper left; small golden
        // lights are laid over them with a thinner outline.
        const Col leaf = Hex(0x3f9b45);
        for (auto [x, y, r] : std::initializer_list<std::array<float, 3>>{
                 {30, 50, 16}, {70, 50, 16}, {50, 34, 20}, {38, 30, 14}, {62, 30, 14}, {50, 56, 16}})
            p.Circle(x, y, r,
                     Paint::R(Light(leaf, 0.3f), Dark(leaf, 0.25f), x - r * 0.3f, y - r * 0.4f, r * 1.2f));
        p.outline = 0.6f;
        for (auto [x, y] : std::initializer_list<std::array<float, 2>>{
                 {32, 44}, {58, 24}, {66, 52}, {44, 56}, {50, 36}, {40, 26}})
            p.Circle(x, y, 2.8f, Paint::R(Hex(0xfff3a0), kGold, x - 1, y - 1, 3));
    } else if (kind == "barracks") {
        p.outline = 0;
        p.Ellipse(50, 120, 40, 5, Hex(0x000000, 0.3f));
        p.outline = 1.1f;
        StoneBlock(p, 16, 74, 84, 120, kStone, 5);
        p.Poly({{10, 76}, {90, 76}, {76, 48}, {24, 48}},
               Paint::V(Light(pal.primary, 0.2f), Dark(pal.primary, 0.25f), 48, 76));
        p.Rect(10, 74, 90, 78, 1, pal.trim);
        p.Rect(42, 94, 58, 120, 6, Hex(0x4a3322));
        for (float x : {27.0f, 73.0f}) {
            p.Circle(x, 92, 7, Paint::R(Light(pal.primary, 0.25f), pal.primary, x - 2, 90, 7));
            p.Ring(x, 92, 6, 1.2f, pal.trim);
        }
        Flag(p, 50, 48, pal.trim, pal.primary);
    } else if (kind == "catapult") {
        // The catapult is laid out for a 100x100 frame with its shadow at y 93. Moving it down by
        // 22 brings that to 115 in the 125-high tower frame.
        Place at{0, 22, 1};
        DrawCatapult(p, pal, at);
    } else if (kind == "catapult_base") {
        Place at{0, 22, 1};
        DrawCatapult(p, pal, at, false);
    } else {
        return false;
    }
    p.outline = 0;
    return true;
}

// Parts of towers that turn on their own, 100x33 frames around their pivot: the crossbow's bow with its bolt
// (pointing up the picture, towards the enemy) and the catapult's throwing arm with its bucket.
bool DrawTowerPart(Painter& p, const std::string& id) {
    // The frame is 100 units wide and about 33 high, so a part has to fit that strip; what lies
    // outside is cut off.
    p.outline = 1;
    if (id == "tower_crossbow_bow") {
        // The circle's centre at y 40 is below the frame, and just the arc from 35 to 145 degrees
        // is drawn: its top is at y 6 and its ends are at about y 20.5.
        p.Ring(50, 40, 34, 3.2f, Paint::V(Light(kWood, 0.3f), kDarkWood, 6, 33), 35, 145);
        // Half the string's length and its height, from the same radius and angle as the arc:
        // about 27.9 and 20.5. The bow must be changed together with these.
        float ex = 34 * std::cos(35 * kPi / 180), ey = 40 - 34 * std::sin(35 * kPi / 180);
        p.Capsule(50 - ex, ey, 50 + ex, ey, 0.6f, Hex(0xeeeeee));
        p.Capsule(50, 30, 50, 6, 2, kWood);
        p.Poly({{46, 8}, {54, 8}, {50, 1}}, kSteel);
        p.Rect(40, 22, 60, 30, 2, kIron);
    } else if (id == "tower_catapult_arm") {
        p.Capsule(8, 20, 76, 14, 3, Paint::V(Light(kWood, 0.3f), kWood, 10, 24));
        p.Ellipse(82, 12, 12, 7, kDarkWood);
        p.Circle(82, 8, 7.5f, Paint::R(Hex(0xb0aaa0), Hex(0x6b665e), 80, 6, 8));
        p.Rect(4, 14, 14, 28, 2, kIron);
    } else {
        p.outline = 0;
        return false;
    }
    p.outline = 0;
    return true;
}

// Tower kinds by the names templates and tables use for them.
std::string TowerKind(std::string name) {
    // Makes the lookup ignore case, so "CannonBuilding" finds cannon. The parameter is unsigned
    // char because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::map<std::string, std::string> aliases{{"cannon", "cannon"},
                                                            {"cannonbuilding", "cannon"},
                                                            {"ice", "ice"},
                                                            {"magictowerice", "ice"},
                                                            {"icetower", "ice"},
                                                            {"fire", "fire"},
                                                            {"magictowerfire", "fire"},
                                                            {"firetower", "fire"},
                                                            {"crossbow", "crossbow"},
                                                            {"crossbowbuilding", "crossbow"},
                                                            {"archer", "archer"},
                                                            {"archertower", "archer"},
                                                            {"archertowerbuilding", "archer"},
                                                            {"tree", "tree"},
                                                            {"treebuilding", "tree"},
                                                            {"barracks", "barracks"},
                                                            {"barracksbuilding", "barracks"},
                                                            {"catapult", "catapult"},
                                                            {"catapultdefense", "catapult"},
                                                            {"catapultdefensebuilding", "catapult"}};
    auto it = aliases.find(name);
    // An empty string means unknown; Resolve tests for it.
    return it == aliases.end() ? std::string() : it->second;
}

// Tower unit ids (their rows in the unit table) to kinds.
std::string TowerKindForId(int id) {
    // Returns the complete pictures, crossbow and catapult included. Leaving out the moving part
    // happens just for ids of the form tower_<name> in Resolve.
    switch (id) {
    case 10001:
        return "cannon";
    case 10002:
        return "ice";
    case 10003:
        return "crossbow";
    case 10004:
        return "fire";
    case 10005:
        return "tree";
    case 10006:
        return "barracks";
    case 10007:
        return "archer";
    case 10008:
        return "catapult";
    default:
        return {};
    }
}

// Wall by level, in the steps the wall's decorations come in: a log palisade (1), grey stone (10), stone
// with arrow slits and the castle's banners (20), dark fortified stone with buttresses (30), pale marble with
// gold (40), and a royal wall with crests (50 and up). Level 0 is the bare foundation under them. The frame
// is 200x53, standing on y 52.
void DrawWall(Painter& p, int level) {
    // Turns the level into a tier from -1 to 5. Level 9 is still tier 0, level 10 is tier 1, and
    // from 50 on it stays 5. Negative levels count as the foundation. Later tests use "tier or
    // higher", so decorations add up as the wall grows.
    const int tier = level <= 0   ? -1
                     : level < 10 ? 0
                     : level < 20 ? 1
                     : level < 30 ? 2
                     : level < 40 ? 3
                     : level < 50 ? 4
                                  : 5;
    const Palette& pal = kHeroPalette;
    const float top = 14, bottom = 51;
    p.outline = 0;
    // A shade along the foot of the wall, fading out downwards.
    p.Rect(0, 48, 200, 53, 0, Paint::V(Hex(0x000000, 0.35f), Hex(0x000000, 0), 48, 53));
    p.outline = 0.8f;
    if (tier == -1) {
        StoneBlock(p, 0, 22, 200, bottom, Hex(0x6d6a66), 77, 9);
        p.outline = 0;
        return;
    }
    if (tier == 0) {
        // Seeded with the level: the uneven tops differ between levels but come out the same each
        // time one level is drawn.
        Hash h(static_cast<uint32_t>(level));
        for (float x = 0; x < 200; x += 8) {
            // Each of the 25 logs starts its top between y 8 and 13; the point rises 2 units above
            // that.
            float t = 8 + h.Next() * 5;
            p.Poly({{x + 0.4f, bottom},
                    {x + 7.6f, bottom},
                    {x + 7.6f, t + 3},
                    {x + 4, t - 2},
                    {x + 0.4f, t + 3}},
                   Paint::V(Light(kWood, 0.25f), Dark(kWood, 0.25f), t, bottom));
        }
        p.Rect(0, 24, 200, 28, 1, kDarkWood);
        p.Rect(0, 40, 200, 44, 1, kDarkWood);
        p.outline = 0;
        return;
    }
    // Tiers 1 and 2 share the grey stone and differ by decoration; tier 3 is darker and 4 and
    // above are pale.
    const Col stone = tier <= 2 ? Hex(0x8d8f98) : tier == 3 ? Hex(0x6f7280) : Hex(0xd8d3c6);
    StoneBlock(p, 0, top + 6, 200, bottom, stone, static_cast<uint32_t>(level), tier >= 4 ? 7 : 6);
    // Teeth of width 7 starting at x 1 repeat every 14 units. The gold caps further down use the
    // same start and step and would miss the teeth if this changed.
    Crenels(p, 1, 200, top + 6, 8, Light(stone, 0.05f), 7);
    p.Rect(0, top + 4.5f, 200, top + 8, 1, Dark(stone, 0.12f));
    if (tier == 3)
        for (float x = 10; x < 200; x += 45)
            p.Rect(x - 4, top + 2, x + 4, bottom, 1.5f,
                   Paint::V(Light(stone, 0.1f), Dark(stone, 0.3f), top, bottom));
    if (tier >= 2) {
        // Slits at x 22, 67, 112 and 157 share the 45-unit spacing of the buttresses at 10, 55,
        // 100, 145 and 190, so the two do not collide.
        for (float x = 22; x < 200; x += 45)
            p.Rect(x - 1.2f, top + 12, x + 1.2f, top + 22, 1.2f, Hex(0x1b1b22));
        // Banners hang at x 44 and 134, between neighbouring slits.
        for (float x = 44; x < 200; x += 90) {
            p.Poly({{x - 7, top + 8},
                    {x + 7, top + 8},
                    {x + 7, bottom - 6},
                    {x, bottom - 10},
                    {x - 7, bottom - 6}},
                   Paint::V(Light(pal.primary, 0.2f), Dark(pal.primary, 0.2f), top + 8, bottom - 6));
            p.Poly({{x, top + 13}, {x + 3, top + 19}, {x, top + 25}, {x - 3, top + 19}}, pal.trim);
        }
    }
    if (tier >= 4) {
        p.Rect(0, bottom - 9, 200, bottom - 6.5f, 0.5f,
               Paint::V(Light(kGold, 0.3f), Dark(kGold, 0.2f), bottom - 9, bottom - 6.5f));
        // Caps the teeth: they end at y 12, and the gold covers 11 to 13.5. The small excess over
        // 200 in the test absorbs rounding.
        for (float x = 1; x + 7 <= 200.01f; x += 14)
            p.Rect(x, top - 3, x + 7, top - 0.5f, 1, kGold);
    }
    if (tier >= 5) {
        // The crests at x 89 and 179 share the banners' spacing and are shifted by half of it, so
        // they stand clear of them.
        for (float x = 89; x < 200; x += 90) {
            p.Circle(x, top + 20, 6.5f, Paint::R(Light(kGold, 0.4f), Dark(kGold, 0.2f), x - 2, top + 18, 7));
            p.Poly({{x - 3.5f, top + 19},
                    {x - 3.5f, top + 15},
                    {x - 1.7f, top + 17},
                    {x, top + 14},
                    {x + 1.7f, top + 17},
                    {x + 3.5f, top + 15},
                    {x + 3.5f, top + 19}},
                   pal.primary);
        }
    }
    p.outline = 0;
}

// The city gate's doors, 100x92 frame standing on y 90.
void DrawGate(Painter& p) {
    p.outline = 1;
    StoneBlock(p, 2, 8, 98, 90, Hex(0x8d8f98), 31, 8);
    V2 c = p.Map({50, 44});
    float r = 30 * p.K();
    float base = p.Map({0, 90}).y;
    // The smaller of two distances joins the shapes: a circle of radius 30 about (50, 44) over a
    // box down to the ground makes one arched doorway. As a single shape it gets one outline and
    // one gradient, without a line where the two meet.
    p.Custom([=](V2 q) { return std::min(SdCircle(q, c, r), SdBox(q, c.x - r, c.y, c.x + r, base, 0)); },
             {c.x - r, c.y - r, c.x + r, base}, Paint::V(Hex(0x8a5a2b), Hex(0x4a2e14), 14, 90));
    p.outline = 0;
    p.Rect(49.2f, 16, 50.8f, 90, 0, Hex(0x2a1a0c));
    // Iron bands at y 40, 56 and 72, across the full width of both leaves.
    for (float y = 40; y < 88; y += 16)
        p.Rect(21, y, 79, y + 3, 0.5f, kIron);
    p.Circle(44, 62, 2.2f, kGold);
    p.Circle(56, 62, 2.2f, kGold);
}
// ---------------------------------------------------------------------------------------------------------
// Bars, projectiles, effects and ground marks
// ---------------------------------------------------------------------------------------------------------

// Health and cool-down bars: a dark frame and bright fills, 100x14 frame.
bool DrawBar(Painter& p, const std::string& id) {
    // The fills share their shape and differ in colour: a rounded bar shaded from light to dark
    // with a pale streak near the top. They have the same outer size as the background, so one
    // lies exactly over the other.
    auto fill = [&](Col c) {
        p.Rect(0.5f, 0.5f, 99.5f, 13.5f, 4, Paint::V(Light(c, 0.35f), Dark(c, 0.2f), 0, 14));
        p.Rect(3, 2, 97, 5, 1.5f, Alpha(kWhite, 0.35f));
    };
    if (id == "blood_bg" || id == "cd_bg" || id == "bar_bg") {
        p.Rect(0.5f, 0.5f, 99.5f, 13.5f, 4, Hex(0x1a1418, 0.85f));
        p.Rect(2, 2, 98, 12, 3, Hex(0x3a2f36, 0.9f));
    } else if (id == "blood_enemy") {
        fill(Hex(0xe0352b));
    } else if (id == "blood_self" || id == "bar_fill") {
        fill(Hex(0x4cc94a));
    } else if (id == "cd_blue" || id == "mana_fill") {
        fill(Hex(0x3a8dff));
    } else if (id == "cd_green") {
        fill(Hex(0x8be04e));
    } else if (id == "cd_mask") {
        // A plain dark cover in the same outline as the bars, without the streak.
        p.Rect(0.5f, 0.5f, 99.5f, 13.5f, 4, Hex(0x0c0a10, 0.6f));
    } else if (id == "exp_fill") {
        fill(Hex(0xf2b632));
    } else {
        return false;
    }
    return true;
}

// Declared ahead because the tarot card and the doom card use it before its definition further
// down.
void Star(Painter& p, float x, float y, float r, Col c);

// Projectiles point along +x (the flight direction when the template's forward axis is X).
bool DrawProjectile(Painter& p, const std::string& id) {
    // The frame is 100 wide, and its height follows from the size in kProjectiles: 96x20 pixels
    // give about 20.8 units, so the arrow's axis is at y 10. A changed pixel size moves the middle
    // for the shapes given in fixed coordinates.
    p.outline = 0.8f;
    if (id == "arrow") {
        p.Capsule(12, 10, 84, 10, 2.4f, Hex(0xb58a55));
        p.Poly({{78, 3}, {99, 10}, {78, 17}}, kSteel);
        p.Poly({{4, 5}, {18, 9}, {18, 10}, {8, 10}}, Hex(0xf2f2f2));
        p.Poly({{4, 15}, {18, 11}, {18, 10}, {8, 10}}, Hex(0xd64b3a));
    } else if (id == "bolt") {
        p.Capsule(10, 10, 82, 10, 2.2f, kDarkWood);
        p.Poly({{78, 4}, {98, 10}, {78, 16}}, Paint::V(kWhite, kSteel, 4, 16));
        p.Poly({{6, 4}, {20, 8.5f}, {20, 11.5f}, {6, 16}}, Hex(0x3a8dff));
    } else if (id == "cannonball" || id == "ball") {
        p.Circle(50, 50, 40, Paint::R(Hex(0x6a6f7a), Hex(0x111317), 38, 38, 46));
        p.Circle(36, 34, 9, Hex(0xffffff, 0.45f));
    } else if (id == "stone" || id == "rock") {
        p.Poly({{20, 40}, {40, 14}, {72, 18}, {90, 46}, {76, 82}, {40, 88}, {14, 66}},
               Paint::R(Hex(0xb8b0a4), Hex(0x625c55), 40, 36, 60));
        p.outline = 0;
        p.Path({{40, 40}, {52, 52}, {48, 66}}, 1.6f, Hex(0x4e4943));
    } else if (id == "fireball") {
        p.outline = 0;
        p.Glow(60, 50, 46, Hex(0xff7a1a, 0.7f));
        p.Poly({{4, 50}, {40, 26}, {60, 22}, {60, 78}, {40, 74}},
               Paint::V(Hex(0xff5a1a, 0.0f), Hex(0xff8a1e), 0, 50));
        p.Circle(62, 50, 24, Paint::R(Hex(0xfff6c0), Hex(0xff7a1a), 66, 46, 26));
    } else if (id == "iceball" || id == "frostbolt" || id == "ice_shard") {
        p.outline = 0;
        p.Glow(60, 50, 44, Hex(0x9fe6ff, 0.7f));
        p.outline = 0.8f;
        p.Poly({{10, 50}, {56, 30}, {96, 50}, {56, 70}}, Paint::V(kWhite, Hex(0x53b8e8), 30, 70));
        p.Poly({{56, 30}, {96, 50}, {56, 50}}, Alpha(kWhite, 0.4f));
    } else if (id == "magic_orb" || id == "spark" || id == "orb") {
        p.outline = 0;
        p.Glow(50, 50, 48, Hex(0xc77dff, 0.8f));
        p.Circle(50, 50, 18, Paint::R(kWhite, Hex(0xb066ff), 46, 46, 20));
    } else if (id == "lightning") {
        p.outline = 0;
        p.Glow(50, 50, 48, Hex(0xfff27a, 0.5f));
        p.Poly({{58, 0}, {30, 54}, {48, 54}, {38, 100}, {72, 40}, {54, 40}, {66, 0}}, Hex(0xfff9c4));
    } else if (id == "lightning_bolt") { // 100x25, along +x
        p.outline = 0;
        p.Glow(50, 12.5f, 40, Hex(0xfff27a, 0.45f));
        p.Path({{2, 12}, {24, 4}, {40, 18}, {60, 6}, {76, 20}, {98, 12}}, 2.4f, Hex(0xfff27a));
        p.Path({{2, 12}, {24, 4}, {40, 18}, {60, 6}, {76, 20}, {98, 12}}, 1, Hex(0xffffff));
    } else if (id == "holy_arrow" || id == "sun_arrow") { // 100x20, along +x
        const Col glow = id == "holy_arrow" ? Hex(0xfff3a0) : Hex(0xffb03a);
        p.outline = 0;
        p.Capsule(10, 10, 84, 10, 8, Alpha(glow, 0.35f));
        p.outline = 0.8f;
        p.Capsule(12, 10, 84, 10, 2.4f, Light(kGold, 0.2f));
        p.Poly({{80, 5}, {99, 10}, {80, 15}}, Paint::V(kWhite, glow, 5, 15));
        p.Poly({{4, 4}, {18, 9}, {18, 11}, {4, 16}}, glow);
    } else if (id == "magic_bolt" || id == "moon_bolt" ||
               id == "blood_bolt") { // 100x50 (moon 100x75), along +x
        const Col c = id == "magic_bolt" ? Hex(0xb066ff) : id == "moon_bolt" ? Hex(0xbfe4ff) : Hex(0xc0182a);
        // Height of the frame in design units. It matches the sizes in kProjectiles: 64x48 pixels
        // give 75 and 64x32 give 50. The shapes are given as fractions of it, so both heights
        // share the code.
        const float h = id == "moon_bolt" ? 75.0f : 50.0f, cy = h / 2;
        p.outline = 0;
        p.Glow(66, cy, h * 0.6f, Alpha(c, 0.6f));
        p.Poly(
            {{2, cy}, {50, cy - h * 0.22f}, {66, cy - h * 0.3f}, {66, cy + h * 0.3f}, {50, cy + h * 0.22f}},
            Paint::V(Alpha(c, 0.1f), Alpha(Light(c, 0.3f), 0.8f), 0, h));
        if (id == "moon_bolt") {
            V2 m = p.Map({70, cy}), m2 = p.Map({78, cy - 4});
            float r = h * 0.34f * p.K(), r2 = h * 0.3f * p.K();
            // The crescent is cut by a second circle shifted forward and up. Centre and radii are
            // mapped first, as Custom requires.
            p.Custom([=](V2 q) { return std::max(SdCircle(q, m, r), -SdCircle(q, m2, r2)); }, {0, 0, 100, h},
                     Paint::V(kWhite, c, 0, h));
        } else {
            p.Circle(70, cy, h * 0.26f, Paint::R(Light(c, 0.7f), c, 68, cy - 2, h * 0.28f));
        }
    } else if (id == "tarot_card") { // 100x133
        p.outline = 1.6f;
        p.Rect(8, 6, 92, 127, 8, Hex(0xfdf3d8));
        p.Rect(18, 16, 82, 117, 5, Paint::V(Hex(0x8e44ad), Hex(0x3a1550), 16, 117));
        Star(p, 50, 66, 22, kGold);
        p.outline = 0;
    } else {
        p.outline = 0;
        return false;
    }
    p.outline = 0;
    return true;
}

// Effects, drawn in a 100x100 frame; the effect names the battle shows map onto them.
bool DrawEffect(Painter& p, const std::string& id) {
    p.outline = 0;
    // A star around the frame's centre with 2 * points corners, alternating between the outer and
    // inner radius. Eight points give 16 corners 22.5 degrees apart. A glow slightly larger than
    // the star lies behind it.
    auto burst = [&](Col outer, Col inner, int points, float rOut, float rIn) {
        std::vector<V2> v;
        for (int i = 0; i < points * 2; ++i) {
            float a = i * kPi / points;
            float r = i % 2 ? rIn : rOut;
            v.push_back({50 + std::cos(a) * r, 50 + std::sin(a) * r});
        }
        p.Glow(50, 50, rOut * 1.1f, Alpha(outer, 0.6f));
        p.Poly(v, Paint::R(inner, outer, 50, 50, rOut));
    };
    // A cloud of nine soft discs at positions drawn from the seed, so a given effect looks the
    // same each time. The vertical spread is reduced to 0.7 to make it wider than tall. Towards
    // the rim each disc keeps 60 percent of the opacity.
    auto puffs = [&](Col c, uint32_t seed) {
        Hash h(seed);
        for (int i = 0; i < 9; ++i) {
            float a = h.Next() * 2 * kPi, d = 8 + h.Next() * 22, r = 10 + h.Next() * 10;
            float x = 50 + std::cos(a) * d, y = 54 + std::sin(a) * d * 0.7f;
            p.Circle(x, y, r, Paint::R(Light(c, 0.35f), Alpha(c, c.a * 0.6f), x - r * 0.3f, y - r * 0.3f, r));
        }
    };
    if (id == "fx_hit") {
        burst(Hex(0xffb03a), Hex(0xffffff), 8, 44, 16);
    } else if (id == "fx_slash") {
        p.Glow(50, 50, 46, Hex(0xffffff, 0.25f));
        V2 c{44, 60}, c2{52, 66};
        // The coordinates go into Custom unmapped, here and in other effects, so DrawEffect has to
        // be called with the identity transform. SkillIcon does that when it reuses the moon.
        p.Custom([=](V2 q) { return std::max(SdCircle(q, c, 40), -SdCircle(q, c2, 38)); }, {0, 0, 100, 100},
                 Paint::V(Hex(0xffffff), Hex(0xbfe4ff, 0.6f), 20, 70));
    } else if (id == "fx_death") {
        puffs(Hex(0xdfe8ff, 0.75f), 7);
        p.Glow(50, 36, 22, Hex(0xfff3a0, 0.6f));
    } else if (id == "fx_death_enemy") {
        puffs(Hex(0x3a2a33, 0.8f), 9);
        p.Circle(50, 46, 12, Hex(0xe8e2cc, 0.9f));
        p.Rect(44, 52, 56, 60, 2, Hex(0xe8e2cc, 0.9f));
        p.Circle(45.5f, 46, 3, Hex(0x1b1420));
        p.Circle(54.5f, 46, 3, Hex(0x1b1420));
    } else if (id == "fx_smoke") {
        puffs(Hex(0xcfcfd6, 0.85f), 11);
    } else if (id == "fx_explosion") {
        p.Glow(50, 50, 50, Hex(0xff5a1a, 0.7f));
        burst(Hex(0xff5a1a), Hex(0xffe14a), 11, 42, 22);
        p.Circle(50, 50, 14, Paint::R(Hex(0xffffff), Hex(0xffe14a), 50, 50, 14));
    } else if (id == "fx_shockwave") {
        p.Ring(50, 50, 36, 8, Paint::R(Hex(0xfff0c0, 0.2f), Hex(0xc9a064, 0.9f), 50, 50, 40));
        p.Ring(50, 50, 22, 4, Hex(0xffffff, 0.5f));
        p.Path({{50, 50}, {30, 38}, {18, 40}}, 1.5f, Hex(0x5c3a1c, 0.8f));
        p.Path({{50, 50}, {70, 66}, {84, 64}}, 1.5f, Hex(0x5c3a1c, 0.8f));
    } else if (id == "fx_claw") {
        p.Glow(50, 50, 44, Hex(0xff3b2f, 0.35f));
        for (int i = -1; i <= 1; ++i)
            p.Poly({{28.0f + i * 14, 18}, {34.0f + i * 14, 18}, {76.0f + i * 14, 84}, {70.0f + i * 14, 82}},
                   Paint::V(Hex(0xffe0d0), Hex(0xff3b2f), 18, 84));
    } else if (id == "fx_ice") {
        p.Glow(50, 56, 46, Hex(0x9fe6ff, 0.5f));
        p.outline = 0.8f;
        // Position, height and half width of the spikes. The tall one comes last and so stands in
        // front.
        for (auto [x, h, w] :
             std::initializer_list<std::array<float, 3>>{{34, 46, 10}, {66, 40, 10}, {50, 70, 13}})
            p.Poly(
                {{x - w, 92}, {x - w * 0.6f, 92 - h}, {x, 92 - h - 10}, {x + w * 0.6f, 92 - h}, {x + w, 92}},
                Paint::V(kWhite, Hex(0x53b8e8, 0.85f), 92 - h - 10, 92));
    } else if (id == "fx_fear") {
        p.Glow(50, 50, 46, Hex(0x8e44ad, 0.6f));
        p.Ring(50, 50, 26, 5, Hex(0xc77dff, 0.8f), 30, 300);
        p.Circle(50, 48, 11, Hex(0xf0e8ff, 0.9f));
        p.Circle(46, 47, 2.6f, Hex(0x2a1038));
        p.Circle(54, 47, 2.6f, Hex(0x2a1038));
        p.Ellipse(50, 54, 2.5f, 3, Hex(0x2a1038));
    } else if (id == "fx_speed_up" || id == "fx_attack_up") {
        const Col c = id == "fx_speed_up" ? Hex(0x4cf0a0) : Hex(0xff5a3a);
        p.Glow(50, 60, 46, Alpha(c, 0.4f));
        // Three arrowheads at y 74, 54 and 34. They get lighter and fainter towards the top, with
        // opacity 0.95, 0.75 and 0.55.
        for (int i = 0; i < 3; ++i) {
            float y = 74 - i * 20.0f;
            p.Poly({{28, y + 8}, {50, y - 8}, {72, y + 8}, {72, y + 16}, {50, y}, {28, y + 16}},
                   Alpha(Light(c, 0.2f * i), 0.95f - i * 0.2f));
        }
    } else if (id == "fx_shield") {
        p.Circle(50, 50, 46, Paint::R(Hex(0x9fe6ff, 0.05f), Hex(0x9fe6ff, 0.45f), 50, 50, 46));
        p.Ring(50, 50, 45, 2.5f, Hex(0xd8f6ff, 0.9f));
        p.Ellipse(36, 32, 10, 6, Hex(0xffffff, 0.45f));
    } else if (id == "fx_holy") {
        p.Rect(36, 0, 64, 100, 14, Paint::V(Hex(0xfff3a0, 0.0f), Hex(0xfff3a0, 0.85f), 0, 80));
        p.Glow(50, 80, 30, Hex(0xffffff, 0.8f));
        p.Rect(47, 58, 53, 96, 1, Hex(0xffe14a));
        p.Rect(38, 68, 62, 74, 1, Hex(0xffe14a));
    } else if (id == "fx_moon") {
        p.Glow(50, 50, 48, Hex(0x9fd0ff, 0.6f));
        V2 c{50, 50}, c2{60, 42};
        p.Custom([=](V2 q) { return std::max(SdCircle(q, c, 30), -SdCircle(q, c2, 26)); }, {0, 0, 100, 100},
                 Paint::V(Hex(0xffffff), Hex(0x9fd0ff), 20, 80));
    } else if (id == "fx_lightning") {
        p.Glow(50, 80, 30, Hex(0xfff27a, 0.7f));
        p.Poly({{56, 0}, {34, 46}, {50, 46}, {38, 96}, {70, 38}, {54, 38}, {68, 0}}, Hex(0xfff9c4));
        p.Path({{56, 0}, {34, 46}, {50, 46}, {38, 96}}, 1.2f, Hex(0xffffff));
    } else if (id == "fx_sun") {
        // A rayed sun: the archers' blessing.
        p.Glow(50, 50, 50, Hex(0xffd23a, 0.7f));
        // Twelve rays 30 degrees apart, alternately 47 and 40 units long from the centre. Their
        // bases are at radius 22, just outside the disc painted after them.
        for (int i = 0; i < 12; ++i) {
            float a = i * kPi / 6, w = 0.16f;
            p.Poly({{50 + std::cos(a - w) * 22, 50 + std::sin(a - w) * 22},
                    {50 + std::cos(a) * (i % 2 ? 40.0f : 47.0f), 50 + std::sin(a) * (i % 2 ? 40.0f : 47.0f)},
                    {50 + std::cos(a + w) * 22, 50 + std::sin(a + w) * 22}},
                   Hex(0xffe27a, 0.9f));
        }
        p.Circle(50, 50, 20, Paint::R(Hex(0xffffff), Hex(0xffb21e), 46, 46, 22));
        p.Ring(50, 50, 20, 2.5f, Hex(0xfff3a0));
    } else if (id == "fx_storm") {
        // A thundercloud with two bolts: the storm guards are called.
        p.Glow(50, 50, 50, Hex(0x6fb8ff, 0.6f));
        p.Poly({{40, 30}, {28, 62}, {40, 62}, {32, 94}, {56, 52}, {44, 52}, {52, 30}}, Hex(0xeaf6ff));
        p.Poly({{64, 30}, {56, 56}, {66, 56}, {60, 84}, {78, 48}, {68, 48}, {74, 30}}, Hex(0xbfe4ff, 0.95f));
        for (auto [x, y, r] : std::initializer_list<std::array<float, 3>>{
                 {30, 28, 14}, {50, 22, 18}, {70, 28, 14}, {40, 34, 12}, {60, 34, 12}})
            p.Circle(x, y, r, Paint::R(Hex(0x9aa6c8), Hex(0x4a5478), x - 3, y - 4, r));
    } else if (id == "fx_doom_card") {
        // The turned card over a purple dread.
        p.Glow(50, 50, 50, Hex(0x8e44ad, 0.7f));
        // An end angle above 360 carries the arc through zero: it spans 320 degrees and leaves a
        // gap at the left, from 160 to 200.
        p.Ring(50, 50, 42, 3, Hex(0xc77dff, 0.8f), 200, 520);
        p.outline = 1.6f;
        p.Rect(30, 16, 70, 84, 6, Hex(0xfdf3d8));
        p.Rect(35, 21, 65, 79, 4, Paint::V(Hex(0x8e44ad), Hex(0x2a1038), 21, 79));
        p.outline = 0;
        p.Circle(50, 46, 9, Hex(0xf0e8ff, 0.95f));
        p.Circle(46.5f, 45, 2.2f, Hex(0x2a1038));
        p.Circle(53.5f, 45, 2.2f, Hex(0x2a1038));
        p.Rect(46, 53, 54, 58, 1, Hex(0xf0e8ff, 0.95f));
        Star(p, 50, 70, 5, kGold);
    } else if (id == "fx_elemental") {
        // Fire, water, earth and air circling: the cooldowns run ahead.
        p.Glow(50, 50, 50, Hex(0xbfe4ff, 0.45f));
        p.Ring(50, 50, 34, 3, Hex(0xffffff, 0.7f), 20, 160);
        p.Ring(50, 50, 34, 3, Hex(0xffffff, 0.7f), 200, 340);
        const Col orbs[] = {Hex(0xff5a1a), Hex(0x3aa0ff), Hex(0x5fcf4a), Hex(0xfff3a0)};
        // The orbs sit on the diagonals at 45, 135, 225 and 315 degrees, on the same radius 34 as
        // the two arcs.
        for (int i = 0; i < 4; ++i) {
            float a = kPi / 4 + i * kPi / 2, x = 50 + std::cos(a) * 34, y = 50 + std::sin(a) * 34;
            p.Glow(x, y, 16, Alpha(orbs[i], 0.7f));
            p.Circle(x, y, 8, Paint::R(Hex(0xffffff), orbs[i], x - 2, y - 2, 9));
        }
        p.Circle(50, 50, 7, Hex(0xffffff, 0.85f));
    } else if (id == "fx_arrow_storm") {
        // A green gust with arrows flying up out of it.
        p.Glow(50, 56, 48, Hex(0x7ed957, 0.5f));
        p.Ring(50, 62, 34, 4, Hex(0xc8f5b0, 0.85f), 180, 330);
        p.Ring(50, 62, 24, 3, Hex(0xffffff, 0.7f), 0, 150);
        // The middle arrow starts at y 14 and the outer two at 24; shaft, head and feathers are
        // measured from top.
        for (int i = -1; i <= 1; ++i) {
            float x = 50 + i * 18.0f, top = 14 + std::abs(i) * 10.0f;
            p.Capsule(x, top + 10, x, top + 52, 2, Hex(0x8b5a2b));
            p.Poly({{x - 7, top + 12}, {x, top}, {x + 7, top + 12}}, Hex(0xe8eef2));
            p.Poly({{x - 6, top + 52}, {x, top + 44}, {x + 6, top + 52}, {x, top + 58}}, Hex(0x7ed957));
        }
    } else if (id == "fx_overdrive") {
        // A glowing gear throwing sparks: the archers hit harder.
        p.Glow(50, 50, 50, Hex(0xff7a1a, 0.65f));
        std::vector<V2> teeth;
        // Sixteen steps alternate between radius 34 and 26, giving eight teeth. Two corners per
        // step, 0.12 radians to either side, make the tips flat instead of pointed.
        for (int i = 0; i < 16; ++i) {
            float a = i * kPi / 8, r = i % 2 ? 26.0f : 34.0f;
            teeth.push_back({50 + std::cos(a - 0.12f) * r, 50 + std::sin(a - 0.12f) * r});
            teeth.push_back({50 + std::cos(a + 0.12f) * r, 50 + std::sin(a + 0.12f) * r});
        }
        p.outline = 1.2f;
        p.Poly(teeth, Paint::R(Hex(0xffe0a0), Hex(0xc8641a), 44, 44, 34));
        p.outline = 0;
        p.Circle(50, 50, 10, Hex(0x5c2a10));
        p.Circle(50, 50, 5, Hex(0xffe14a));
        for (int i = 0; i < 6; ++i) {
            float a = i * kPi / 3 + 0.5f;
            p.Circle(50 + std::cos(a) * 43, 50 + std::sin(a) * 43, 3, Hex(0xffe14a));
        }
    } else if (id == "mana_pill") {
        // The backing of a hero badge's mana cost: a dark pill across the frame's middle with a drop at
        // its left end.
        p.Rect(4, 30, 96, 70, 20, Hex(0x101a33, 0.85f));
        // The absolute distance less a constant turns a filled shape into a line along its edge:
        // points within 1.5 units of the edge count as inside, so the line is 3 units wide. Frames
        // in this code are made in the same way.
        p.Custom([](V2 q) { return std::abs(SdBox(q, 5, 31, 95, 69, 19)) - 1.5f; }, {0, 0, 100, 100},
                 Hex(0x5aa8ff, 0.9f));
        p.Circle(22, 54, 9, Paint::R(Hex(0xbfe4ff), Hex(0x2f7fe0), 19, 51, 10));
        // The triangle overlaps the top of the disc and completes the drop.
        p.Poly({{14.5f, 50}, {22, 34}, {29.5f, 50}}, Hex(0x6fb8ff));
    } else if (id == "coin") {
        p.outline = 1.2f;
        p.Circle(50, 50, 40, Paint::R(Hex(0xffe27a), Hex(0xd99a1e), 40, 40, 46));
        p.Ring(50, 50, 32, 3, Hex(0xb87a10));
        p.Rect(44, 34, 56, 66, 4, Hex(0xf7c948));
    } else if (id == "fx_glow" || id == "particle" || id == "glow") {
        p.Glow(50, 50, 50, Hex(0xffffff, 1));
    } else if (id == "shadow") {
        // A disc fading from half-opaque black at the centre to nothing at the rim.
        p.Ellipse(50, 50, 48, 48, Paint::R(Hex(0x000000, 0.5f), Hex(0x000000, 0), 50, 50, 50));
    } else if (id == "ring" || id == "range_ring") {
        p.Ring(50, 50, 46, 3, Hex(0xffffff, 0.95f));
    } else if (id == "grid_cell" || id == "grid_mark") {
        p.Rect(4, 4, 96, 96, 14, Hex(0x2f6fd6, 0.28f));
        p.Custom([](V2 q) { return std::abs(SdBox(q, 6, 6, 94, 94, 12)) - 2.5f; }, {0, 0, 100, 100},
                 Hex(0xf4c542, 0.95f));
    } else if (id == "swap_icon") {
        // Two arrows chasing each other: let go here and the two units change places.
        p.Circle(50, 50, 44, Hex(0x1d3270, 0.85f));
        // Two arcs with gaps at the left and right, where the arrowheads below are placed.
        p.Ring(50, 50, 28, 7, Hex(0xf4c542), 20, 160);
        p.Ring(50, 50, 28, 7, Hex(0xf4c542), 200, 340);
        p.Poly({{78, 40}, {64, 58}, {92, 62}}, Hex(0xf4c542));
        p.Poly({{22, 60}, {36, 42}, {8, 38}}, Hex(0xf4c542));
    } else if (id == "grid_select") {
        p.Rect(4, 4, 96, 96, 14, Hex(0x7ed957, 0.35f));
        p.Custom([](V2 q) { return std::abs(SdBox(q, 6, 6, 94, 94, 12)) - 3.5f; }, {0, 0, 100, 100},
                 Hex(0x7ed957, 1));
    } else if (id == "white" || id == "ui/white") {
        // Covers the frame exactly. Pixel centres on the border are half a pixel inside the edge,
        // which gives full coverage, so the picture is opaque right up to its sides.
        p.Rect(0, 0, 100, 100, 0, kWhite);
    } else {
        return false;
    }
    p.outline = 0;
    return true;
}

// Grass and dirt tiles that repeat without seams (the edges match), 100x100.
bool DrawGround(Painter& p, const std::string& id) {
    Col base, tuft;
    if (id == "ground_grass" || id == "ground") {
        base = Hex(0x5d8a3c), tuft = Hex(0x79a84c);
    } else if (id == "ground_dirt" || id == "road") {
        base = Hex(0x8b6b45), tuft = Hex(0xa4855a);
    } else if (id == "ground_stone") {
        base = Hex(0x85838a), tuft = Hex(0x9c9aa2);
    } else {
        return false;
    }
    p.Rect(0, 0, 100, 100, 0, base);
    // The seed comes from the length of the id. "ground" and "ground_grass" therefore share their
    // colours but have tufts in different places.
    Hash h(id.size() * 31u);
    for (int i = 0; i < 40; ++i) {
        // A tuft at x 99 with radius 3 is painted again at x -1, so what is cut off at the right
        // edge appears at the left of the next tile. At a corner the same happens in both
        // directions.
        float x = h.Next() * 100, y = h.Next() * 100, r = 1.5f + h.Next() * 3.5f;
        Col c = h.Next() > 0.5f ? tuft : Dark(base, 0.12f);
        // Wrapped copies keep the tile seamless.
        for (float ox : {-100.0f, 0.0f, 100.0f})
            for (float oy : {-100.0f, 0.0f, 100.0f})
                if (x + ox > -r && x + ox < 100 + r && y + oy > -r && y + oy < 100 + r)
                    p.Ellipse(x + ox, y + oy, r, r * 0.6f, Alpha(c, 0.7f));
    }
    return true;
}

// Camp scenery standing beside the field, 100x100 with the foot at the bottom centre.
bool DrawScenery(Painter& p, const std::string& kind) {
    const Col trunk = Hex(0x6b4a2b);
    p.outline = 1.2f;
    if (kind == "tree" || kind == "autumn_tree") {
        const bool autumn = kind == "autumn_tree";
        p.Rect(44, 60, 56, 96, 2, Paint::V(trunk, Dark(trunk, 0.25f), 60, 96));
        const Col leaf = autumn ? Hex(0xe0872e) : Hex(0x4f9a3a);
        // The large middle cluster goes first and the two side clusters lie over it. The autumn
        // tree differs in leaf colour alone.
        p.Circle(50, 40, 30, Paint::R(Light(leaf, 0.25f), Dark(leaf, 0.2f), 40, 28, 36));
        p.Circle(30, 52, 18, Paint::R(Light(leaf, 0.15f), Dark(leaf, 0.25f), 26, 46, 22));
        p.Circle(70, 52, 18, Paint::R(Light(leaf, 0.15f), Dark(leaf, 0.25f), 66, 46, 22));
    } else if (kind == "pine") {
        p.Rect(45, 74, 55, 96, 2, Paint::V(trunk, Dark(trunk, 0.25f), 74, 96));
        const Col needle = Hex(0x2f6b4a);
        // The upper tier is painted first, so the lower, wider one overlaps its base.
        p.Poly({{50, 4}, {80, 50}, {20, 50}}, Paint::V(Light(needle, 0.2f), needle, 4, 50));
        p.Poly({{50, 28}, {88, 78}, {12, 78}}, Paint::V(Light(needle, 0.1f), Dark(needle, 0.2f), 28, 78));
    } else if (kind == "rock") {
        p.Poly({{14, 94}, {22, 56}, {46, 34}, {76, 42}, {90, 72}, {86, 94}},
               Paint::R(Hex(0xb8b0a4), Hex(0x625c55), 44, 48, 60));
    } else if (kind == "snow_rock") {
        p.Poly({{14, 94}, {22, 56}, {46, 34}, {76, 42}, {90, 72}, {86, 94}},
               Paint::R(Hex(0x9aa0ab), Hex(0x50555f), 44, 48, 60));
        // The snow follows the top edge of the rock 2 units lower, so it looks as if it lies on
        // it. Both rocks have the same outline; reshape them together with this.
        p.Poly({{24, 58}, {46, 36}, {76, 44}, {82, 56}, {60, 54}, {40, 62}}, Hex(0xf4f7fb));
    } else {
        p.outline = 0;
        return false;
    }
    p.outline = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Icons (100x100 frame)
// ---------------------------------------------------------------------------------------------------------

void IconFrame(Painter& p, Col bgInner, Col bgOuter, Col border) {
    // Shadow, coloured border and inner plate, each laid over the last. The plate covers 7 to 93
    // across and 7 to 91 down; callers set the clip to exactly this box so that their picture does
    // not run over the border. The outline is left at 0.
    p.outline = 0;
    p.Rect(2, 3, 98, 99, 16, Hex(0x000000, 0.35f));
    p.Rect(1, 1, 99, 97, 16, Paint::V(Light(border, 0.35f), Dark(border, 0.25f), 0, 97));
    p.Rect(7, 7, 93, 91, 11, Paint::R(bgInner, bgOuter, 50, 40, 60));
}

// Details are proportions of r, so the coin works from radius 5 on a mine to 44 as a currency
// icon. It returns with the outline at 0; code that draws outlined shapes afterwards must set it
// again.
void Coin(Painter& p, float x, float y, float r) {
    p.outline = 0.9f;
    p.Circle(x, y, r, Paint::R(Hex(0xffe27a), Hex(0xd08a12), x - r * 0.3f, y - r * 0.3f, r * 1.2f));
    p.outline = 0;
    p.Ring(x, y, r * 0.72f, r * 0.12f, Hex(0xb87a10));
    p.Rect(x - r * 0.18f, y - r * 0.45f, x + r * 0.18f, y + r * 0.45f, r * 0.1f, Hex(0xfff1b0));
}

// (x, y) is the middle of the stone: it reaches 0.8 r above and a full r below. The two overlays
// lighten the upper facet and darken the lower part. Ends with the outline at 0, like Coin.
void Gem(Painter& p, float x, float y, float r, Col c = Hex(0x3fd0ff)) {
    p.outline = 0.9f;
    p.Poly({{x - r, y - r * 0.3f},
            {x - r * 0.5f, y - r * 0.8f},
            {x + r * 0.5f, y - r * 0.8f},
            {x + r, y - r * 0.3f},
            {x, y + r}},
           Paint::V(Light(c, 0.5f), Dark(c, 0.25f), y - r, y + r));
    p.outline = 0;
    p.Poly({{x - r * 0.5f, y - r * 0.8f}, {x, y - r * 0.3f}, {x + r * 0.5f, y - r * 0.8f}},
           Alpha(kWhite, 0.45f));
    p.Poly({{x - r, y - r * 0.3f}, {x + r, y - r * 0.3f}, {x, y + r}}, Alpha(Dark(c, 0.3f), 0.35f));
}

// Fixed to the 100x100 frame and not scalable. The lid is painted over the top of the box, and the
// band and clasp cover where they meet.
void Chest(Painter& p, Col trim) {
    p.outline = 1.2f;
    p.Rect(18, 46, 82, 86, 4, Paint::V(Light(kWood, 0.2f), kDarkWood, 46, 86));
    p.Rect(18, 30, 82, 50, 10, Paint::V(Light(kWood, 0.3f), kWood, 30, 50));
    p.Rect(18, 48, 82, 54, 1, trim);
    p.Rect(45, 46, 55, 60, 2, trim);
}

// (x, y) is the centre of the round part, and the tip lies 2.1 r above it.
void Drop(Painter& p, float x, float y, float r, Col c) {
    p.outline = 1;
    V2 m = p.Map({x, y}), tip = p.Map({x, y - r * 2.1f});
    float rr = r * p.K();
    p.Custom(
        [=](V2 q) {
            float circle = SdCircle(q, m, rr);
            V2 a{m.x - rr * 0.85f, m.y - rr * 0.5f}, b{m.x + rr * 0.85f, m.y - rr * 0.5f};
            // The four corners run from the left of the disc over the tip to the right and back to
            // the centre. Joined with the circle in one distance function, the drop gets a single
            // outline instead of a line across its neck.
            float tri = SdPolygon(q, {a, tip, b, m});
            return std::min(circle, tri);
        },
        {m.x - rr, tip.y, m.x + rr, m.y + rr}, Paint::V(Light(c, 0.5f), Dark(c, 0.2f), tip.y, m.y + rr));
    p.outline = 0;
    p.Ellipse(x - r * 0.35f, y - r * 0.2f, r * 0.2f, r * 0.35f, Alpha(kWhite, 0.6f));
}

// Draws from the pommel at (x0, y0) to the tip at (x1, y1) in whatever direction that points.
// Length is divided by, so the two points must differ. The outline is left at 1.
void Sword(Painter& p, float x0, float y0, float x1, float y1, Col blade) {
    p.outline = 1;
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // (ux, uy) runs along the blade and (nx, ny) across it. The corners are built from these two,
    // so the sword can be turned freely without an explicit rotation.
    float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // The guard sits at 22 percent of the length. For a sword from (24, 78) to (76, 22) that is
    // about (35.4, 65.7); the grip fills the part before it and the blade the rest.
    V2 g{x0 + ux * len * 0.22f, y0 + uy * len * 0.22f};
    p.Poly({{g.x + nx * 3.5f, g.y + ny * 3.5f},
            {x1 - ux * 6 + nx * 3.5f, y1 - uy * 6 + ny * 3.5f},
            {x1, y1},
            {x1 - ux * 6 - nx * 3.5f, y1 - uy * 6 - ny * 3.5f},
            {g.x - nx * 3.5f, g.y - ny * 3.5f}},
           Paint::V(Light(blade, 0.5f), blade, std::min(y0, y1), std::max(y0, y1)));
    p.Capsule(g.x + nx * 10, g.y + ny * 10, g.x - nx * 10, g.y - ny * 10, 2.4f, kGold);
    p.Capsule(x0, y0, g.x, g.y, 2.4f, kDarkWood);
    p.Circle(x0, y0, 3.2f, kGold);
}

// Runs from the feathers at the first point to the tip at the second, which must differ from each
// other. Head and feathers keep their size whatever the length, so very short arrows look crowded.
// The outline is left at 0.8.
void Arrow(Painter& p, float x0, float y0, float x1, float y1, Col head = kSteel) {
    p.outline = 0.8f;
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // The shaft stops 8 units short of the tip; the head is 12 long and covers its end.
    p.Capsule(x0, y0, x1 - ux * 8, y1 - uy * 8, 1.6f, Hex(0xb58a55));
    p.Poly({{x1, y1},
            {x1 - ux * 12 + nx * 6, y1 - uy * 12 + ny * 6},
            {x1 - ux * 12 - nx * 6, y1 - uy * 12 - ny * 6}},
           head);
    p.Poly({{x0, y0}, {x0 + ux * 12 + nx * 6, y0 + uy * 12 + ny * 6}, {x0 + ux * 16, y0 + uy * 16}},
           Hex(0xd64b3a));
    p.Poly({{x0, y0}, {x0 + ux * 12 - nx * 6, y0 + uy * 12 - ny * 6}, {x0 + ux * 16, y0 + uy * 16}},
           Hex(0xf2f2f2));
}

void Star(Painter& p, float x, float y, float r, Col c) {
    std::vector<V2> v;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and goes round in steps of 36 degrees, alternating between r and 0.45
        // r, which makes five points.
        float a = -kPi / 2 + i * kPi / 5;
        float rr = i % 2 ? r * 0.45f : r;
        v.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
    }
    p.outline = 1;
    p.Poly(v, Paint::V(Light(c, 0.4f), Dark(c, 0.15f), y - r, y + r));
    p.outline = 0;
}

// A zigzag about (x, y), 40 units high at s 1; s 1.7 makes it 68. Ends with the outline at 0.
void Bolt(Painter& p, float x, float y, float s, Col c) {
    p.outline = 1;
    p.Poly({{x + 4 * s, y - 20 * s},
            {x - 8 * s, y + 2 * s},
            {x, y + 2 * s},
            {x - 4 * s, y + 20 * s},
            {x + 9 * s, y - 5 * s},
            {x + 1 * s, y - 5 * s},
            {x + 6 * s, y - 20 * s}},
           Paint::V(kWhite, c, y - 20 * s, y + 20 * s));
    p.outline = 0;
}

void Book(Painter& p, Col cover) {
    p.outline = 1.2f;
    p.Rect(22, 26, 78, 80, 4, Paint::V(Light(cover, 0.2f), Dark(cover, 0.2f), 26, 80));
    p.Rect(28, 30, 74, 74, 2, Hex(0xfff3d6));
    p.Rect(48.5f, 28, 51.5f, 78, 0, Dark(cover, 0.2f));
    p.outline = 0;
    // Five lines of writing on each page, at y 38, 45, 52, 59 and 66. The gap in the middle leaves
    // the spine free.
    for (float y = 38; y < 70; y += 7) {
        p.Rect(32, y, 46, y + 1.4f, 0, Hex(0xb9a98a));
        p.Rect(54, y, 70, y + 1.4f, 0, Hex(0xb9a98a));
    }
}

// Portrait of a unit: its figure from the chest up, in a frame of its side.
void Portrait(Painter& p, int id, ArtSide side) {
    // Resolves the side first, since the frame's colours depend on it as well as the figure's.
    Palette pal = SidePalette(side, id);
    IconFrame(p, pal.hero ? Hex(0x5d8fe6) : Hex(0x8a3a34), pal.hero ? Hex(0x1d3270) : Hex(0x2a1418),
              pal.hero ? kGold : Hex(0x6a6a72));
    // The figure is drawn larger than the frame, so the clip is what cuts it off at chest height.
    p.SetClip({7, 7, 93, 91});
    Figure f;
    if (UnitFigure(id, f)) {
        const float K = 1.75f;
        // Where the head's centre ends up in the frame. It is 62 units above the feet, times the
        // height, plus 12 for hovering: y 32 for a standard soldier and 13.4 at height 1.3.
        float headY = 94 - 62 * f.height - (f.hover ? 12 : 0);
        // Zooms by 1.75 and moves the head to (50, 44) whatever the unit's height. For a standard
        // soldier the vertical offset is 44 - 56 = -12. Without the head's own height in the
        // formula, tall bosses would be cut off at the top.
        DrawFigure(p, f, pal, {50 - 50 * K, 44 - headY * K, K});
    } else if (IsSpecialUnit(id)) {
        // These have no head at a known height, so the whole unit is shown at 0.84 instead of a
        // close-up.
        DrawUnit(p, id, pal, {8, 10, 0.84f});
    } else if (std::string kind = TowerKindForId(id); !kind.empty()) {
        p.SetTransform(14, 6, 0.72f);
        DrawTower(p, kind);
    }
    // DrawFigure and the special units leave their placement in force, so it is cleared here
    // together with the clip.
    p.ResetTransform();
    p.ResetClip();
}

// Resolve admits ids 101 to 108, which all have a case; another id would give the bare frame.
void BuildingIcon(Painter& p, int id) {
    IconFrame(p, Hex(0x9fd07a), Hex(0x3d6e2e), Hex(0xc58a3a));
    p.SetClip({7, 7, 93, 91});
    p.outline = 1.1f;
    switch (id) {
    case 101: // gold mine
        p.Poly({{10, 84}, {30, 40}, {50, 30}, {70, 40}, {90, 84}},
               Paint::V(Hex(0x9a8b7a), Hex(0x5e5246), 30, 84));
        p.Rect(36, 54, 64, 84, 12, Hex(0x2a2018));
        p.Rect(34, 52, 66, 57, 1, kWood);
        p.Rect(34, 52, 38, 84, 1, kWood);
        p.Rect(62, 52, 66, 84, 1, kWood);
        p.outline = 0.8f;
        for (auto [x, y] :
             std::initializer_list<std::array<float, 2>>{{24, 80}, {30, 84}, {74, 82}, {48, 82}})
            p.Poly({{x - 5, y}, {x - 2, y - 5}, {x + 4, y - 4}, {x + 5, y + 1}},
                   Paint::V(Hex(0xffe27a), kGold, y - 5, y));
        break;
    case 102: // repairer
        StoneBlock(p, 14, 56, 86, 86, kStone, 8);
        p.Capsule(30, 20, 66, 58, 3, kWood);
        p.Rect(20, 14, 42, 28, 3, kSteel);
        p.Capsule(70, 20, 36, 58, 2.6f, kSteel);
        // The arc from 120 to 420 degrees leaves a gap of 60 degrees at the top, the open jaw of a
        // spanner.
        p.Ring(72, 18, 6, 3, kSteel, 120, 420);
        break;
    case 103: // town hall
        p.Poly({{14, 40}, {86, 40}, {50, 16}}, Paint::V(Hex(0x3f6fd0), Hex(0x23408a), 16, 40));
        p.Rect(18, 40, 82, 86, 2, Paint::V(Hex(0xf1ead8), Hex(0xc9bfa6), 40, 86));
        for (float x = 24; x < 80; x += 14)
            p.Rect(x, 46, x + 6, 82, 1, Hex(0xfffaf0));
        p.Rect(44, 62, 56, 86, 5, Hex(0x5a3d25));
        Flag(p, 50, 18, kGold, kGold);
        break;
    case 104:   // blue crystal
    case 107: { // yellow crystal
        // Both crystals share this picture and differ in colour. The two side shards are painted
        // after the large one and lie over its edges.
        Col c = id == 104 ? Hex(0x4fa8ff) : Hex(0xffd23a);
        p.outline = 0;
        p.Glow(50, 50, 40, Alpha(c, 0.6f));
        p.outline = 1.1f;
        p.Ellipse(50, 84, 26, 6, Hex(0x7d7a80));
        p.Poly({{50, 12}, {66, 44}, {50, 84}, {34, 44}}, Paint::V(kWhite, c, 12, 84));
        p.Poly({{30, 58}, {36, 42}, {44, 80}}, Paint::V(kWhite, Dark(c, 0.1f), 42, 80));
        p.Poly({{70, 58}, {64, 42}, {56, 80}}, Paint::V(kWhite, Dark(c, 0.1f), 42, 80));
        break;
    }
    case 105:   // archer guardhouse
    case 106: { // infantry guardhouse
        // The building's id doubles as the seed for the bricks, so the two guardhouses have
        // different stonework.
        StoneBlock(p, 28, 34, 72, 88, kStone, static_cast<uint32_t>(id));
        Crenels(p, 24, 76, 34, 8, kStone, 7);
        if (id == 105) {
            p.Ring(50, 58, 16, 3, kDarkWood, 110, 250);
            Arrow(p, 40, 58, 72, 58);
        } else {
            Sword(p, 36, 76, 66, 40, kSteel);
            p.outline = 1;
            p.Circle(64, 66, 11,
                     Paint::R(Light(kHeroPalette.primary, 0.3f), kHeroPalette.primary, 60, 62, 12));
            p.Ring(64, 66, 10, 1.6f, kGold);
        }
        break;
    }
    case 108: // market
        p.Rect(16, 50, 84, 86, 2, Paint::V(Light(kWood, 0.2f), kDarkWood, 50, 86));
        // Six stripes of 12.67 units, from x 12 to about 88, alternating between red and cream for
        // the awning.
        for (int i = 0; i < 6; ++i)
            p.Poly({{12.0f + i * 12.67f, 28},
                    {24.67f + i * 12.67f, 28},
                    {24.67f + i * 12.67f, 48},
                    {12.0f + i * 12.67f, 48}},
                   i % 2 ? Paint(Hex(0xfff3e0)) : Paint(Hex(0xd64b3a)));
        Coin(p, 36, 70, 9);
        Coin(p, 56, 72, 8);
        Gem(p, 70, 68, 8);
        break;
    default:
        break;
    }
    p.outline = 0;
    p.ResetClip();
}

// Resolve admits 1 to 13. Twelve have a case of their own, and 13 gets the crown in the default
// branch.
void TalentIcon(Painter& p, int n) {
    IconFrame(p, Hex(0x6c5ab8), Hex(0x241a4a), Hex(0xb38cff));
    p.SetClip({7, 7, 93, 91});
    switch (n) {
    case 1: // fortune
        Coin(p, 42, 56, 22);
        p.outline = 1;
        p.Rect(66, 24, 72, 46, 1, Hex(0x7ed957));
        p.Rect(58, 32, 80, 38, 1, Hex(0x7ed957));
        break;
    case 2: // wisdom
        Book(p, Hex(0x3a6ad0));
        break;
    case 3: // heroism
        Sword(p, 24, 78, 76, 22, kSteel);
        break;
    case 4: // marksmanship
        p.outline = 1;
        p.Circle(50, 52, 30, Hex(0xffffff));
        p.Circle(50, 52, 21, Hex(0xd64b3a));
        p.Circle(50, 52, 12, Hex(0xffffff));
        p.Circle(50, 52, 5, Hex(0xd64b3a));
        Arrow(p, 86, 18, 52, 50);
        break;
    case 5: // quick draw
        Arrow(p, 18, 64, 82, 36);
        p.outline = 0;
        for (int i = 0; i < 3; ++i)
            p.Capsule(16, 44.0f + i * 10, 34, 38.0f + i * 10, 1.5f, Alpha(kWhite, 0.7f));
        break;
    case 6: // masonry
        StoneBlock(p, 16, 40, 84, 84, kStone, 3, 11);
        Crenels(p, 16, 84, 40, 10, kStone, 9);
        break;
    case 7: // deep well
        Drop(p, 50, 62, 24, kMana);
        break;
    case 8: // meditation
        Drop(p, 50, 58, 18, kMana);
        // An arc from 200 to 500 degrees leaves a gap at the upper left; the arrowhead drawn below
        // closes it into a circling arrow.
        p.Ring(50, 54, 34, 4, Hex(0x9fe6ff), 200, 500);
        p.outline = 0;
        p.Poly({{18, 38}, {28, 48}, {14, 52}}, Hex(0x9fe6ff));
        break;
    case 9:
        Star(p, 50, 52, 32, kGold);
        break;
    case 10:
        p.outline = 1;
        p.Poly({{22, 24}, {78, 24}, {78, 52}, {50, 86}, {22, 52}},
               Paint::V(Light(kHeroPalette.primary, 0.3f), kHeroPalette.primary, 24, 86));
        p.Ring(50, 46, 12, 3, kGold);
        break;
    case 11:
        Gem(p, 50, 50, 30);
        break;
    case 12:
        Bolt(p, 50, 52, 1.6f, Hex(0xffe14a));
        break;
    default:
        p.outline = 1;
        p.Poly({{20, 70}, {20, 34}, {34, 50}, {50, 26}, {66, 50}, {80, 34}, {80, 70}},
               Paint::V(Hex(0xffe27a), kGold, 26, 70));
        p.outline = 0;
        break;
    }
    p.outline = 0;
    p.ResetClip();
}

// Skill icons follow the heroes' order (1: the thunder king's storm guards ... 13: the poet's comedy).
void SkillIcon(Painter& p, int n) {
    IconFrame(p, Hex(0x4a78c8), Hex(0x14264f), kGold);
    p.SetClip({7, 7, 93, 91});
    switch (n) {
    case 1: {
        Figure f;
        UnitFigure(50001, f);
        // The glow would fill the small icon, so it is removed; the pale lightning colours come
        // from SidePalette for the same id.
        f.aura = Aura::None;
        DrawFigure(p, f, SidePalette(ArtSide::Hero, 50001), {8, 2, 0.84f});
        // DrawFigure leaves its placement active, so this bolt is scaled too: (78, 30) lands at
        // about (73.5, 27.2). The transform is cleared at the end of the function.
        Bolt(p, 78, 30, 0.8f, Hex(0xfff27a));
        break;
    }
    case 2:
        p.Glow(50, 50, 40, Hex(0xfff3a0, 0.8f));
        Sword(p, 50, 14, 50, 88, Hex(0xfff3a0));
        break;
    case 3:
        // Reuses the effect picture inside the frame. DrawEffect knows nothing of the clip, which
        // keeps it off the border.
        DrawEffect(p, "fx_moon");
        break;
    case 4:
        p.Glow(50, 50, 40, Hex(0xfff27a, 0.6f));
        Bolt(p, 50, 50, 1.7f, Hex(0xfff27a));
        break;
    case 5:
        p.outline = 1;
        p.Rect(30, 18, 70, 82, 5, Hex(0xfdf3d8));
        p.Rect(35, 23, 65, 77, 3, Hex(0x5a2a7a));
        p.Circle(50, 46, 9, Hex(0xe8e2cc));
        p.Rect(45, 52, 55, 60, 2, Hex(0xe8e2cc));
        p.outline = 0;
        p.Circle(46.5f, 46, 2.2f, kInk);
        p.Circle(53.5f, 46, 2.2f, kInk);
        break;
    case 6: {
        const Col elems[4] = {kFire, kIce, Hex(0x7ed957), Hex(0xd9a441)};
        for (int i = 0; i < 4; ++i) {
            float a = i * kPi / 2 + kPi / 4;
            float x = 50 + std::cos(a) * 20, y = 50 + std::sin(a) * 20;
            p.Glow(x, y, 16, Alpha(elems[i], 0.6f));
            // Switched on for the disc and off again, so the next round's glow comes after an
            // outline of 0.
            p.outline = 1;
            p.Circle(x, y, 9, Paint::R(Light(elems[i], 0.5f), elems[i], x - 3, y - 3, 10));
            p.outline = 0;
        }
        break;
    }
    case 7:
        StoneBlock(p, 14, 62, 86, 88, kStone, 9, 9);
        Drop(p, 50, 44, 16, Hex(0xc0182a));
        break;
    case 8:
        Arrow(p, 16, 78, 70, 20);
        Arrow(p, 30, 84, 84, 30);
        Arrow(p, 16, 60, 60, 14);
        break;
    case 9: {
        p.Glow(50, 50, 42, Hex(0xffd23a, 0.6f));
        std::vector<V2> v;
        // Twenty-four corners alternate between radius 34 and 22, making a sun with twelve points;
        // the bright disc covers its middle.
        for (int i = 0; i < 24; ++i) {
            float a = i * kPi / 12;
            float r = i % 2 ? 22 : 34;
            v.push_back({50 + std::cos(a) * r, 50 + std::sin(a) * r});
        }
        p.outline = 1;
        p.Poly(v, Paint::R(Hex(0xfff3a0), Hex(0xff9f1a), 50, 50, 34));
        p.Circle(50, 50, 15, Paint::R(Hex(0xffffff), Hex(0xffd23a), 48, 48, 15));
        p.outline = 0;
        break;
    }
    case 10: {
        p.outline = 1;
        std::vector<V2> v;
        for (int i = 0; i < 16; ++i) {
            float a = i * kPi / 8;
            float r = i % 2 ? 24 : 32;
            v.push_back({42 + std::cos(a) * r, 58 + std::sin(a) * r});
        }
        p.Poly(v, Paint::V(Light(kSteel, 0.2f), Hex(0x7d8290), 26, 90));
        p.Circle(42, 58, 10, Hex(0x3c3f46));
        Arrow(p, 30, 70, 86, 16, Hex(0xff5a3a));
        break;
    }
    case 11: {
        Figure f;
        f.weapon = Weapon::Flask;
        p.outline = 1;
        p.Poly({{30, 16}, {42, 16}, {42, 38}, {56, 70}, {50, 84}, {22, 84}, {16, 70}, {30, 38}},
               Alpha(Hex(0xdff6ff), 0.9f));
        p.Poly({{50, 66}, {54, 72}, {50, 82}, {22, 82}, {18, 72}, {22, 66}}, Hex(0x7ed957));
        Coin(p, 70, 64, 16);
        break;
    }
    case 12:
        p.outline = 1;
        p.Poly({{20, 22}, {80, 22}, {80, 52}, {50, 88}, {20, 52}}, Paint::V(kWhite, kIce, 22, 88));
        p.outline = 0;
        // Three strokes through the centre, 60 degrees apart, make the six arms of a snowflake.
        for (int i = 0; i < 3; ++i) {
            float a = i * kPi / 3;
            p.Capsule(50 - std::cos(a) * 18, 50 - std::sin(a) * 18, 50 + std::cos(a) * 18,
                      50 + std::sin(a) * 18, 2.4f, Hex(0x2f7fc0));
        }
        break;
    // Number 13, the last that Resolve admits, lands here.
    default:
        Book(p, Hex(0x8a1f1f));
        p.Glow(50, 24, 18, Hex(0xff8a1e, 0.8f));
        p.Poly({{42, 30}, {46, 18}, {50, 24}, {54, 10}, {58, 30}}, Hex(0xffb03a));
        break;
    }
    p.outline = 0;
    p.ResetTransform();
    p.ResetClip();
}

// Resolve accepts just the ids in kGearIds, which have cases here. The default helmet would serve
// an id added to that list without a picture of its own.
void GearIcon(Painter& p, int id) {
    IconFrame(p, Hex(0xd9b46a), Hex(0x6a4a1c), Hex(0xe8d8a8));
    p.SetClip({7, 7, 93, 91});
    const Palette& pal = kHeroPalette;
    switch (id) {
    case 101: // oak longbow
    case 103: // dragonbone bow
        p.outline = 1;
        p.Ring(66, 50, 36, 4, id == 101 ? kWood : Hex(0xe9e1c6), 110, 250);
        p.outline = 0;
        // The string joins the ends of the bow's arc, computed from the same centre, radius and
        // angles of 110 and 250 degrees.
        p.Capsule(66 + 36 * std::cos(110 * kPi / 180), 50 - 36 * std::sin(110 * kPi / 180),
                  66 + 36 * std::cos(250 * kPi / 180), 50 - 36 * std::sin(250 * kPi / 180), 0.8f, kWhite);
        Arrow(p, 36, 50, 86, 50);
        break;
    case 102: // storm staff
        p.outline = 1;
        p.Capsule(30, 86, 62, 30, 3, kWood);
        p.Glow(66, 24, 18, Hex(0x7fe3ff, 0.8f));
        p.Circle(66, 24, 9, Paint::R(kWhite, Hex(0x53c8ff), 63, 21, 10));
        Bolt(p, 80, 46, 0.6f, Hex(0xfff27a));
        break;
    case 104: // sunforged blade
        p.Glow(50, 50, 40, Hex(0xffd23a, 0.5f));
        Sword(p, 24, 80, 78, 20, Hex(0xffd980));
        break;
    case 201: // iron bulwark
        p.outline = 1;
        p.Rect(24, 16, 76, 86, 8, Paint::V(Light(kSteel, 0.2f), Hex(0x7d8290), 16, 86));
        p.Rect(32, 24, 68, 78, 5, Paint::V(Light(pal.primary, 0.2f), pal.primary, 24, 78));
        p.Rect(32, 48, 68, 53, 0, kGold);
        break;
    case 202: // mana crystal
        p.Glow(50, 50, 38, Hex(0x3aa0ff, 0.6f));
        Gem(p, 50, 48, 30, kMana);
        break;
    case 203: // scholar's tome
        Book(p, Hex(0x2f7a3a));
        break;
    case 204: // eagle eye lens
        p.outline = 1;
        p.Capsule(60, 60, 84, 84, 4, kDarkWood);
        p.Circle(44, 44, 24, Hex(0xc98a2c));
        p.Circle(44, 44, 18, Paint::R(Hex(0xeaffff), Hex(0x7fd0ff), 38, 38, 20));
        p.outline = 0;
        p.Ellipse(37, 37, 5, 8, Alpha(kWhite, 0.7f));
        break;
    case 205: // spring charm
        p.outline = 1;
        p.Ring(50, 30, 10, 2, kGold);
        p.Capsule(50, 40, 50, 48, 1.4f, kGold);
        p.outline = 0;
        Drop(p, 50, 66, 16, Hex(0x4cf0a0));
        break;
    case 206: // stone mantle
        p.outline = 1;
        p.Poly({{30, 20}, {70, 20}, {86, 86}, {50, 78}, {14, 86}},
               Paint::V(Hex(0xa7a2a0), Hex(0x5e5a58), 20, 86));
        p.Rect(28, 18, 72, 26, 3, kGold);
        break;
    case 207: // sage amulet
        p.outline = 1;
        p.Path({{24, 14}, {50, 46}, {76, 14}}, 1.5f, kGold);
        p.Circle(50, 60, 18, Paint::R(Light(kGold, 0.3f), Dark(kGold, 0.2f), 46, 56, 18));
        Gem(p, 50, 60, 10, Hex(0x9b59ff));
        break;
    case 208: // quiver of haste
        p.outline = 1;
        p.Rect(36, 30, 64, 88, 6, Paint::V(Hex(0x9a5a2b), Hex(0x5c3a1c), 30, 88));
        Arrow(p, 44, 60, 40, 14);
        Arrow(p, 52, 60, 54, 12);
        Arrow(p, 58, 60, 66, 16);
        // Arrow leaves the outline at 0.8, so it is set again for the band, which goes over the
        // quiver after the arrows.
        p.outline = 1;
        p.Rect(36, 52, 64, 58, 1, kGold);
        break;
    case 209: // merchant's ring
        p.outline = 1;
        p.Ring(50, 58, 22, 8, Paint::V(Hex(0xffe27a), Hex(0xc0820f), 36, 80));
        Gem(p, 50, 32, 12, Hex(0xff4a6a));
        break;
    case 210: // thunder sigil
        p.outline = 1;
        p.Circle(50, 50, 34, Paint::R(Hex(0x53c8ff), Hex(0x1d3270), 44, 44, 36));
        p.Ring(50, 50, 30, 2.5f, kGold);
        Bolt(p, 50, 50, 1.3f, Hex(0xfff27a));
        break;
    default: // a helmet for any other piece
        p.outline = 1;
        // Upper part of a circle, cut off at y 58. The coordinates are used unmapped, which holds
        // because the transform is the identity here.
        p.Custom(
            [](V2 q) {
                return std::max(SdCircle(q, {50, 56}, 30), q.y - 58);
            },
            {20, 26, 80, 58}, Paint::V(Light(kSteel, 0.3f), Hex(0x7d8290), 26, 58));
        p.Rect(18, 54, 82, 62, 2, kGold);
        p.Rect(46, 58, 54, 80, 2, kSteel);
        break;
    }
    p.outline = 0;
    p.ResetClip();
}

// Coin and diamond packs grow with their amount: one coin, a stack, a heap, a chest.
void PackIcon(Painter& p, bool gems, long amount) {
    IconFrame(p, gems ? Hex(0x7fd6ff) : Hex(0xffe6a0), gems ? Hex(0x1d4f8a) : Hex(0x8a5a10),
              gems ? Hex(0xbfefff) : kGold);
    p.SetClip({7, 7, 93, 91});
    // Picture size by number of gems. 4500 gives tier 3, the heap with one more piece, and 6500
    // gives tier 4, the chest.
    int tier = amount < 100 ? 0 : amount < 1000 ? 1 : amount < 4000 ? 2 : amount < 6000 ? 3 : 4;
    // Coins have wider steps and skip tier 3: 450 gives 1, 4500 gives 2 and 45000 gives 4.
    if (!gems)
        tier = amount < 100 ? 0 : amount < 1000 ? 1 : amount < 10000 ? 2 : 4;
    auto one = [&](float x, float y, float r) {
        if (gems)
            Gem(p, x, y, r);
        else
            Coin(p, x, y, r);
    };
    if (tier == 0) {
        one(50, 50, 28);
    } else if (tier == 1) {
        one(36, 62, 18);
        one(64, 62, 18);
        one(50, 38, 18);
    } else if (tier == 2 || tier == 3) {
        // Listed from the bottom row up, three, two and one, so that each row lies over the one
        // below it.
        for (auto [x, y] : std::initializer_list<std::array<float, 2>>{
                 {28, 70}, {50, 72}, {72, 70}, {38, 52}, {62, 52}, {50, 34}})
            one(x, y, 14);
        if (tier == 3)
            one(24, 40, 10);
    } else {
        Chest(p, kGold);
        // After the chest, so the pieces lie on top of its lid.
        one(34, 30, 11);
        one(52, 26, 12);
        one(68, 32, 10);
    }
    p.ResetClip();
    p.outline = 0;
}

// Several spellings share a picture, but Resolve lets through just the names in kCurrencies.
// Returns false for an unknown kind with nothing drawn.
bool CurrencyIcon(Painter& p, const std::string& kind) {
    if (kind == "coin" || kind == "coins" || kind == "gold") {
        Coin(p, 50, 50, 44);
    } else if (kind == "diamond" || kind == "gem" || kind == "gems") {
        Gem(p, 50, 50, 44);
    } else if (kind == "skill_point" || kind == "skillpoint") {
        Star(p, 50, 52, 44, Hex(0xb38cff));
    } else if (kind == "contract") {
        p.outline = 1.2f;
        p.Rect(18, 14, 82, 86, 4, Paint::V(Hex(0xfff3d6), Hex(0xe0cfa6), 14, 86));
        p.Capsule(16, 16, 84, 16, 5, Hex(0xc9b48a));
        p.Capsule(16, 84, 84, 84, 5, Hex(0xc9b48a));
        p.outline = 0;
        for (float y = 28; y < 64; y += 8)
            p.Rect(28, y, 72, y + 2, 1, Hex(0xa89670));
        p.outline = 1;
        p.Circle(62, 70, 10, Hex(0xc0182a));
        p.outline = 0;
    } else if (kind == "exp" || kind == "xp") {
        Star(p, 50, 52, 44, Hex(0x7ed957));
    } else if (kind == "mana") {
        Drop(p, 50, 60, 30, kMana);
    } else if (kind == "hp" || kind == "heart") {
        p.outline = 1.2f;
        p.Custom(
            [](V2 q) {
                // Two circles and a triangle pointing down, joined by taking the smallest
                // distance, so the heart is one shape with one outline.
                float a = SdCircle(q, {36, 38}, 20), b = SdCircle(q, {64, 38}, 20);
                float c = SdPolygon(q, {{18, 46}, {82, 46}, {50, 88}});
                return std::min({a, b, c});
            },
            {14, 16, 86, 90}, Paint::V(Hex(0xff6a6a), Hex(0xc0182a), 16, 90));
        p.outline = 0;
    } else {
        return false;
    }
    p.outline = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Interface skins; the design width is always 100, the height follows the picture's shape
// ---------------------------------------------------------------------------------------------------------

void Lock(Painter& p, float x, float y, float s) {
    // (x, y) lies in the body near its top, and s scales the whole lock; the body reaches from 5 s
    // above to 16 s below. The shackle is half a ring with two straight legs, and the body painted
    // next hides their lower ends.
    p.outline = 1.2f;
    p.Ring(x, y - 10 * s, 9 * s, 4 * s, Hex(0xb8bcc6), 0, 180);
    p.Capsule(x - 9 * s, y - 10 * s, x - 9 * s, y - 4 * s, 2 * s, Hex(0xb8bcc6));
    p.Capsule(x + 9 * s, y - 10 * s, x + 9 * s, y - 4 * s, 2 * s, Hex(0xb8bcc6));
    p.Rect(x - 14 * s, y - 5 * s, x + 14 * s, y + 16 * s, 3 * s,
           Paint::V(Hex(0xffd866), Hex(0xc0820f), y - 5 * s, y + 16 * s));
    p.Circle(x, y + 4 * s, 3 * s, kInk);
    p.outline = 0;
}

// h is the height in design units at a width of 100, so 40 for a 160x64 button. A dark copy set
// lower gives the button its thickness, the face lies over it, and a pale strip over the upper
// part makes the shine. Corner radii are fractions of h.
void Button(Painter& p, float h, Col c) {
    p.outline = 0;
    p.Rect(1, 3, 99, h - 0.5f, h * 0.3f, Dark(c, 0.55f));
    p.Rect(1, 1, 99, h - 3, h * 0.3f, Paint::V(Light(c, 0.3f), Dark(c, 0.1f), 1, h - 3));
    p.Rect(4, 3, 96, h * 0.42f, h * 0.2f, Alpha(kWhite, 0.25f));
    p.Custom([=](V2 q) { return std::abs(SdBox(q, 1, 1, 99, h - 3, h * 0.3f)) - 0.6f; }, {0, 0, 100, h},
             Dark(c, 0.45f));
}

void Panel(Painter& p, float h, bool ornate) {
    p.outline = 0;
    p.Rect(0.5f, 0.5f, 99.5f, h - 0.5f, 14, Paint::V(Hex(0x8a5a2b), Hex(0x4a2e14), 0, h));
    // The inner sheet leaves the wooden frame visible for 6.5 units on each side, and the thin
    // gold line runs in the middle of that frame.
    p.Rect(7, 7, 93, h - 7, 9, Paint::V(Hex(0xfbf0d4), Hex(0xe8d3a2), 7, h - 7));
    p.Custom([=](V2 q) { return std::abs(SdBox(q, 4, 4, 96, h - 4, 11)) - 0.8f; }, {0, 0, 100, h},
             Hex(0xf4c542));
    // The corner studs sit at 8 and 92 in both directions, which fits a square panel with h 100,
    // as the dialog is.
    if (ornate)
        for (auto [x, y] : std::initializer_list<std::array<float, 2>>{{8, 8}, {92, 8}, {8, 92}, {92, 92}})
            p.Poly({{x, y - 6}, {x + 6, y}, {x, y + 6}, {x - 6, y}},
                   Paint::V(Hex(0xfff1b0), kGold, y - 6, y + 6));
}

// Draws an interface picture 100 units wide and h high. A skin needs a branch here and an entry in
// SkinSpec: without the entry the id is refused, and without the branch it comes out empty, since
// Resolve does not look at the result.
bool DrawSkin(Painter& p, const std::string& name, float h) {
    const Palette& pal = kHeroPalette;
    if (name == "panel" || name == "dialog") {
        Panel(p, h, name == "dialog");
    } else if (name == "panel_dark" || name == "tip_bg") {
        // The radius is limited for flat shapes: the 200x64 tip has h 32 and gets 16, while the
        // square panel gets 18. The gold line follows with slightly smaller values.
        p.Rect(0.5f, 0.5f, 99.5f, h - 0.5f, std::min(h / 2, 18.0f), Hex(0x120e18, 0.82f));
        p.Custom([=](V2 q) { return std::abs(SdBox(q, 2, 2, 98, h - 2, std::min(h / 2 - 2, 16.0f))) - 0.6f; },
                 {0, 0, 100, h}, Hex(0xf4c542, 0.8f));
    } else if (name.rfind("button_", 0) == 0 || name == "btn_open" || name == "btn_locked") {
        static const std::map<std::string, Col> colours{
            {"button_blue", Hex(0x2f7fe6)},   {"button_green", Hex(0x3fb04a)}, {"button_red", Hex(0xd9473a)},
            {"button_yellow", Hex(0xf2b632)}, {"button_gray", Hex(0x8a8d96)},  {"btn_open", Hex(0x3fb04a)},
            {"btn_locked", Hex(0x8a8d96)}};
        auto it = colours.find(name);
        // The prefix test lets through names such as button_pink, which have no colour; they are
        // refused here.
        if (it == colours.end())
            return false;
        Button(p, h, it->second);
        // After the button itself, so the padlock lies on its right end.
        if (name == "btn_locked")
            Lock(p, 86, h / 2 - 1, 0.45f);
    } else if (name == "tab" || name == "tab_on") {
        Col c = name == "tab_on" ? Hex(0xfbf0d4) : Hex(0xb89a6a);
        // The box reaches 10 units below the picture, so the lower rounded corners are cut off and
        // the tab ends flat where it meets its panel. The border line uses the same box.
        p.Rect(1, 1, 99, h + 10, 12, Paint::V(Light(c, 0.2f), c, 0, h));
        p.Custom([=](V2 q) { return std::abs(SdBox(q, 1, 1, 99, h + 10, 12)) - 0.7f; }, {0, 0, 100, h},
                 Hex(0x6a4a1c));
    } else if (name == "close") {
        p.outline = 1.5f;
        p.Circle(50, 50, 42, Paint::V(Hex(0xff7a6a), Hex(0xb8261a), 8, 92));
        p.outline = 0;
        p.Capsule(33, 33, 67, 67, 7, kWhite);
        p.Capsule(67, 33, 33, 67, 7, kWhite);
    } else if (name == "back") {
        p.outline = 1.5f;
        p.Circle(50, 50, 42, Paint::V(Hex(0x6aa8ff), Hex(0x1d4fb0), 8, 92));
        p.outline = 0;
        p.Poly({{26, 50}, {54, 26}, {54, 40}, {74, 40}, {74, 60}, {54, 60}, {54, 74}}, kWhite);
    } else if (name == "card" || name == "card_chosen") {
        // A unit card: parchment with a gold rim; the chosen card glows green round the rim.
        const bool chosen = name == "card_chosen";
        p.Rect(1, 1, 99, h - 1, 12, Paint::V(Hex(0xfbf0d4), Hex(0xe2c48e), 0, h));
        p.Custom(
            [=](V2 q) {
                // The line's thickness is twice this value, 4.4 units for the chosen card and 2.4
                // for the others.
                return std::abs(SdBox(q, 2.5f, 2.5f, 97.5f, h - 2.5f, 11)) - (chosen ? 2.2f : 1.2f);
            },
            {0, 0, 100, h}, chosen ? Hex(0x5fd14a) : Hex(0xc0820f));
    } else if (name == "icon_frame" || name == "skill_frame") {
        p.Custom([](V2 q) { return std::abs(SdBox(q, 3, 3, 97, 97, 16)) - 3; }, {0, 0, 100, 100},
                 Paint::V(Hex(0xfff1b0), Hex(0xc0820f), 0, 100));
    } else if (name == "lock") {
        Lock(p, 50, 48, 2.4f);
    } else if (name == "star" || name == "star_empty") {
        Star(p, 50, 52, 44, name == "star" ? kGold : Hex(0x5a5560));
    } else if (name == "hand") {
        p.outline = 1.5f;
        p.Rect(36, 40, 76, 92, 14, Paint::V(Hex(0xfff0dc), Hex(0xf0c08a), 40, 92));
        p.Capsule(46, 46, 46, 8, 7, Hex(0xfff0dc));
        for (int i = 0; i < 3; ++i)
            p.Capsule(56.0f + i * 8, 48, 56.0f + i * 8, 36, 5, Hex(0xfbe6cc));
        p.outline = 0;
    } else if (name == "ribbon") {
        p.outline = 1;
        // The notched tails go first and the band lies over their inner ends, which makes them
        // seem to fold behind it.
        p.Poly({{0, h * 0.25f}, {16, h * 0.25f}, {16, h}, {0, h}, {7, h * 0.62f}}, Dark(pal.primary, 0.3f));
        p.Poly({{100, h * 0.25f}, {84, h * 0.25f}, {84, h}, {100, h}, {93, h * 0.62f}},
               Dark(pal.primary, 0.3f));
        p.Rect(10, 0.5f, 90, h * 0.85f, 2, Paint::V(Light(pal.primary, 0.3f), pal.primary, 0, h));
        p.Rect(10, 3, 90, 5, 0, pal.trim);
        p.Rect(10, h * 0.85f - 5, 90, h * 0.85f - 3, 0, pal.trim);
        p.outline = 0;
    } else if (name == "bar_bg") {
        p.Rect(0.5f, 0.5f, 99.5f, h - 0.5f, h / 2, Hex(0x1a1418, 0.9f));
        p.Rect(1.5f, 1.5f, 98.5f, h - 1.5f, h / 2 - 1, Hex(0x3a2f36));
    } else if (name.rfind("bar_", 0) == 0) {
        // bar_bg starts with the same prefix and has to be tested before this branch; here it
        // would find no colour and be refused.
        static const std::map<std::string, Col> colours{{"bar_green", Hex(0x4cc94a)},
                                                        {"bar_blue", Hex(0x3a8dff)},
                                                        {"bar_red", Hex(0xe0352b)},
                                                        {"bar_yellow", Hex(0xf2b632)},
                                                        {"bar_purple", Hex(0xa46bff)}};
        auto it = colours.find(name);
        if (it == colours.end())
            return false;
        // A radius of half the height makes round ends. For 200x28 pixels h is 14, and Rect
        // reduces the 7 to 6.5 because the box is 13 high.
        p.Rect(0.5f, 0.5f, 99.5f, h - 0.5f, h / 2,
               Paint::V(Light(it->second, 0.35f), Dark(it->second, 0.2f), 0, h));
        p.Rect(3, 1.5f, 97, h * 0.4f, h / 4, Alpha(kWhite, 0.3f));
    } else if (name == "circle" || name == "radial") {
        p.Circle(50, 50, 49, kWhite);
    } else if (name == "plus") {
        p.outline = 1.5f;
        p.Circle(50, 50, 44, Paint::V(Hex(0x7ed957), Hex(0x2f8a3a), 6, 94));
        p.outline = 0;
        p.Rect(42, 22, 58, 78, 4, kWhite);
        p.Rect(22, 42, 78, 58, 4, kWhite);
    } else if (name == "check") {
        p.outline = 1.5f;
        p.Path({{18, 52}, {40, 74}, {82, 26}}, 8, Hex(0x7ed957));
        p.outline = 0;
    } else if (name == "arrow") {
        p.outline = 1.5f;
        p.Poly({{12, 38}, {56, 38}, {56, 18}, {90, 50}, {56, 82}, {56, 62}, {12, 62}},
               Paint::V(Hex(0xffe27a), kGold, 18, 82));
        p.outline = 0;
    } else if (name == "victory" || name == "defeat") {
        bool win = name == "victory";
        Col c = win ? Hex(0xf2b632) : Hex(0x6a6a72);
        p.outline = 1.2f;
        p.Poly({{0, h * 0.35f}, {14, h * 0.35f}, {14, h * 0.95f}, {0, h * 0.95f}, {6, h * 0.65f}},
               Dark(c, 0.35f));
        p.Poly({{100, h * 0.35f}, {86, h * 0.35f}, {86, h * 0.95f}, {100, h * 0.95f}, {94, h * 0.65f}},
               Dark(c, 0.35f));
        p.Rect(8, h * 0.2f, 92, h * 0.85f, 3, Paint::V(Light(c, 0.3f), Dark(c, 0.15f), h * 0.2f, h * 0.85f));
        if (win) {
            Star(p, 30, h * 0.2f, 8, kGold);
            Star(p, 50, h * 0.12f, 10, kGold);
            Star(p, 70, h * 0.2f, 8, kGold);
        } else {
            Sword(p, 36, h * 0.05f, 64, h * 0.5f, Hex(0x8a8d96));
        }
        p.outline = 0;
    } else if (name == "talent_bg" || name == "talent_bg_chosen") {
        bool on = name == "talent_bg_chosen";
        // The glow is all that lies outside the disc, so it has to come before it.
        if (on)
            p.Glow(50, 50, 50, Hex(0xffe14a, 0.7f));
        p.outline = 1.2f;
        p.Circle(50, 50, 42, Paint::V(on ? Hex(0xfff1b0) : Hex(0x9a8fb8), on ? kGold : Hex(0x4a3f6a), 8, 92));
        p.Circle(50, 50, 34, Paint::R(Hex(0x6c5ab8), Hex(0x241a4a), 50, 44, 40));
        p.outline = 0;
    } else if (name == "speed_x1" || name == "speed_x2") {
        bool two = name == "speed_x2";
        p.outline = 1.5f;
        p.Circle(50, 50, 44,
                 Paint::V(two ? Hex(0xffd866) : Hex(0x6aa8ff), two ? Hex(0xd08a12) : Hex(0x1d4fb0), 6, 94));
        p.outline = 0;
        if (two) {
            p.Poly({{24, 28}, {50, 50}, {24, 72}}, kWhite);
            p.Poly({{50, 28}, {76, 50}, {50, 72}}, kWhite);
        } else {
            p.Poly({{36, 26}, {68, 50}, {36, 74}}, kWhite);
        }
    } else if (name == "pause") {
        p.outline = 1.5f;
        p.Circle(50, 50, 44, Paint::V(Hex(0x6aa8ff), Hex(0x1d4fb0), 6, 94));
        p.outline = 0;
        p.Rect(33, 28, 45, 72, 3, kWhite);
        p.Rect(55, 28, 67, 72, 3, kWhite);
    } else if (name == "auto") {
        p.outline = 1.5f;
        p.Circle(50, 50, 44, Paint::V(Hex(0xc08aff), Hex(0x5a2aa8), 6, 94));
        p.outline = 0;
        // Two arrows chasing each other round: the heroes act by themselves.
        p.Ring(50, 50, 22, 7, kWhite, 200, 340);
        p.Ring(50, 50, 22, 7, kWhite, 20, 160);
        p.Poly({{66, 30}, {82, 36}, {68, 48}}, kWhite);
        p.Poly({{34, 70}, {18, 64}, {32, 52}}, kWhite);
    } else if (name == "auto_off") {
        p.outline = 1.2f;
        p.Circle(50, 50, 42, Paint::V(Hex(0xff7a6a), Hex(0xb8261a), 8, 92));
        p.outline = 0;
        p.Ring(50, 50, 24, 8, kWhite);
        p.Capsule(34, 34, 66, 66, 5, kWhite);
    } else if (name == "energy_on" || name == "energy_off") {
        bool on = name == "energy_on";
        if (on)
            p.Glow(50, 50, 50, Hex(0xffe14a, 0.6f));
        p.outline = 1.2f;
        p.Circle(50, 50, 40, on ? Paint::V(Hex(0x5a4a8a), Hex(0x2a1e4a), 10, 90) : Paint(Hex(0x3a3540)));
        p.Poly({{56, 16}, {30, 56}, {48, 56}, {42, 86}, {70, 42}, {52, 42}},
               on ? Paint::V(Hex(0xfff1b0), kGold, 16, 86) : Paint(Hex(0x6a6570)));
        p.outline = 0;
    } else if (name == "card_glow") {
        p.Glow(50, 50, 50, Hex(0xffe14a, 0.85f));
        p.Custom([](V2 q) { return std::abs(SdBox(q, 8, 8, 92, 92, 14)) - 3; }, {0, 0, 100, 100},
                 Hex(0xfff1b0, 0.9f));
    } else if (name == "contract" || name == "contract_locked") {
        // The locked form draws the same picture; graying it and adding the padlock is done
        // afterwards on the finished pixels by the recipe's after step.
        CurrencyIcon(p, "contract");
    } else if (name == "gear" || name == "gear_locked") {
        p.outline = 1.2f;
        p.Custom(
            [](V2 q) {
                return std::max(SdCircle(q, {50, 56}, 32), q.y - 58);
            },
            {18, 24, 82, 58}, Paint::V(Light(kSteel, 0.3f), Hex(0x7d8290), 24, 58));
        p.Rect(14, 54, 86, 63, 2, kGold);
        p.Rect(45, 58, 55, 86, 2, kSteel);
        p.Capsule(50, 24, 62, 10, 4, Hex(0xd64b3a));
        p.outline = 0;
    } else if (name == "to_battlefield") {
        p.outline = 1.5f;
        p.Circle(50, 50, 46, Paint::V(Hex(0xff8a6a), Hex(0xa8231d), 4, 96));
        Sword(p, 24, 78, 76, 22, kSteel);
        Sword(p, 76, 78, 24, 22, kSteel);
    } else if (name == "to_town") {
        p.outline = 1.5f;
        p.Circle(50, 50, 46, Paint::V(Hex(0x9fd07a), Hex(0x2f6a2a), 4, 96));
        p.outline = 1.2f;
        p.Poly({{20, 48}, {80, 48}, {50, 20}}, Hex(0xd64b3a));
        p.Rect(28, 48, 72, 80, 2, Hex(0xfbf0d4));
        p.Rect(44, 60, 56, 80, 3, Hex(0x5a3d25));
        p.outline = 0;
    } else if (name == "shield") {
        // The battle start emblem: a heater shield in the player's colours.
        const std::vector<V2> outer{{4, 6}, {50, 0.5f}, {96, 6}, {96, h * 0.5f}, {50, h - 1}, {4, h * 0.5f}};
        const std::vector<V2> inner{{12, 12},        {50, 7.5f},   {88, 12},
                                    {88, h * 0.49f}, {50, h - 11}, {12, h * 0.49f}};
        p.outline = 1.5f;
        p.Poly(outer, Paint::V(Hex(0xfff1b0), Hex(0xc0820f), 0, h));
        p.outline = 0;
        p.Poly(inner, Paint::V(Light(pal.primary, 0.25f), Dark(pal.primary, 0.45f), 8, h - 11));
        // Lightens the left half as far as the middle line, which gives the shield a ridge.
        p.Poly({{12, 12}, {50, 7.5f}, {50, h - 11}, {12, h * 0.49f}}, Alpha(kWhite, 0.12f));
        p.Poly({{50, 7.5f}, {58, 8.5f}, {58, h - 15}, {50, h - 11}, {42, h - 15}, {42, 8.5f}},
               Alpha(pal.trim, 0.55f));
        p.Rect(12, h * 0.36f, 88, h * 0.44f, 0, Alpha(pal.trim, 0.55f));
    } else if (name == "sword_left" || name == "sword_right") {
        // The pair crosses over the start emblem: the left one points up and right, the right one up and
        // left.
        const bool left = name == "sword_left";
        // The right sword is the left one mirrored about x 50: 12 becomes 88 and 92 becomes 8.
        // They cross when both pictures are laid over each other.
        Sword(p, left ? 12 : 88, 88, left ? 92 : 8, 8, kSteel);
    } else if (name == "white") {
        p.Rect(0, 0, 100, h, 0, kWhite);
    } else {
        return false;
    }
    p.outline = 0;
    return true;
}

// Size in pixels. The ratio of h to w also fixes the design height that DrawSkin receives.
struct SkinSize {
    int w, h;
    float border; // nine-slice border on every side (0: not sliced)
};

// Decides which names exist under "ui/" and how large their pictures are. With a border of 28, a
// 160 pixel wide button leaves 104 pixels in the middle to stretch, while its corners keep their
// shape; the border must therefore cover the rounded part.
std::optional<SkinSize> SkinSpec(const std::string& name) {
    static const std::map<std::string, SkinSize> sizes{{"panel", {128, 128, 40}},
                                                       {"dialog", {192, 192, 60}},
                                                       {"panel_dark", {96, 96, 30}},
                                                       {"tip_bg", {200, 64, 28}},
                                                       {"button_blue", {160, 64, 28}},
                                                       {"button_green", {160, 64, 28}},
                                                       {"button_red", {160, 64, 28}},
                                                       {"button_yellow", {160, 64, 28}},
                                                       {"button_gray", {160, 64, 28}},
                                                       {"btn_open", {200, 80, 32}},
                                                       {"btn_locked", {200, 80, 32}},
                                                       {"tab", {160, 56, 20}},
                                                       {"tab_on", {160, 56, 20}},
                                                       {"close", {72, 72, 0}},
                                                       {"back", {72, 72, 0}},
                                                       {"icon_frame", {128, 128, 28}},
                                                       {"card", {128, 180, 24}},
                                                       {"card_chosen", {128, 180, 24}},
                                                       {"skill_frame", {128, 128, 28}},
                                                       {"lock", {64, 64, 0}},
                                                       {"star", {64, 64, 0}},
                                                       {"star_empty", {64, 64, 0}},
                                                       {"hand", {96, 96, 0}},
                                                       {"ribbon", {320, 80, 0}},
                                                       {"bar_bg", {200, 28, 13}},
                                                       {"bar_green", {200, 28, 13}},
                                                       {"bar_blue", {200, 28, 13}},
                                                       {"bar_red", {200, 28, 13}},
                                                       {"bar_yellow", {200, 28, 13}},
                                                       {"bar_purple", {200, 28, 13}},
                                                       {"circle", {128, 128, 0}},
                                                       {"radial", {128, 128, 0}},
                                                       {"plus", {48, 48, 0}},
                                                       {"check", {48, 48, 0}},
                                                       {"arrow", {64, 64, 0}},
                                                       {"victory", {512, 160, 0}},
                                                       {"defeat", {512, 160, 0}},
                                                       {"talent_bg", {120, 120, 0}},
                                                       {"talent_bg_chosen", {120, 120, 0}},
                                                       {"speed_x1", {96, 96, 0}},
                                                       {"speed_x2", {96, 96, 0}},
                                                       {"contract", {64, 64, 0}},
                                                       {"contract_locked", {64, 64, 0}},
                                                       {"gear", {96, 96, 0}},
                                                       {"gear_locked", {96, 96, 0}},
                                                       {"to_battlefield", {120, 120, 0}},
                                                       {"to_town", {120, 120, 0}},
                                                       {"pause", {96, 96, 0}},
                                                       {"auto", {96, 96, 0}},
                                                       {"auto_off", {48, 48, 0}},
                                                       {"energy_on", {48, 48, 0}},
                                                       {"energy_off", {48, 48, 0}},
                                                       {"card_glow", {128, 128, 0}},
                                                       {"white", {16, 16, 4}},
                                                       // battle flow dialogs
                                                       {"shield", {224, 256, 0}},
                                                       {"sword_left", {192, 192, 0}},
                                                       {"sword_right", {192, 192, 0}}};
    auto it = sizes.find(name);
    if (it == sizes.end())
        return std::nullopt;
    return it->second;
}

// These two get the gray treatment with a padlock. btn_locked is not among them, because DrawSkin
// draws it gray with its own lock.
bool IsLockedSkin(const std::string& name) {
    return name == "contract_locked" || name == "gear_locked";
}

// Turns a finished picture gray and leaves alpha alone, so the shape keeps its soft edges.
void Desaturate(Pixmap& pm) {
    for (uint32_t& px : pm.pixels) {
        uint32_t a = px >> 24, r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
        // Integer brightness: the weights add up to 256, so shifting by 8 brings the result back
        // to 0 to 255.
        uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
        // Narrows the contrast to between 20 and 211: black becomes 20 and white 191 + 20, which
        // gives a dull look without pure black or white.
        y = y * 3 / 4 + 20;
        px = (a << 24) | (y << 16) | (y << 8) | y;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The town: buildings standing on their plot (100x100, foot at the bottom centre), ground markers seen from
// above, and the townsfolk (the unit figure without arms)
// ---------------------------------------------------------------------------------------------------------

void TownShadow(Painter& p, float rx = 40) {
    // Saves and restores the outline, so it can be called before or after the building has set its
    // own.
    float saved = p.outline;
    p.outline = 0;
    p.Ellipse(50, 93, rx, 6, Hex(0x000000, 0.28f));
    p.outline = saved;
}

// The eaves overhang the walls by 4 units on both sides, and the ridge is centred between them.
void Roof(Painter& p, float x0, float x1, float y, float peak, Col c) {
    p.Poly({{x0 - 4, y}, {x1 + 4, y}, {(x0 + x1) / 2, peak}},
           Paint::V(Light(c, 0.25f), Dark(c, 0.15f), peak, y));
}

// The gold mine grows with its level: a boarded-up hole at 0, then timber, a lantern, rails and gold.
void DrawGoldMine(Painter& p, int lv) {
    // Eleven levels share four pictures: 0, 1 to 3, 4 to 7, and 8 upwards.
    const int stage = lv <= 0 ? 0 : lv <= 3 ? 1 : lv <= 7 ? 2 : 3;
    TownShadow(p, 44);
    p.outline = 1.2f;
    p.Poly({{4, 94}, {16, 52}, {36, 30}, {58, 24}, {80, 36}, {96, 94}},
           Paint::R(Hex(0xa89a88), Hex(0x5e5246), 50, 40, 70));
    p.Poly({{60, 30}, {74, 34}, {82, 50}, {68, 46}}, Alpha(Light(kStone, 0.3f), 0.6f));
    p.Rect(34, 56, 66, 94, 14, Hex(0x231a13));
    if (stage == 0) {
        // Boarded up until the first upgrade.
        p.Capsule(32, 62, 68, 74, 2.4f, kWood);
        p.Capsule(32, 78, 68, 68, 2.4f, Dark(kWood, 0.1f));
        p.Capsule(34, 88, 66, 84, 2.4f, kWood);
        p.outline = 0;
        // The boards close the hole, so timber frame, lantern and gold are not drawn for this
        // stage.
        return;
    }
    p.Rect(30, 52, 70, 58, 1, kWood);
    p.Rect(30, 52, 35, 94, 1, kWood);
    p.Rect(65, 52, 70, 94, 1, kWood);
    if (stage >= 2) {
        p.Capsule(72, 56, 72, 44, 0.8f, kDarkWood);
        // The lantern's light is drawn without an outline and before the lantern, which then sits
        // in the middle of its glow.
        p.outline = 0;
        p.Glow(72, 60, 9, Hex(0xffd36a, 0.8f));
        p.outline = 1;
        p.Rect(69, 56, 75, 64, 1.5f, Hex(0xffcf4a));
        p.Path({{40, 94}, {44, 80}}, 0.9f, kIron);
        p.Path({{60, 94}, {56, 80}}, 0.9f, kIron);
    }
    p.outline = 0.8f;
    // The first so many entries of spots are used, so gold already lying there stays in place when
    // a later stage adds more. The count must not exceed the seven spots.
    const int nuggets = stage == 1 ? 2 : stage == 2 ? 4 : 7;
    const float spots[7][2] = {{20, 88}, {82, 90}, {26, 82}, {76, 84}, {14, 92}, {88, 86}, {50, 92}};
    for (int i = 0; i < nuggets; ++i) {
        float x = spots[i][0], y = spots[i][1];
        p.Poly({{x - 5, y}, {x - 2, y - 5}, {x + 4, y - 4}, {x + 5, y + 1}},
               Paint::V(Hex(0xffe27a), kGold, y - 5, y));
    }
    if (stage == 3) {
        Flag(p, 50, 28, kGold, kGold);
        Coin(p, 22, 74, 5);
        Coin(p, 80, 76, 5);
    }
    p.outline = 0;
}

bool DrawTownBuilding(Painter& p, const std::string& kind) {
    // Painted before the name is looked at, so even an unknown kind leaves a shadow behind.
    // Resolve therefore tries names out on a throwaway pixmap.
    TownShadow(p);
    p.outline = 1.2f;
    if (kind == "Repairer") {
        StoneBlock(p, 20, 50, 80, 94, kStone, 8);
        Roof(p, 20, 80, 50, 24, Hex(0x8a5a2b));
        p.Rect(42, 70, 58, 94, 4, Hex(0x3b2a1e));
        // A hammer over the anvil: the masons' sign.
        p.Rect(64, 80, 86, 88, 2, kIron);
        p.Capsule(74, 62, 82, 78, 1.6f, kWood);
        p.Rect(68, 56, 82, 64, 1.5f, kSteel);
    } else if (kind == "TownHall") {
        p.Rect(14, 48, 86, 94, 2, Paint::V(Hex(0xf1ead8), Hex(0xc9bfa6), 48, 94));
        p.Poly({{10, 48}, {90, 48}, {50, 22}}, Paint::V(Hex(0x3f6fd0), Hex(0x23408a), 22, 48));
        for (float x = 20; x < 82; x += 13)
            p.Rect(x, 54, x + 6, 92, 1, Hex(0xfffaf0));
        p.Rect(44, 70, 56, 94, 5, Hex(0x5a3d25));
        Flag(p, 50, 24, kGold, kGold);
    } else if (kind == "MysteriousCrystal_Blue" || kind == "MysteriousCrystal_Yellow") {
        const Col c = kind == "MysteriousCrystal_Blue" ? Hex(0x4fa8ff) : Hex(0xffd23a);
        p.outline = 0;
        p.Glow(50, 54, 42, Alpha(c, 0.55f));
        p.outline = 1.2f;
        p.Ellipse(50, 88, 30, 8, Paint::V(Hex(0xa09ca4), Hex(0x6d6a72), 80, 96));
        p.Poly({{50, 8}, {68, 46}, {50, 88}, {32, 46}}, Paint::V(kWhite, c, 8, 88));
        p.Poly({{26, 66}, {34, 46}, {44, 86}}, Paint::V(kWhite, Dark(c, 0.1f), 46, 86));
        p.Poly({{74, 66}, {66, 46}, {56, 86}}, Paint::V(kWhite, Dark(c, 0.1f), 46, 86));
    } else if (kind == "Guardhouse_Archer" || kind == "Guardhouse_Infantry") {
        const bool archer = kind == "Guardhouse_Archer";
        // The brick seeds equal the ids under which BuildingIcon draws the same two guardhouses.
        StoneBlock(p, 24, 36, 76, 94, kStone, archer ? 105u : 106u);
        Crenels(p, 20, 80, 36, 8, kStone, 7);
        p.Rect(42, 74, 58, 94, 6, Hex(0x3b2a1e));
        if (archer) {
            p.Ring(50, 56, 12, 2.6f, kDarkWood, 110, 250);
            Arrow(p, 42, 56, 68, 56);
            Flag(p, 76, 30, Hex(0x2f8f3a), kGold);
        } else {
            Sword(p, 38, 66, 62, 44, kSteel);
            Flag(p, 76, 30, kHeroPalette.primary, kGold);
        }
    } else if (kind == "Market") {
        p.Rect(14, 58, 86, 94, 2, Paint::V(Light(kWood, 0.2f), kDarkWood, 58, 94));
        for (int i = 0; i < 6; ++i) {
            // Six stripes of 13.33 units from x 10 to 90; the posts and goods are painted after
            // them.
            float x0 = 10.0f + static_cast<float>(i) * 13.33f;
            p.Poly({{x0, 36}, {x0 + 13.33f, 36}, {x0 + 13.33f, 56}, {x0, 56}},
                   i % 2 ? Paint(Hex(0xfff3e0)) : Paint(Hex(0xd64b3a)));
        }
        p.Capsule(14, 56, 14, 94, 1.4f, kDarkWood);
        p.Capsule(86, 56, 86, 94, 1.4f, kDarkWood);
        Coin(p, 32, 72, 8);
        Coin(p, 50, 74, 7);
        Gem(p, 68, 70, 7);
    } else if (kind == "cart") {
        // Where the miners empty their sacks.
        p.Rect(22, 52, 78, 80, 3, Paint::V(Light(kWood, 0.15f), kDarkWood, 52, 80));
        p.outline = 0.8f;
        // The gold is piled up after the box and shows above its edge at y 52; the wheels come
        // last and cover the lower edge.
        for (auto [x, y] :
             std::initializer_list<std::array<float, 2>>{{34, 52}, {48, 48}, {62, 52}, {42, 56}, {56, 56}})
            p.Poly({{x - 6, y + 2}, {x - 3, y - 5}, {x + 4, y - 4}, {x + 6, y + 2}},
                   Paint::V(Hex(0xffe27a), kGold, y - 5, y + 2));
        p.outline = 1.2f;
        p.Circle(32, 84, 9, kIron);
        p.Circle(68, 84, 9, kIron);
        p.Circle(32, 84, 3, kSteel);
        p.Circle(68, 84, 3, kSteel);
    } else if (kind == "lock") {
        p.outline = 0;
        // A second, smaller shadow on top of the common one, under the padlock itself.
        p.Ellipse(50, 93, 22, 5, Hex(0x000000, 0.25f));
        Lock(p, 50, 62, 1.6f);
    } else {
        p.outline = 0;
        return false;
    }
    p.outline = 0;
    return true;
}

// Ground markers, drawn flat on the field (seen from above).
bool DrawTownGround(Painter& p, const std::string& kind) {
    // Flat markers get no shadow, unlike the buildings. An unknown name returns false with nothing
    // painted, which Resolve relies on as its second probe.
    if (kind == "plot") {
        // An empty building plot: trodden earth with a wooden border.
        p.outline = 0;
        p.Rect(8, 8, 92, 92, 14, Alpha(Hex(0x7a5a36), 0.85f));
        p.Rect(14, 14, 86, 86, 10, Alpha(Hex(0x9a7448), 0.9f));
        p.outline = 0;
        // Five slightly slanted furrows, faint enough to let the earth show through.
        for (float x = 22; x < 82; x += 14)
            p.Capsule(x, 22, x + 6, 78, 1.2f, Alpha(Hex(0x6b4a2b), 0.4f));
        p.Ring(50, 50, 44, 3, Alpha(kWood, 0.9f));
    } else if (kind == "marker") {
        // An open build point: a glowing ring with a plus.
        p.outline = 0;
        p.Glow(50, 50, 48, Hex(0xfff3a0, 0.45f));
        p.Ring(50, 50, 38, 6, Hex(0xffe27a));
        p.Rect(44, 30, 56, 70, 3, Hex(0xffffff));
        p.Rect(30, 44, 70, 56, 3, Hex(0xffffff));
    } else if (kind == "road") {
        p.outline = 0;
        p.Rect(0, 0, 100, 100, 30, Alpha(Hex(0xc8ad7f), 0.85f));
        p.Rect(10, 10, 90, 90, 24, Alpha(Hex(0xd8c094), 0.7f));
    } else if (kind == "sign") {
        p.outline = 1.4f;
        p.Rect(4, 10, 96, 90, 10, Paint::V(Hex(0x4a3422), Hex(0x2c1f14), 10, 90));
        p.outline = 0;
    } else {
        return false;
    }
    return true;
}

// The townsfolk: a miner with a helmet and pick, and three wanderers in everyday clothes.
bool TownsfolkFigure(const std::string& kind, Figure& f, Palette& pal) {
    // Both results are set before the name is checked, so they hold nothing from an earlier call.
    // The palette starts from the hero colours, and just the clothes are changed.
    f = Figure{};
    pal = kHeroPalette;
    pal.aura = Alpha(pal.aura, 0);
    if (kind == "worker") {
        f.height = 0.82f, f.head = Head::Helmet, f.weapon = Weapon::Hammer, f.beard = true;
        // The metal is set to gold, which colours the helmet and the hammer's head yellow.
        pal.primary = Hex(0x8a6a3a), pal.secondary = Hex(0x4a3a2a), pal.metal = Hex(0xf4c542);
        return true;
    }
    if (kind == "wanderer1") {
        f.height = 0.8f, f.head = Head::LongHair, f.robe = true;
        pal.primary = Hex(0xc0504d), pal.secondary = Hex(0x6b2f2d);
        return true;
    }
    if (kind == "wanderer2") {
        f.height = 0.84f, f.head = Head::FeatherCap;
        pal.primary = Hex(0x3f8f5a), pal.secondary = Hex(0x2a4a32);
        return true;
    }
    if (kind == "wanderer3") {
        f.height = 0.78f, f.head = Head::Hood, f.robe = true;
        pal.primary = Hex(0x7a6aa8), pal.secondary = Hex(0x3e345e);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Sprite ids
// ---------------------------------------------------------------------------------------------------------

struct Recipe {
    // Size, pivot, borders and whether the side matters. Describe returns this part on its own, so
    // it has to be complete without drawing anything.
    SpriteSpec spec;
    float designWidth = 100;
    // Runs after Resolve has returned, so the closures capture ids and numbers by value. The side
    // argument is ignored by pictures that look the same for both.
    std::function<void(Painter&, ArtSide)> draw;
    // Optional last step on the finished pixels; empty unless the picture needs one, and Generate
    // tests for that.
    std::function<void(Pixmap&)> after;
};

// A whole non-negative number with nothing else, or nothing.
std::optional<long> Number(const std::string& s) {
    // At most nine digits means at most 999999999, which fits in an int, so callers may cast
    // without a further check. Signs, spaces and an empty string are refused, while leading zeros
    // are accepted: "007" gives 7.
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::strtol(s.c_str(), nullptr, 10);
}

bool StartsWith(const std::string& s, const char* prefix, std::string& rest) {
    // rest is written only on a match and keeps its old value otherwise, which lets several
    // prefixes be tried in one condition. It may come out empty, as for "unit_" alone, and Number
    // then refuses it.
    size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0)
        return false;
    rest = s.substr(n);
    return true;
}

// The effect templates' names, as some effects use them for their pictures.
const std::map<std::string, std::string>& EffectAliases() {
    // Resolve looks the target up as if it had been asked for directly, so a target must be an id
    // it knows. A chain that leads back to itself would not end.
    static const std::map<std::string, std::string> aliases{{"Injured_KnifeLight_Effect", "fx_slash"},
                                                            {"deathEffect", "fx_death"},
                                                            {"deathEnemyEffect", "fx_death_enemy"},
                                                            {"IceEffect", "fx_ice"},
                                                            {"FearEffect", "fx_fear"},
                                                            {"UpSpeedEffect", "fx_speed_up"},
                                                            {"UpAttackEffect", "fx_attack_up"},
                                                            {"AppearSmoke", "fx_smoke"},
                                                            {"Catapult_attack", "fx_explosion"},
                                                            {"BombExplosion", "fx_explosion"},
                                                            {"ogre_attack", "fx_shockwave"},
                                                            {"demon_attack", "fx_claw"},
                                                            {"ArchonSkillEffect", "fx_holy"},
                                                            {"MoonGodSkill", "fx_moon"},
                                                            {"ZeusSkill", "fx_lightning"},
                                                            {"StormGuardEffect", "fx_storm"},
                                                            {"DoomCardEffect", "fx_doom_card"},
                                                            {"ElementalFlowEffect", "fx_elemental"},
                                                            {"ArrowStormEffect", "fx_arrow_storm"},
                                                            {"SunBlessingEffect", "fx_sun"},
                                                            {"OverdriveEffect", "fx_overdrive"},
                                                            {"KillCoinEffect", "coin"},
                                                            {"ShieldEffect", "fx_shield"},
                                                            {"fx_archon", "fx_holy"},
                                                            {"fx_blast", "fx_explosion"},
                                                            {"fx_bomb", "fx_explosion"},
                                                            {"fx_death_ally", "fx_death"},
                                                            {"fx_demon_claw", "fx_claw"},
                                                            {"fx_hit_spark", "fx_hit"},
                                                            {"fx_ogre_slam", "fx_shockwave"},
                                                            {"fx_up_attack", "fx_attack_up"},
                                                            {"fx_up_speed", "fx_speed_up"},
                                                            {"fx_zeus", "fx_lightning"},
                                                            {"cannon_ball", "cannonball"},
                                                            {"catapult_stone", "stone"},
                                                            {"crossbow_bolt", "bolt"},
                                                            {"fire_orb", "fireball"},
                                                            {"ice_orb", "iceball"}};
    return aliases;
}

const std::vector<std::string>& EffectIds() {
    // Serves both as the list of accepted effect names and as the source for KnownIds. An effect
    // needs a branch in DrawEffect and an entry here.
    static const std::vector<std::string> ids{
        "fx_hit",       "fx_slash",     "fx_death",       "fx_death_enemy", "fx_smoke",    "fx_explosion",
        "fx_shockwave", "fx_claw",      "fx_ice",         "fx_fear",        "fx_speed_up", "fx_attack_up",
        "fx_shield",    "fx_holy",      "fx_moon",        "fx_lightning",   "coin",        "fx_glow",
        "particle",     "glow",         "shadow",         "ring",           "range_ring",  "grid_cell",
        "grid_mark",    "grid_select",  "swap_icon",      "white",          "fx_sun",      "fx_storm",
        "fx_doom_card", "fx_elemental", "fx_arrow_storm", "fx_overdrive",   "mana_pill"};
    return ids;
}

struct ProjectileSize {
    // The name has to match a branch in DrawProjectile; w and h are the picture's size in pixels.
    const char* id;
    int w, h;
    float designH;
};
const ProjectileSize kProjectiles[] = {
    {"arrow", 96, 20, 20},      {"bolt", 112, 24, 20},      {"cannonball", 48, 48, 100},
    {"ball", 48, 48, 100},      {"stone", 56, 56, 100},     {"rock", 56, 56, 100},
    {"fireball", 72, 72, 100},  {"iceball", 72, 72, 100},   {"frostbolt", 72, 72, 100},
    {"ice_shard", 72, 72, 100}, {"magic_orb", 56, 56, 100}, {"spark", 56, 56, 100},
    {"orb", 56, 56, 100},       {"lightning", 64, 64, 100}, {"lightning_bolt", 128, 32, 25},
    {"holy_arrow", 96, 20, 20}, {"sun_arrow", 96, 20, 20},  {"magic_bolt", 64, 32, 50},
    {"blood_bolt", 64, 32, 50}, {"moon_bolt", 64, 48, 75},  {"tarot_card", 48, 64, 133}};

const char* const kBars[] = {"blood_bg", "blood_enemy", "blood_self", "cd_bg",     "cd_blue",
                             "cd_green", "cd_mask",     "bar_fill",   "mana_fill", "exp_fill"};

const char* const kGrounds[] = {"ground", "ground_grass", "ground_dirt", "ground_stone", "road"};

// Used for listing alone. Resolve accepts units through IsUnitArt, so a unit missing here can
// still be drawn but is not reported by KnownIds.
const int kUnitIds[] = {2,     20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009,
                        20010, 20011, 20012, 20013, 20014, 20020, 30001, 30002, 30003, 30004,
                        30005, 30006, 30007, 30008, 30009, 30010, 30011, 30012, 30013, 40001,
                        40002, 40003, 40004, 40005, 40006, 40007, 50001};
const int kTowerIds[] = {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008};
const char* const kTowerKinds[] = {"cannon", "ice",  "crossbow", "fire",
                                   "archer", "tree", "barracks", "catapult"};
// Resolve checks against this list and KnownIds reports it, so an id added here is both accepted
// and listed.
const int kGearIds[] = {101, 102, 103, 104, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210};
const char* const kCurrencies[] = {"coin", "diamond", "gem", "skill_point", "contract", "exp", "mana", "hp"};

Recipe Square(int size, std::function<void(Painter&, ArtSide)> draw, bool sided = false) {
    // Common case of a square picture with a design width of 100. sided records that the look
    // depends on the ArtSide; units and portraits set it.
    Recipe r;
    r.spec.width = r.spec.height = size;
    r.spec.sided = sided;
    r.draw = std::move(draw);
    return r;
}

Recipe TowerRecipe(std::string kind) {
    Recipe r;
    // 256 pixels for 100 units give 2.56 pixels per unit, so 320 pixels are 125 units. Towers
    // stand on y 120, 5 units above the lower edge, which the pivot expresses as a fraction of the
    // height.
    r.spec = {256, 320, 0.5f, 5.0f / 125.0f};
    r.draw = [kind](Painter& p, ArtSide) { DrawTower(p, kind); };
    return r;
}

// Matches an id against the known families and returns what is needed to draw it, or nothing.
// Numbers and names are checked here, because the closures ignore what the drawing functions
// return. Exact names that share a prefix with a family have to be tested before it.
std::optional<Recipe> Resolve(const std::string& id) {
    std::string rest;
    if (StartsWith(id, "unit_", rest)) {
        auto n = Number(rest);
        if (!n)
            return std::nullopt;
        int uid = static_cast<int>(*n);
        if (IsUnitArt(uid)) {
            Recipe r = Square(
                256, [uid](Painter& p, ArtSide side) { DrawUnit(p, uid, SidePalette(side, uid)); }, true);
            // The feet are at y 94 of 100, so the pivot lies 6 units above the lower edge and the
            // unit stands on its position.
            r.spec.pivotY = 6.0f / 100.0f;
            return r;
        }
        // Tower ids are also accepted with the unit_ prefix and give the complete tower with its
        // bow or arm.
        if (std::string kind = TowerKindForId(uid); !kind.empty())
            return TowerRecipe(kind);
        return std::nullopt;
    }
    if (id == "wall" || StartsWith(id, "wall_lv", rest)) {
        int level = 0; // the foundation
        if (id != "wall") {
            auto n = Number(rest);
            // Level 0 is asked for as plain "wall"; "wall_lv0" is refused.
            if (!n || *n < 1)
                return std::nullopt;
            level = static_cast<int>(*n);
        }
        Recipe r;
        // With 200 units across 640 pixels there are 3.2 pixels per unit, and 170 pixels are about
        // 53 units. The wall stands on y 52, one unit above the lower edge.
        r.spec = {640, 170, 0.5f, 1.0f / 53.0f};
        r.designWidth = 200;
        r.draw = [level](Painter& p, ArtSide) { DrawWall(p, level); };
        return r;
    }
    if (id == "city_gate") {
        Recipe r;
        r.spec = {240, 220, 0.5f, 2.0f / 92.0f};
        r.draw = [](Painter& p, ArtSide) { DrawGate(p); };
        return r;
    }
    // Tested before the tower_ prefix, under which these names would be looked up as tower kinds
    // and refused.
    if (id == "tower_crossbow_bow" || id == "tower_catapult_arm") {
        Recipe r;
        r.spec = {192, 64};
        r.draw = [id](Painter& p, ArtSide) { DrawTowerPart(p, id); };
        return r;
    }
    if (StartsWith(id, "tower_", rest)) {
        std::string kind = TowerKind(rest);
        // TowerKind gives an empty string for a name it does not know.
        if (kind.empty())
            return std::nullopt;
        // The crossbow and the catapult turn their bow or arm, which their templates draw as parts of
        // their own; the tower picture leaves them out.
        if (kind == "crossbow" || kind == "catapult")
            kind += "_base";
        return TowerRecipe(kind);
    }
    for (const char* bar : kBars)
        if (id == bar) {
            Recipe r;
            r.spec = {128, 18};
            r.draw = [id](Painter& p, ArtSide) { DrawBar(p, id); };
            return r;
        }
    for (const ProjectileSize& s : kProjectiles)
        if (id == s.id) {
            Recipe r;
            r.spec = {s.w, s.h};
            r.draw = [id](Painter& p, ArtSide) { DrawProjectile(p, id); };
            return r;
        }
    for (const char* g : kGrounds)
        if (id == g)
            return Square(256, [id](Painter& p, ArtSide) { DrawGround(p, id); });
    // Comes after the projectiles, since some aliases lead to them: cannon_ball starts over as
    // cannonball and is found in the table above.
    if (auto it = EffectAliases().find(id); it != EffectAliases().end())
        return Resolve(it->second);
    if (std::find(EffectIds().begin(), EffectIds().end(), id) != EffectIds().end()) {
        // The range rings get 256 pixels, plain white needs no more than 16, and the other effects
        // are 128.
        int size = id == "white" ? 16 : id == "ring" || id == "range_ring" ? 256 : 128;
        return Square(size, [id](Painter& p, ArtSide) { DrawEffect(p, id); });
    }
    if (StartsWith(id, "icons/hero/", rest) || StartsWith(id, "icons/unit/", rest)) {
        // The wall archer may be asked for by name, which stands for id 2. Anything that is not a
        // number becomes -1 and is refused on the next line.
        int uid = rest == "archer" ? 2 : Number(rest).value_or(-1);
        if (uid < 0 || (!IsUnitArt(uid) && TowerKindForId(uid).empty()))
            return std::nullopt;
        return Square(
            128, [uid](Painter& p, ArtSide side) { Portrait(p, uid, side); }, true);
    }
    if (StartsWith(id, "icons/building/", rest)) {
        auto n = Number(rest);
        if (!n || *n < 101 || *n > 108)
            return std::nullopt;
        int b = static_cast<int>(*n);
        return Square(128, [b](Painter& p, ArtSide) { BuildingIcon(p, b); });
    }
    if (StartsWith(id, "icons/talent/", rest)) {
        auto n = Number(rest);
        if (!n || *n < 1 || *n > 13)
            return std::nullopt;
        int t = static_cast<int>(*n);
        return Square(96, [t](Painter& p, ArtSide) { TalentIcon(p, t); });
    }
    if (StartsWith(id, "icons/skill/", rest)) {
        auto n = Number(rest);
        if (!n)
            return std::nullopt;
        // Accepts a skill by its number or by its hero's id: 30007 and 7 give the same icon. Other
        // numbers fall outside 1 to 13 and are refused.
        int s = *n >= 30001 && *n <= 30013 ? static_cast<int>(*n - 30000) : static_cast<int>(*n);
        if (s < 1 || s > 13)
            return std::nullopt;
        return Square(96, [s](Painter& p, ArtSide) { SkillIcon(p, s); });
    }
    if (StartsWith(id, "icons/gear/", rest)) {
        auto n = Number(rest);
        // The find compares a long with the int table, so no cast is needed before the check.
        if (!n || std::find(std::begin(kGearIds), std::end(kGearIds), *n) == std::end(kGearIds))
            return std::nullopt;
        int g = static_cast<int>(*n);
        return Square(96, [g](Painter& p, ArtSide) { GearIcon(p, g); });
    }
    if (StartsWith(id, "icons/coin/", rest) || StartsWith(id, "icons/gem/", rest)) {
        auto n = Number(rest);
        if (!n)
            return std::nullopt;
        // Either prefix may have matched above, so the id is looked at again; 10 is the length of
        // "icons/gem/".
        bool gems = id.compare(0, 10, "icons/gem/") == 0;
        long amount = *n;
        return Square(128, [gems, amount](Painter& p, ArtSide) { PackIcon(p, gems, amount); });
    }
    if (StartsWith(id, "icons/currency/", rest)) {
        if (std::find(std::begin(kCurrencies), std::end(kCurrencies), rest) == std::end(kCurrencies))
            return std::nullopt;
        return Square(64, [rest](Painter& p, ArtSide) { CurrencyIcon(p, rest); });
    }
    if (StartsWith(id, "town/", rest)) {
        std::string lvText;
        if (StartsWith(rest, "GoldMine_lv", lvText)) {
            auto n = Number(lvText);
            // Levels 0 to 10 are accepted, and a negative one cannot get through Number.
            if (!n || *n > 10)
                return std::nullopt;
            int lv = static_cast<int>(*n);
            return Square(256, [lv](Painter& p, ArtSide) { DrawGoldMine(p, lv); });
        }
        {
            // Finds out whether a name exists by drawing it on a single pixel, which keeps the
            // list of names in the drawing functions alone. Buildings are tried before ground
            // markers, and the two families differ in picture size.
            Pixmap probe(1, 1);
            Painter pp(probe, 100);
            if (DrawTownBuilding(pp, rest))
                return Square(256, [rest](Painter& p, ArtSide) { DrawTownBuilding(p, rest); });
            if (DrawTownGround(pp, rest))
                return Square(128, [rest](Painter& p, ArtSide) { DrawTownGround(p, rest); });
        }
        return std::nullopt;
    }
    if (StartsWith(id, "citizen/", rest)) {
        Figure f;
        Palette pal;
        // Figure and palette are worked out now and copied into the closure, so drawing needs no
        // second lookup.
        if (!TownsfolkFigure(rest, f, pal))
            return std::nullopt;
        Recipe r = Square(256, [f, pal](Painter& p, ArtSide) { DrawFigure(p, f, pal); });
        r.spec.pivotY = 6.0f / 100.0f;
        return r;
    }
    if (StartsWith(id, "scenery/", rest)) {
        // Must list the same names as DrawScenery, whose result is not looked at when the picture
        // is drawn.
        if (rest != "tree" && rest != "autumn_tree" && rest != "pine" && rest != "rock" &&
            rest != "snow_rock")
            return std::nullopt;
        return Square(128, [rest](Painter& p, ArtSide) { DrawScenery(p, rest); });
    }
    if (StartsWith(id, "ui/", rest)) {
        auto size = SkinSpec(rest);
        if (!size)
            return std::nullopt;
        Recipe r;
        r.spec.width = size->w;
        r.spec.height = size->h;
        r.spec.borderLeft = r.spec.borderRight = r.spec.borderBottom = r.spec.borderTop = size->border;
        // Height in design units at a width of 100: a 160x64 button gives 40 and a 192x192 dialog
        // gives 100.
        float h = 100.0f * static_cast<float>(size->h) / static_cast<float>(size->w);
        r.draw = [rest, h](Painter& p, ArtSide) { DrawSkin(p, rest, h); };
        if (IsLockedSkin(rest))
            r.after = [](Pixmap& pm) {
                // Graying comes first and the padlock is painted on a pixmap of its own, so the
                // lock keeps its colours.
                Desaturate(pm);
                Pixmap lock(pm.width, pm.height);
                Painter lp(lock, 100);
                Lock(lp, 70, 68, 0.9f);
                // Where the lock has left a mark it replaces the pixel underneath instead of being
                // blended with it, and partly covered edge pixels are made fully opaque.
                for (size_t i = 0; i < pm.pixels.size(); ++i)
                    if (uint32_t a = lock.pixels[i] >> 24; a > 0)
                        pm.pixels[i] = a == 255 ? lock.pixels[i] : lock.pixels[i] | 0xff000000u;
            };
        return r;
    }
    return std::nullopt;
}

} // namespace

// Gives the measurements without painting the picture. Unknown ids give nothing, just as in
// Generate.
std::optional<SpriteSpec> ArtGenerator::Describe(const std::string& id) {
    auto r = Resolve(id);
    if (!r)
        return std::nullopt;
    return r->spec;
}

// Resolves the id, draws into a fresh pixmap of the recipe's size and then runs the optional last
// step. The painter refers to the pixmap, which stays in place until both are done.
std::optional<Pixmap> ArtGenerator::Generate(const std::string& id, ArtSide side) {
    auto r = Resolve(id);
    if (!r)
        return std::nullopt;
    Pixmap pm(r->spec.width, r->spec.height);
    Painter p(pm, r->designWidth);
    r->draw(p, side);
    if (r->after)
        r->after(pm);
    return pm;
}

SpriteSpec ArtGenerator::MissingSpec() {
    return {64, 64};
}

// The size is free because the picture is laid out in 100 units like the others; the checks are 25
// units wide, four by four.
Pixmap ArtGenerator::Missing(int size) {
    Pixmap pm(size, size);
    Painter p(pm, 100);
    // Magenta and black checks behind a white question mark: impossible to mistake for real art.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.Rect(x * 25.0f, y * 25.0f, x * 25.0f + 25, y * 25.0f + 25, 0,
                   (x + y) % 2 ? Hex(0x111111) : Hex(0xff00ff));
    p.Custom([](V2 q) { return std::abs(SdBox(q, 2, 2, 98, 98, 0)) - 2; }, {0, 0, 100, 100}, Hex(0xffff00));
    p.outline = 3;
    // Changes the outline of this local painter alone, so other pictures keep the default colour.
    p.outlineColor = Hex(0x000000);
    p.Ring(50, 36, 16, 9, kWhite, -60, 200);
    // The stem starts where the arc ends at -60 degrees, about (58, 49.9), and leads to (50, 62).
    // It repeats the arc's centre and radius, so the two must be changed together.
    p.Capsule(50 + 16 * std::cos(-60 * kPi / 180), 36 - 16 * std::sin(-60 * kPi / 180), 50, 62, 4.5f, kWhite);
    p.Circle(50, 78, 6, kWhite);
    return pm;
}

// Tells which side a unit picture or portrait belongs to by default. It reads the number alone and
// does not check that the unit exists; ids without a unit number give Default.
ArtSide ArtGenerator::DefaultSide(const std::string& id) {
    std::string rest;
    int uid = -1;
    if (StartsWith(id, "unit_", rest) || StartsWith(id, "icons/hero/", rest) ||
        StartsWith(id, "icons/unit/", rest))
        uid = rest == "archer" ? 2 : static_cast<int>(Number(rest).value_or(-1));
    if (uid < 0)
        return ArtSide::Default;
    // The same ranges as in SidePalette, which decides the colours; a change in one needs the
    // other.
    return (uid == 2 || (uid >= 30000 && uid < 40000) || uid >= 50000) ? ArtSide::Hero : ArtSide::Enemy;
}

// Lists ids for callers that want to go through the pictures. Families with many numbers appear as
// samples, so an id that is missing, such as wall_lv7, may still be valid for Resolve.
std::vector<std::string> ArtGenerator::KnownIds() {
    std::vector<std::string> ids;
    for (int u : kUnitIds) {
        ids.push_back("unit_" + std::to_string(u));
        ids.push_back("icons/unit/" + std::to_string(u));
    }
    for (int u = 30001; u <= 30013; ++u)
        ids.push_back("icons/hero/" + std::to_string(u));
    ids.push_back("icons/hero/archer");
    for (int t : kTowerIds)
        ids.push_back("unit_" + std::to_string(t));
    for (const char* k : kTowerKinds)
        ids.push_back(std::string("tower_") + k);
    // One level for each stage of the wall; the foundation follows as "wall".
    for (int lv : {1, 10, 20, 30, 40, 50})
        ids.push_back("wall_lv" + std::to_string(lv));
    ids.push_back("wall");
    ids.push_back("city_gate");
    ids.push_back("tower_crossbow_bow");
    ids.push_back("tower_catapult_arm");
    for (const char* b : kBars)
        ids.push_back(b);
    for (const ProjectileSize& s : kProjectiles)
        ids.push_back(s.id);
    for (const char* g : kGrounds)
        ids.push_back(g);
    for (const std::string& e : EffectIds())
        ids.push_back(e);
    // Aliases are listed under their own names, so their pictures appear more than once in the
    // list.
    for (const auto& [name, target] : EffectAliases())
        ids.push_back(name);
    for (int b = 101; b <= 108; ++b)
        ids.push_back("icons/building/" + std::to_string(b));
    for (int lv = 0; lv <= 10; ++lv)
        ids.push_back("town/GoldMine_lv" + std::to_string(lv));
    for (const char* t :
         {"Repairer", "TownHall", "MysteriousCrystal_Blue", "Guardhouse_Archer", "Guardhouse_Infantry",
          "MysteriousCrystal_Yellow", "Market", "cart", "lock", "plot", "marker", "road", "sign"})
        ids.push_back(std::string("town/") + t);
    for (const char* c : {"worker", "wanderer1", "wanderer2", "wanderer3"})
        ids.push_back(std::string("citizen/") + c);
    for (int n = 1; n <= 13; ++n) {
        ids.push_back("icons/talent/" + std::to_string(n));
        ids.push_back("icons/skill/" + std::to_string(n));
    }
    for (int g : kGearIds)
        ids.push_back("icons/gear/" + std::to_string(g));
    // One amount for each of the four pictures that coins can have.
    for (int c : {1, 450, 4500, 45000})
        ids.push_back("icons/coin/" + std::to_string(c));
    // These amounts fall into tiers 0, 1, 1, 2, 2, 3 and 4, so each gem picture appears at least
    // once.
    for (int g : {1, 250, 500, 1100, 3000, 4500, 6500})
        ids.push_back("icons/gem/" + std::to_string(g));
    for (const char* c : kCurrencies)
        ids.push_back(std::string("icons/currency/") + c);
    for (const char* s :
         {"panel", "dialog", "panel_dark", "tip_bg", "button_blue", "button_green", "button_red",
          "button_yellow", "button_gray", "btn_open", "btn_locked", "tab", "tab_on", "close", "back",
          "icon_frame", "skill_frame", "card", "card_chosen", "lock", "star", "star_empty", "hand", "ribbon",
          "bar_bg", "bar_green", "bar_blue", "bar_red", "bar_yellow", "bar_purple", "circle", "radial",
          "plus", "check", "arrow", "victory", "defeat", "talent_bg", "talent_bg_chosen", "speed_x1",
          "speed_x2", "contract", "contract_locked", "gear", "gear_locked", "to_battlefield", "to_town",
          // battle HUD
          "pause", "auto", "auto_off", "energy_on", "energy_off", "card_glow", "white"})
        ids.push_back(std::string("ui/") + s);
    // battle flow dialogs
    for (const char* s : {"shield", "sword_left", "sword_right"})
        ids.push_back(std::string("ui/") + s);
    return ids;
}

} // namespace desktop
