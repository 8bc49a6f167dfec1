#pragma once
#include "engine/core/Object.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Text;
} // namespace engine

// A coin or gem counter that follows the player's balance: a change counts up or down to the new amount.
class CurrencyCanvas : public MonoForDebug {
public:
    // A change waits this long, then counts over kCountTime.
    static constexpr float kCountDelay = 0.2f;
    static constexpr float kCountTime = 0.5f;

    static void Reflect(engine::TypeBuilder<CurrencyCanvas>& t);

    // Set in the template.
    engine::Ref<engine::Text> uiText;
    // Gems when true, coins when false.
    bool isGem = false;
    // Count changes instead of showing them at once.
    bool isAnim = true;
    // The amount on show.
    int curAmount = 0;

    void Start() override;
    void OnDestroy() override;

    // The balance changed to id (the event's new balance; the counter reads the balance itself).
    void OnCurrencyChanged(int id);
    void OnClick() {}
    void UpdateAmountText(bool isStart);

private:
    int Held() const;
    void Write(int amount);

    bool subscribed_ = false;
};
