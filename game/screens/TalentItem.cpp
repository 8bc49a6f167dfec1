/*
 * Shows one talent and reports presses to whoever set it up. Init stores the callback, sets the
 * icon and leaves the item unchosen; later level changes come in through UpdateInfo. The item does
 * not mark itself when pressed: the owner answers the callback by calling ChangeChooseBg or
 * UnChoose, which keeps the choice in one place.
 */
#include "game/screens/TalentItem.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TalentItem>("TalentItem"), true);
} // namespace

void TalentItem::Reflect(engine::TypeBuilder<TalentItem>& t) {
    (void)kRegistered;
    t.Field("bgImg", &TalentItem::bgImg)
        .Field("iconImg", &TalentItem::iconImg)
        .Field("levelTxt", &TalentItem::levelTxt)
        .Field("button", &TalentItem::button);
}

// Level 19 reads "19", while 20 and above read "Max". Zero and negative levels give an empty
// label.
std::string TalentItem::LevelText(int level) {
    if (level >= kMaxLevel)
        return "Max";
    return level <= 0 ? std::string() : std::to_string(level);
}

void TalentItem::Awake() {
    if (engine::Button* b = button.get()) {
        engine::Ref<TalentItem> self(this);
        b->onClick.Subscribe([self] {
            if (self)
                self->OnClick();
        });
    }
}

void TalentItem::Init(const AttributeInfo& info, std::function<void(TalentItem*)> onChoose) {
    // Replaces any earlier callback; an empty one is allowed and makes presses do nothing.
    chooseAction = std::move(onChoose);
    if (engine::Image* icon = iconImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetTalentIcon(info.Id())) {
                icon->SetSprite(sprite->id());
                icon->SetNativeSize();
            }
    UpdateInfo(info);
    ChangeChooseBg(false);
}

void TalentItem::UpdateInfo(const AttributeInfo& info) {
    // The item holds its own copy, so it has to be called again after an upgrade for label and
    // data to move on.
    attributeInfo = info;
    if (engine::Text* text = levelTxt.get())
        text->SetText(LevelText(info.Level()));
}

void TalentItem::OnClick() {
    if (chooseAction)
        chooseAction(this);
}

void TalentItem::ChangeChooseBg(bool isChoose) {
    if (engine::Image* bg = bgImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetTalentBg(isChoose))
                bg->SetSprite(sprite->id());
}
