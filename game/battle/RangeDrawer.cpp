/*
 * Builds a flat range marker from line outlines and, when there is no inner radius, a soft disc.
 * Display calls Build when no marker exists or a redraw is asked for, and Disable merely hides the
 * result. Build reads the public fields once, so later changes to them show up only after
 * Display(true).
 */
#include "game/battle/RangeDrawer.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<RangeDrawer>("RangeDrawer"), true);

// The outline over the marker's angle, in the child's plane (x, y), centred on the child.
std::vector<engine::Vector3> Outline(float radius, float angle) {
    std::vector<engine::Vector3> points;
    // 31 points span 30 steps: a full circle advances 12 degrees a step and its last point falls
    // on the first, while 90 degrees gives steps of 3. With sine on x and cosine on y the outline
    // starts at (0, radius) and turns towards +x, so a quarter of radius 3 ends at (3, 0).
    const float step = angle / (RangeDrawer::kOutlinePoints - 1);
    for (int i = 0; i < RangeDrawer::kOutlinePoints; ++i) {
        const float a = (step * static_cast<float>(i)) * 3.14159265f / 180.0f;
        points.emplace_back(std::sin(a) * radius, std::cos(a) * radius, 0);
    }
    return points;
}
} // namespace

void RangeDrawer::Reflect(engine::TypeBuilder<RangeDrawer>& t) {
    (void)kRegistered;
    t.Field("sortingLayer", &RangeDrawer::sortingLayer)
        .Field("sortingOrder", &RangeDrawer::sortingOrder)
        .Field("color", &RangeDrawer::color)
        .Field("originEuler", &RangeDrawer::originEuler)
        .Field("angle", &RangeDrawer::angle)
        .Field("minRadius", &RangeDrawer::minRadius)
        .Field("maxRadius", &RangeDrawer::maxRadius);
}

void RangeDrawer::Build() {
    if (engine::GameObject* old = go.get())
        engine::Destroy(old);
    engine::GameObject* mesh = engine::GameObject::Create("Range Mesh");
    mesh->transform()->SetParent(transform(), false);
    mesh->transform()->SetLocalPosition(engine::Vector3::zero());
    // The points lie in the x-y plane; the default -90 degrees about x lays that plane flat on the
    // ground.
    mesh->transform()->SetLocalRotation(engine::Quaternion::Euler(originEuler));
    // The small tolerance accepts an angle that falls just short of 360 through rounding. A
    // partial angle must stay unlooped, or a straight line would join the two ends of the arc.
    const bool fullCircle = angle >= 360 - 1e-3f;
    auto ring = [&](engine::GameObject* owner, float radius) {
        auto* line = owner->AddComponent<engine::LineRenderer>();
        line->SetUseWorldSpace(false);
        line->SetLoop(fullCircle);
        line->SetWidth(0.12f);
        line->SetColor(color);
        line->SetPositions(Outline(radius, angle));
        if (!sortingLayer.empty())
            line->SetSortingLayerName(sortingLayer);
        line->SetSortingOrder(sortingOrder);
    };
    if (minRadius <= 0) {
        // The fan: a disc fading towards the centre, with the rim drawn in the marker's colour.
        auto* disc = mesh->AddComponent<engine::SpriteRenderer>();
        disc->SetSprite("radial");
        disc->SetSize({maxRadius * 2, maxRadius * 2});
        disc->SetColor(engine::Color(color.r, color.g, color.b, color.a * 0.5f));
        if (!sortingLayer.empty())
            disc->SetSortingLayerName(sortingLayer);
        disc->SetSortingOrder(sortingOrder);
        ring(mesh, maxRadius);
    } else {
        ring(mesh, maxRadius);
        // The second outline gets an object of its own, as ring adds one line renderer per owner.
        // Being a child of the mesh, it is hidden and destroyed along with it.
        engine::GameObject* inner = engine::GameObject::Create("Inner");
        inner->transform()->SetParent(mesh->transform(), false);
        ring(inner, minRadius);
    }
    go = mesh;
}

void RangeDrawer::Display(bool reDraw) {
    if (!go || reDraw)
        Build();
    go->SetActive(true);
}

void RangeDrawer::Disable() {
    if (engine::GameObject* mesh = go.get())
        mesh->SetActive(false);
}
