#pragma once
#include "engine/core/Component.h"

namespace engine {

template <typename C> class TypeBuilder;

// Resizes its own rectangle to the size its content asks for (its layout group or graphic), per axis.
class ContentSizeFitter : public Behaviour {
public:
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m) { verticalFit_ = m; }

    void Fit();

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

} // namespace engine
