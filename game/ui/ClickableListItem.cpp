/*
 * Connects a row's button to the row's callback: Start subscribes, a click passes Index and Data
 * on, and OnDestroy unsubscribes.
 */
#include "game/ui/ClickableListItem.h"

#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<ClickableListItem>("ClickableListItem"), true);

} // namespace

void ClickableListItem::Reflect(engine::TypeBuilder<ClickableListItem>& t) {
    (void)kRegistered;
    t.Field("uiButton", &ClickableListItem::uiButton);
}

void ClickableListItem::Start() {
    if (!uiButton)
        uiButton = gameObject()->GetComponent<engine::Button>();
    engine::Button* button = uiButton.get();
    // Running Start again on the same button must not add a second subscription, or one click
    // would report twice.
    if (!button || subscribed_.get() == button)
        return;
    clickToken_ = button->onClick.Subscribe([this] { OnClick(); });
    subscribed_ = button;
}

void ClickableListItem::OnDestroy() {
    // Uses the button actually subscribed to, since uiButton can be reassigned; the handler
    // captures this and must not outlive the row.
    if (engine::Button* button = subscribed_.get())
        button->onClick.Unsubscribe(clickToken_);
    subscribed_.Reset();
}

void ClickableListItem::OnClick() {
    if (OnListItemClicked) {
        OnListItemClicked(Index, Data);
        return;
    }
    engine::Log::Warn("[ClickableListItem] OnListItemClicked has not been set on object " +
                      gameObject()->name());
}
