/*
 * Holds the sizes that LayoutUtility takes in place of what an object's layout groups and graphics
 * would report. The setters only store, so a change shows when a layout next reads it.
 */
#pragma once
#include "engine/core/Component.h"

namespace engine {

template <typename C> class TypeBuilder;

// Overrides the sizes a layout group reads from an object. A negative value means "not set".
class LayoutElement : public Behaviour {
public:
    static void Reflect(TypeBuilder<LayoutElement>& t);

    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float minWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    float flexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

private:
    // Drops this object from the list its parent's layout arranges.
    bool ignoreLayout_ = false;
    // Zero counts as set: a minWidth of 0 replaces a group's computed 80 with 0, while -1 lets the
    // 80 through.
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

} // namespace engine
