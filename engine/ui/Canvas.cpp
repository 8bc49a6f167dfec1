/*
 * Finds the root canvases of a world, fits them to the screen and refreshes the rectangles below
 * them. ForceUpdateCanvases drives this: it collects the roots, then places, lays out and syncs
 * each in turn. Scale is decided at the root, so nested canvases share its factor. The sorting
 * layer names are one list shared by all canvases, where a name's position is its index.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers{"Default", "UI"};
    return layers;
}

Canvas* EnabledCanvas(const GameObject* go) {
    for (const auto& comp : go->components())
        if (auto* c = ComponentCast<Canvas>(comp.get()); c && c->enabled())
            return c;
    return nullptr;
}

// The search stops at the first enabled canvas on each branch, so canvases nested below it are not
// listed. Inactive or dying objects hide their whole subtree, while a disabled canvas is passed
// over and its children are still searched.
void FindRoots(GameObject* go, std::vector<Canvas*>& out) {
    if (!go->activeSelf() || go->IsDestroying())
        return;
    if (Canvas* c = EnabledCanvas(go)) {
        out.push_back(c);
        return;
    }
    for (Transform* child : go->transform()->children())
        FindRoots(child->gameObject(), out);
}

// Goes from parent to child, so each rectangle is synced after the ones above it.
void SyncTree(Transform* t) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
        rt->Sync();
    for (Transform* c : t->children())
        SyncTree(c);
}

} // namespace

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Walks all the way up without stopping at the first hit, so the topmost enabled canvas wins.
    // With none above, the canvas is its own root.
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (Canvas* c = EnabledCanvas(t->gameObject()))
            root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // Asked for every rectangle worked out under the canvas: the components are read in place.
    for (const auto& c : root->gameObject()->components())
        if (auto* s = ComponentCast<CanvasScaler>(c.get()); s && s->enabled())
            return s->ComputeScaleFactor(static_cast<float>(Screen::width()),
                                         static_cast<float>(Screen::height()));
    // Without an enabled scaler the root's stored factor applies, which PlaceRoot last wrote if it
    // has run.
    return root->scaleFactor_;
}

void Canvas::SetSortingLayers(std::vector<std::string> names) {
    if (names.empty())
        names.push_back("Default");
    SortingLayers() = std::move(names);
}

// An unknown name gets the index of "Default", or 0 if the list lacks it. With Background, Default
// and UI, an unlisted name gives 1.
int Canvas::SortingLayerIndex(const std::string& name) {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end())
        return static_cast<int>(it - layers.begin());
    auto def = std::find(layers.begin(), layers.end(), std::string("Default"));
    return def != layers.end() ? static_cast<int>(def - layers.begin()) : 0;
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    std::vector<Scene*> scenes = world.loadedScenes();
    // The persistent scene is added separately, after the loaded ones, so its canvases come last
    // in the result.
    if (Scene* p = world.persistentScene())
        scenes.push_back(p);
    std::vector<Canvas*> out;
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            FindRoots(root, out);
    return out;
}

void Canvas::PlaceRoot() {
    if (!isRootCanvas())
        return;
    RectTransform* rt = RectTransform::Of(gameObject());
    float f = scaleFactor();
    scaleFactor_ = f;
    // The size is in canvas units: a 1920 by 1080 screen with a factor of 2 gives 960 by 540. With
    // the pivot in the middle and the centre at 480, 270, the rectangle runs from 0 to its full
    // size.
    Vector2 size{static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
    Transform* t = transform();
    t->SetLocalScale(Vector3::one());
    t->SetLocalRotation(Quaternion{});
    rt->SetAnchorMin(Vector2::zero());
    rt->SetAnchorMax(Vector2::zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    Vector3 centre{size.x * 0.5f, size.y * 0.5f, 0};
    // Under a parent the world position is set, so the parent's own offset does not shift the
    // canvas.
    if (t->parent())
        t->SetPosition(centre);
    else
        t->SetLocalPosition(centre);
    rt->Sync();
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current())
        ForceUpdateCanvases(*w);
}

void Canvas::ForceUpdateCanvases(World& world) {
    for (Canvas* c : RootCanvases(world)) {
        // Placement comes first because layout works from the root's size. The sync comes last to
        // pick up what the layout changed.
        c->PlaceRoot();
        auto* rt = c->GetComponent<RectTransform>();
        LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        SyncTree(c->transform());
    }
}

} // namespace engine
