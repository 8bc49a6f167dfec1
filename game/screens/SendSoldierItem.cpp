/*
 * Runs one card slot of the battle HUD. Init stores the card and starts the glow, and the handler
 * set in Awake leads a press to OnButtonClick. That checks the card, energy and count before it
 * creates soldiers, puts them into battle and takes the energy from BattleCanvas. SetEnable works
 * the button and its mask together; it can stop the glow but not start it again.
 */
#include "game/screens/SendSoldierItem.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierUtil.h"
#include "game/data/SoldierData.h"
#include "game/screens/BattleCanvas.h"
#include "game/ui/SpriteManager.h"

namespace {
// The comma expression registers the type during static initialisation and leaves true in the
// constant, which Reflect mentions so that it counts as used.
const bool kRegistered = (engine::RegisterComponent<SendSoldierItem>("SendSoldierItem"), true);

constexpr float kGlowLowAlpha = 0.2f;
// Seconds for one way of the pulse. With the return it takes 1.6 s from full alpha down to 0.2 and
// back.
constexpr float kGlowPassTime = 0.8f;

// The kind's portrait when the sprite table has one; soldier kinds are drawn with their unit icon, since
// the table's fallback would show a hero's face on a soldier card.
std::string IconOf(int id) {
    if (SpriteManager* sprites = SpriteManager::Instance())
        if (auto s = sprites->sprites().Find(std::to_string(id)))
            return s->id();
    return "icons/unit/" + std::to_string(id);
}
} // namespace

void SendSoldierItem::Reflect(engine::TypeBuilder<SendSoldierItem>& t) {
    (void)kRegistered;
    t.Field("image", &SendSoldierItem::image)
        .Field("imageLight", &SendSoldierItem::imageLight)
        .Field("num", &SendSoldierItem::num)
        .Field("button", &SendSoldierItem::button)
        .Field("mask", &SendSoldierItem::mask);
}

void SendSoldierItem::Awake() {
    if (engine::Button* b = button.get()) {
        // The handler holds a reference it can test, not a bare this, so a press that comes after
        // the item is gone does nothing.
        engine::Ref<SendSoldierItem> self(this);
        b->onClick.Subscribe([self] {
            if (self)
                self->OnButtonClick();
        });
    }
}

void SendSoldierItem::OnDestroy() {
    // The pulse loops without end and its setters hold a bare image pointer, so it must not
    // outlive this item.
    glowTween_.Kill();
}

void SendSoldierItem::Init(const std::optional<PlayerSoldierData>& card) {
    data = card;
    if (engine::Image* icon = image.get()) {
        icon->SetSprite(card ? IconOf(card->id) : std::string());
        // Without a sprite an image draws a plain block; a slot without a card shows none.
        icon->SetEnabled(card.has_value());
    }
    // A card with a count of 3 reads "x6"; an empty slot gets an empty label.
    if (engine::Text* label = num.get())
        label->SetText(card ? "x" + std::to_string(card->count * 2) : std::string());
    ShowGlow(true);
}

void SendSoldierItem::OnButtonClick() {
    if (!data)
        return;
    BattleCanvas* hud = BattleCanvas::hasIns() ? BattleCanvas::Instance() : nullptr;
    // Energy equal to OnceEnergy is enough for one press.
    if (!hud || hud->curEnergy() < BattleCanvas::OnceEnergy)
        return;
    BattleManager* battle = BattleManager::Current();
    engine::Transform* at = battle ? battle->createSoldierPos.get() : nullptr;
    const int count = data->count;
    if (count <= 0)
        return;
    const SoldierData unit(data->id, data->level);
    // Rounding the root up keeps the block close to square with room for all: 9 soldiers take 3
    // columns, 10 take 4.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // Cleared only after the checks above, so a refused press leaves the previous list in place.
    lastSent_.clear();
    for (SoldierBase* s : SoldierUtil::CreateSoldier(count, columns, unit, at, false)) {
        s->isTarget = true;
        s->StartBattle();
        lastSent_.emplace_back(s);
    }
    hud->SetCurEnergy(hud->curEnergy() - BattleCanvas::OnceEnergy);
    ShowGlow(false);
}

void SendSoldierItem::SetEnable(bool active) {
    if (engine::Button* b = button.get())
        b->SetInteractable(active);
    if (engine::Image* m = mask.get())
        m->gameObject()->SetActive(!active);
    // Enabling does not bring the glow back; Init is what turns it on.
    if (!active)
        ShowGlow(false);
}

bool SendSoldierItem::IsEnable() const {
    engine::Button* b = button.get();
    return b && b->interactable();
}

void SendSoldierItem::ShowGlow(bool show) {
    // Stopped before anything else, so two pulses never work on the same image and hiding the glow
    // also ends its tween.
    glowTween_.Kill();
    engine::GameObject* glow = imageLight.get();
    if (!glow)
        return;
    glow->SetActive(show);
    auto* glowImage = glow->GetComponent<engine::Image>();
    if (!show || !glowImage)
        return;
    engine::Color c = glowImage->color();
    // A killed pulse can leave any alpha between 0.2 and 1; starting from 1 gives the new one its
    // full range.
    c.a = 1;
    glowImage->SetColor(c);
    glowTween_ = engine::Tween::To([glowImage] { return glowImage->color().a; },
                                   [glowImage](float a) {
                                       engine::Color col = glowImage->color();
                                       col.a = a;
                                       glowImage->SetColor(col);
                                   },
                                   kGlowLowAlpha, kGlowPassTime, glowImage)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}
