#pragma once
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenColor.h"

namespace engine {

// Something whose colour a colour tween can drive. Fading it changes the alpha channel only.
class IColorTarget : public IAlphaTarget {
public:
    virtual TweenColor GetTweenColor() const = 0;
    virtual void SetTweenColor(TweenColor color) = 0;

    float GetTweenAlpha() const override { return GetTweenColor().a; }
    void SetTweenAlpha(float alpha) override {
        TweenColor c = GetTweenColor();
        c.a = alpha;
        SetTweenColor(c);
    }
};

} // namespace engine
