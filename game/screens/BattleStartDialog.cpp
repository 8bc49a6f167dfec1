/*
 * Plays a timed banner and then hands control back through a callback. ShowDialog puts the
 * callback into the dialog context, ShowAppearance resets the parts and builds one sequence of
 * tweens, sounds and pauses, and the end of that sequence calls Finish, which closes the dialog
 * and runs the callback. Parts absent from the template are skipped, and pauses stand in for the
 * text and the shield so that the later steps keep their times.
 */
#include "game/screens/BattleStartDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BattleStartDialog>("BattleStartDialog"), true);

// Each sword travels 600 units along both axes, a straight diagonal; the right one mirrors the
// left.
const engine::Vector3 kSwordLeftFrom{-640, 640, 0};
const engine::Vector3 kSwordRightFrom{640, 640, 0};
const engine::Vector3 kSwordLeftTo{-40, 40, 0};
const engine::Vector3 kSwordRightTo{40, 40, 0};
constexpr float kVsStartScale = 10;

engine::Transform* TransformOf(engine::Component* c) {
    return c ? c->transform() : nullptr;
}

// Places a banner part at a local position. A rectangle that has never been laid out (its object started
// inactive) would put its authored place back over a plain Transform move on its first layout, so the
// place goes in through the rectangle.
void Place(engine::Component* c, engine::Vector3 local) {
    if (!c)
        return;
    if (auto* rect = c->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({local.x, local.y});
    else
        c->transform()->SetLocalPosition(local);
}

void SetShown(engine::Component* c, bool shown) {
    if (c)
        c->gameObject()->SetActive(shown);
}
} // namespace

void BattleStartDialog::Reflect(engine::TypeBuilder<BattleStartDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("shield", &BattleStartDialog::shield)
        .Field("vsText", &BattleStartDialog::vsText)
        .Field("swordLeft", &BattleStartDialog::swordLeft)
        .Field("swordRight", &BattleStartDialog::swordRight);
}

// Returns null when a banner is already showing; the callback passed in is then dropped without
// running, so a caller must not count on it in that case.
BattleStartDialog* BattleStartDialog::ShowDialog(std::function<void()> onStartup) {
    const std::string name = SimpleTypeName<BattleStartDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    BattleStartDialogContext context;
    context.onStartup = std::move(onStartup);
    return dynamic_cast<BattleStartDialog*>(
        DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

// With all parts present the run takes 1.83 s: the shield at 0, "VS" landing from 0.3 to 0.6, the
// swords until 0.75, the pulse until 1.0, a hold until 1.5, then the flattening. The sound cues
// fall at 0, 0.6 and 0.75.
void BattleStartDialog::ShowAppearance() {
    engine::Image* shieldImage = shield.get();
    engine::Text* vs = vsText.get();
    engine::Transform* shieldT = TransformOf(shieldImage);
    engine::Transform* vsT = TransformOf(vs);
    engine::Transform* leftT = TransformOf(swordLeft.get());
    engine::Transform* rightT = TransformOf(swordRight.get());
    SoundHelper::BattleStart(0);

    // The closing tween leaves the shield at scale zero, so it has to be restored before the
    // banner can be seen again.
    if (shieldT)
        shieldT->SetLocalScale({1, 1, 1});
    if (vs) {
        vsT->SetLocalScale({kVsStartScale, kVsStartScale, 1});
        engine::Color c = vs->color();
        // The text is hidden by its alpha and not by switching it off, because the sequence fades
        // it in while it shrinks from ten times its size.
        c.a = 0;
        vs->SetColor(c);
    }
    SetShown(shieldImage, false);
    // The swords are switched off on their own as well, or they would appear at their starting
    // places as soon as the shield, their parent, is shown.
    SetShown(swordLeft.get(), false);
    SetShown(swordRight.get(), false);
    Place(swordLeft.get(), kSwordLeftFrom);
    Place(swordRight.get(), kSwordRightFrom);

    // The callbacks hold a Ref and test it, so a dialog destroyed during the sequence is not
    // touched.
    engine::Ref<BattleStartDialog> self(this);
    engine::Sequence s = engine::Sequence::Create();
    s.AppendCallback([self] {
        if (self)
            SetShown(self->shield.get(), true);
    });
    s.AppendInterval(0.3f);
    if (vs) {
        s.Append(engine::Tween::Scale(vsT, engine::Vector3{1, 1, 1}, 0.3f));
        s.Join(engine::Tween::To([vs] { return vs->color().a; },
                                 [vs](float a) {
                                     engine::Color c = vs->color();
                                     c.a = a;
                                     vs->SetColor(c);
                                 },
                                 1.0f, 0.3f, vs));
    } else {
        // Lasts as long as the text's landing, so the swords and their cue still come at 0.6 s.
        s.AppendInterval(0.3f);
    }
    s.AppendCallback([self] {
        SoundHelper::BattleStart(1);
        if (self) {
            SetShown(self->swordLeft.get(), true);
            SetShown(self->swordRight.get(), true);
        }
    });
    if (leftT)
        s.Append(engine::Tween::LocalMove(leftT, kSwordLeftTo, 0.15f));
    if (rightT) {
        // Joined to the left sword's move so that both arrive together. Without a left sword there
        // is no such move to join, so this one is appended and takes the 0.15 s itself.
        if (leftT)
            s.Join(engine::Tween::LocalMove(rightT, kSwordRightTo, 0.15f));
        else
            s.Append(engine::Tween::LocalMove(rightT, kSwordRightTo, 0.15f));
    }
    s.AppendCallback([] { SoundHelper::BattleStart(2); });
    if (shieldT) {
        s.Append(engine::Tween::Scale(shieldT, engine::Vector3{1.45f, 1.45f, 1}, 0.15f));
        s.Append(engine::Tween::Scale(shieldT, engine::Vector3{1, 1, 1}, 0.1f));
        s.AppendInterval(0.5f);
        // Scaled to its forward axis, the shield flattens to nothing.
        s.Append(engine::Tween::Scale(shieldT, engine::Vector3{0, 0, 1}, 0.33f));
    } else {
        // The same 1.08 s as the shield's steps: 0.15 + 0.1 for the pulse, the hold and the
        // flattening. The callback therefore runs at the same time with or without a shield.
        s.AppendInterval(0.25f + 0.5f + 0.33f);
    }
    s.OnComplete([self] {
        if (self)
            self->Finish();
    });
    s.SetLink(gameObject());
    // Keeps the lengths above in real seconds even when the battle runs at another time scale.
    s.SetUpdate(true).SetTimeScale(1);
    mainTween = s;
}

// The callback is copied out before Close, so nothing is read from the dialog afterwards, and it
// runs last so that whatever it starts finds the banner closed. Calling an empty std::function
// throws, hence the test.
void BattleStartDialog::Finish() {
    std::function<void()> onStartup = dialogContext.onStartup;
    Close();
    if (onStartup)
        onStartup();
}
