#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

template <typename C> class TypeBuilder;

class GameObject;

// Fades and gates a whole subtree: alphas multiply down through nested groups, and any group that is not
// interactable or does not block raycasts turns that off for everything under it, up to a group that
// ignores its parents.
class CanvasGroup final : public Behaviour {
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) {
        if (blocksRaycasts_ != v)
            GameObject::UiChanged();
        blocksRaycasts_ = v;
    }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) {
        if (ignoreParentGroups_ != v)
            GameObject::UiChanged();
        ignoreParentGroups_ = v;
    }

    // The combined effect of the enabled groups on an object and its ancestors.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* gameObject);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
