#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Sequence.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class CanvasGroup;
class Component;
class Text;
class Transform;
} // namespace engine

// Where an upgrade tip rises and what it says.
class UpgradeTipsDialogContext : public DialogContext {
public:
    // Screen point (pixels, y up) of the button the tip rises from.
    engine::Vector2 pos;
    std::string info;
};

// The short line that pops out of an upgrade button and floats up, fading as it goes ("+1 Lv", "Hp +120").
// It takes no taps and closes itself when its rise is over.
class UpgradeTipsDialog : public DialogT<UpgradeTipsDialogContext> {
public:
    // Canvas units the tip rises above its button.
    static constexpr float kRise = 200;
    static constexpr float kRiseTime = 1;
    // The fade takes the last part of the rise.
    static constexpr float kFadeAt = 0.8f;
    static constexpr float kFadeTime = 0.2f;

    static void Reflect(engine::TypeBuilder<UpgradeTipsDialog>& t);

    // Set in the template.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Transform> tipTr;
    engine::Ref<engine::Text> tipTxt;

    // Always shows a new tip (several may rise together); none when the template is missing.
    static UpgradeTipsDialog* ShowDialog(UpgradeTipsDialogContext context);
    // The tip over a control: rises from the centre of the source's rectangle.
    static UpgradeTipsDialog* ShowDialog(const engine::Component* source, const std::string& info);

    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::ShowAppearance;
    void ShowAppearance() override;
    bool isOpenSoundOn() const override { return false; }

    // Where the tip starts, in its parent's units: the source button.
    engine::Vector2 StartPosition() const { return start_; }

private:
    engine::Vector2 start_;
    engine::Sequence rise_;
};
