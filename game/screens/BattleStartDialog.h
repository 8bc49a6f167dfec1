#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
class Text;
} // namespace engine

class BattleStartDialogContext : public DialogContext {
public:
    // Runs once the banner has gone; may be empty.
    std::function<void()> onStartup;
};

// The banner that opens a battle: a shield appears, "VS" lands on it, two swords cross over it with the
// start cues, the shield pulses and then flattens away. It plays on real time and closes itself.
class BattleStartDialog : public DialogT<BattleStartDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<BattleStartDialog>& t);

    // Set in the template; the swords and the text are children of the shield, so they go with it.
    engine::Ref<engine::Image> shield;
    engine::Ref<engine::Text> vsText;
    engine::Ref<engine::Image> swordLeft;
    engine::Ref<engine::Image> swordRight;

    static BattleStartDialog* ShowDialog(std::function<void()> onStartup);

    using Dialog::Show;
    using Dialog::ShowAppearance;
    // The banner's own sequence takes the place of the scale-in.
    void ShowAppearance() override;
    // The cues of the banner are its sound.
    bool isOpenSoundOn() const override { return false; }
    // The battlefield stays in view behind the banner.
    float BgAlpha() const override { return 0.25f; }

private:
    void Finish();
};
