#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class GameObject;
class RectTransform;
class Transform;
class Text;
} // namespace engine
namespace Core::Events {
class AppEvent;
}

// What the drag guide points at and says.
class DuriduriDragGuideDialogContext : public DialogContext {
public:
    // Points on the interface plane (the 1080x1920 canvas centred on 0).
    engine::Vector3 startPos{};
    engine::Vector3 endPos{};
    std::function<void()> closeAction;
    std::string msg;
    // The object in the world the hand points at, when it points at one.
    engine::Ref<engine::GameObject> target;
};

// The pointing hand that holds the game still and explains a gesture: tap a hero to cast, tap a position to
// deploy, upgrade after a lost battle. It closes when a hero is tapped, when a deployment position is
// pressed, or by its own close; the back key leaves it up.
class DuriduriDragGuideDialog : public DialogT<DuriduriDragGuideDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<DuriduriDragGuideDialog>& t);

    // Set in the template.
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Text> msg;
    engine::Sequence sequence;

    // Ignored while one is up; gives the guide shown, or none.
    static DuriduriDragGuideDialog* Show(engine::Vector3 start, engine::Vector3 end,
                                         std::function<void()> action, const std::string& msg);

    // The guide pointing at a unit or position in the world: while it is up the game is in a guide and the
    // camera cannot be moved. None when a guide is already up.
    static DuriduriDragGuideDialog* ShowGuideAt(const engine::Transform* target, const std::string& msg);

    // Whether a guide is up that points at this object: the one thing a guide lets the player tap.
    static bool PointsAt(const engine::GameObject* object);

    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    void ShowAppearance() override {}
    using Dialog::Close;
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;
    bool HandleBackEvent() override { return true; }

    // The time scale a battle runs at when nothing holds it: double speed when the player chose it.
    static float RunningTimeScale();

private:
    void OnClickHero(Core::Events::AppEvent& evt);
    bool listening_ = false;
};
