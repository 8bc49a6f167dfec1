/*
 * Fills the troop-card slots once in Start from the player's record, then follows the HUD's card
 * energy in each Update. ShowEnergy moves the slider every time but calls EnableItems only when
 * the number of affordable cards changes; EnableItems then sets cards, glow and notches together.
 * The energy itself belongs to BattleCanvas, and nothing here spends it. The card list is a copy
 * taken in Start, so later changes to the record do not reach the panel.
 */
#include "game/screens/BattleCanvasOperation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/BattleCanvas.h"
#include "game/screens/SendSoldierEnergyFlag.h"
#include "game/screens/SendSoldierItem.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BattleCanvasOperation>("BattleCanvasOperation"), true);

// Tests hasIns before asking for the instance, so callers get null when no HUD exists and can skip
// their work.
BattleCanvas* Hud() {
    return BattleCanvas::hasIns() ? BattleCanvas::Instance() : nullptr;
}
} // namespace

void BattleCanvasOperation::Reflect(engine::TypeBuilder<BattleCanvasOperation>& t) {
    (void)kRegistered;
    t.Field("energySlider", &BattleCanvasOperation::energySlider)
        .Field("light", &BattleCanvasOperation::light)
        .Field("flagContent", &BattleCanvasOperation::flagContent)
        .Field("items", &BattleCanvasOperation::items);
}

// Without a player record the result is empty, which makes Start hide the whole panel.
std::vector<PlayerSoldierData> BattleCanvasOperation::SendableSoldiers() {
    std::vector<PlayerSoldierData> out;
    const auto& record = PlayerDataManager::Instance().playerData;
    if (!record)
        return out;
    for (const PlayerSoldierData& s : record->soldiers)
        if (s.level > 0 && s.count > 0 && BattleCanvas::CanJoinDefense(s.id))
            out.push_back(s);
    return out;
}

void BattleCanvasOperation::Start() {
    models = SendableSoldiers();
    for (size_t i = 0; i < items.size(); ++i) {
        SendSoldierItem* item = items[i].get();
        if (!item)
            continue;
        // Slots beyond the last card are switched off and not initialised: with five slots and
        // three cards, the last two go dark.
        const bool used = i < models.size();
        item->gameObject()->SetActive(used);
        if (used)
            item->Init(models[i]);
    }
    std::vector<SendSoldierEnergyFlag*> flags = Flags();
    // Adds the notches that are lacking, for example two when the template has three and there are
    // five cards. Each is copied from the first one, so a template without any notch gets none.
    if (!flags.empty())
        for (size_t n = flags.size(); n < models.size(); ++n)
            AddFlagLike(flags.front());
    // The panel of a player without cards keeps the battlefield free.
    gameObject()->SetActive(!models.empty());
    if (engine::Slider* s = energySlider.get()) {
        s->SetMinValue(0);
        // The maximum is read once, so the HUD's maximum energy has to be set before this runs for
        // the bar to span it.
        s->SetMaxValue(Hud() ? Hud()->MaxEnergy() : 0);
    }
    // No energy of 0 or more gives -1, so the next ShowEnergy is sure to set cards, glow and
    // notches, even at zero energy.
    cardsReady_ = -1;
    if (BattleCanvas* hud = Hud())
        ShowEnergy(hud->curEnergy());
}

void BattleCanvasOperation::Update() {
    if (BattleCanvas* hud = Hud())
        ShowEnergy(hud->curEnergy());
}

void BattleCanvasOperation::ShowEnergy(float energy) {
    if (engine::Slider* s = energySlider.get())
        s->SetValueWithoutNotify(energy);
    // At 17 per card, an energy of 33.9 gives 1 and 34 gives 2. The glow and the notches change at
    // whole multiples of the same cost, so nothing is missed by returning early in between.
    const int ready = static_cast<int>(std::floor(energy / BattleCanvas::OnceEnergy));
    if (ready == cardsReady_)
        return;
    cardsReady_ = ready;
    EnableItems(ready >= 1);
}

void BattleCanvasOperation::EnableItems(bool active) {
    const float energy = Hud() ? Hud()->curEnergy() : 0;
    // Three cards need an energy of 51 for the glow. The test for an empty list matters because
    // zero cards would need 0, which an empty bar already meets.
    if (engine::Image* l = light.get())
        l->gameObject()->SetActive(!models.empty() &&
                                   energy >= BattleCanvas::OnceEnergy * static_cast<float>(models.size()));
    for (const auto& ref : items)
        if (SendSoldierItem* item = ref.get())
            item->SetEnable(active);
    // An energy of 40 gives 2, so the first and second notches are lit and the third is not. The
    // count relies on Flags returning them in child order.
    const int n = static_cast<int>(energy / BattleCanvas::OnceEnergy);
    int k = 1;
    for (SendSoldierEnergyFlag* flag : Flags())
        flag->SetStatus(n >= k++);
}

// Collected anew on each call, so copies added by AddFlagLike are included. Children without the
// flag component are skipped and do not shift the count.
std::vector<SendSoldierEnergyFlag*> BattleCanvasOperation::Flags() const {
    std::vector<SendSoldierEnergyFlag*> out;
    engine::Transform* content = flagContent.get();
    if (!content)
        return out;
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* flag = content->GetChild(i)->gameObject()->GetComponent<SendSoldierEnergyFlag>())
            out.push_back(flag);
    return out;
}

void BattleCanvasOperation::AddFlagLike(SendSoldierEnergyFlag* first) {
    // A notch is an image with its two sprites; the layout of flagContent places the copy.
    engine::GameObject* source = first->gameObject();
    engine::GameObject* copy = engine::GameObject::Create(source->name());
    copy->transform()->SetParent(flagContent.get(), false);
    auto* from = engine::RectTransform::Of(source);
    auto* to = engine::RectTransform::Of(copy);
    to->SetAnchorMin(from->anchorMin());
    to->SetAnchorMax(from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    auto* flag = copy->AddComponent<SendSoldierEnergyFlag>();
    flag->sprites = first->sprites;
    if (engine::Image* img = first->image.get()) {
        auto* image = copy->AddComponent<engine::Image>();
        image->SetSprite(img->sprite());
        image->SetColor(img->color());
        image->SetType(img->type());
        image->SetPreserveAspect(img->preserveAspect());
        image->SetRaycastTarget(img->raycastTarget());
        // The copy must refer to its own image; taking over the reference along with the sprites
        // would leave it pointing at the first notch.
        flag->image = image;
    }
}
