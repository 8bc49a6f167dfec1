#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

template <typename C> class TypeBuilder;

class World;

// The root of a drawn user interface, or a nested canvas inside one.
//
// A root canvas covers the whole screen: its rectangle is the screen size divided by its scale factor (set by
// a CanvasScaler on the same object, else 1), placed with its bottom-left corner at the canvas-space origin.
// Root canvases, and nested canvases that override sorting, are drawn in order of render mode (camera
// canvases under overlay ones), sorting layer, sorting order and then hierarchy; the rest of a nested canvas
// draws with its parent.
class Canvas final : public Behaviour {
public:
    static void Reflect(TypeBuilder<Canvas>& t);

    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    void Awake() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // Only recorded: camera canvases are drawn flat over the world like overlay ones.
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) {
        sortingLayerName_ = std::move(name);
        GameObject::UiChanged();
    }
    int sortingLayerID() const { return SortingLayerIndex(sortingLayerName_); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        if (sortingOrder_ != order)
            GameObject::UiChanged();
        sortingOrder_ = order;
    }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) {
        if (overrideSorting_ != v)
            GameObject::UiChanged();
        overrideSorting_ = v;
    }

    bool isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels (the root canvas's factor).
    float scaleFactor() const;
    // For a root canvas without a scaler; a scaler overwrites it.
    void SetScaleFactor(float f) {
        scaleFactor_ = f > 0 ? f : 1.0f;
        GameObject::UiChanged();
    }

    // Sorting layers in drawing order; unknown names sort with "Default". The default list is
    // "Default", "UI".
    static void SetSortingLayers(std::vector<std::string> names);
    static int SortingLayerIndex(const std::string& name);

    // Root canvases of a world in hierarchy order (loaded scenes, then the persistent root).
    static std::vector<Canvas*> RootCanvases(World& world);
    // Brings every root canvas up to date: scale factors and screen rectangles, layouts, and the
    // Transforms of every rectangle under them. The event system and the draw list call it.
    static void ForceUpdateCanvases();
    static void ForceUpdateCanvases(World& world);

    // Sizes and places a root canvas over the screen (nothing for a nested one).
    void PlaceRoot();

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

} // namespace engine
