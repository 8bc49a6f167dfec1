#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename C> class TypeBuilder;

// Sets its canvas's scale factor from the screen size: a reference resolution (1080 x 1920, portrait) and
// how far to match its width (0) or its height (1), interpolated in log space so that both ends keep
// their aspect.
class CanvasScaler final : public Behaviour {
public:
    static void Reflect(TypeBuilder<CanvasScaler>& t);

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // For ConstantPixelSize.
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float f);

    // The factor for a screen of this size in pixels.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    float constantScale_ = 1;
};

} // namespace engine
