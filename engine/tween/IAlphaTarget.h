#pragma once

namespace engine {

// Something whose opacity a fade tween can drive (canvas groups, images, sprite renderers, texts). When the
// implementing class is also an engine object, a tween on it stops once the object is destroyed.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetTweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
};

} // namespace engine
