/*
 * Keeps the player's balances and prop counts in the preferences and tells listeners about
 * changes. Operate and ReducePropByID read the stored number, add a signed amount with clamping,
 * store the result and then raise the matching event where there is one. No balance is cached in
 * the object, so a value written to the same key elsewhere is seen on the next read. A console
 * command registered by the constructor goes through the same Operate path.
 */
#include "game/player/CurrencyManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "game/app/AppEventType.h"
#include "game/app/DebugCommand.h"
#include "game/app/EventDispatcherExtension.h"
#include "game/app/Reg.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

namespace {

int Read(const char* key) {
    return CPlayerPrefs::GetInt(key, PrefKeys::CurrencyDefault);
}

// A sum past the 32-bit range stops at its edge instead of wrapping to the other sign.
int Sum(int balance, std::int64_t delta) {
    // The addition runs in 64 bits because delta is 64-bit: 2147483647 plus 5 is computed in full
    // and then cut back to 2147483647.
    const std::int64_t sum = balance + delta;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// These ids link the command's argument list to the lookups in its handler, so both must use the
// same ones.
constexpr uint16_t kCoinArg = 1, kDiamondArg = 2, kPointsArg = 3, kNumberArg = 99;

} // namespace

CurrencyManager::CurrencyManager() {
    AddCommands();
}

int CurrencyManager::Coins() const {
    return Read(PrefKeys::Coins);
}
int CurrencyManager::Diamond() const {
    return Read(PrefKeys::Diamond);
}
int CurrencyManager::Points() const {
    return Read(PrefKeys::Points);
}
int CurrencyManager::Contract() const {
    return Read(PrefKeys::Contract);
}

// The value is stored before the event, so a listener that calls Coins() already gets the new
// balance. The other setters with an event keep this order.
void CurrencyManager::SetCoins(int value) {
    CPlayerPrefs::SetInt(PrefKeys::Coins, value);
    EvtMoneyChange(value);
}

void CurrencyManager::SetDiamond(int value) {
    CPlayerPrefs::SetInt(PrefKeys::Diamond, value);
    EvtGemChange(value);
}

void CurrencyManager::SetPoints(int value) {
    CPlayerPrefs::SetInt(PrefKeys::Points, value);
    EvtPointsChange(value);
}

// Contracts have no change event; a view showing them has to read the balance again.
void CurrencyManager::SetContract(int value) {
    CPlayerPrefs::SetInt(PrefKeys::Contract, value);
}

void CurrencyManager::Operate(UnitType type, int val, bool isAdd) {
    // Widened before the sign is flipped, since negating the smallest int would overflow in 32
    // bits. A negative val reverses the direction.
    const std::int64_t delta = isAdd ? std::int64_t{val} : -std::int64_t{val};
    switch (type) {
    case UnitType::Coin:
        SetCoins(Sum(Coins(), delta));
        break;
    case UnitType::Diamond:
        SetDiamond(Sum(Diamond(), delta));
        // Raised only on this path: calling SetDiamond directly tells EvtGemChange but not the app
        // bus.
        Core::EventDispatcherExtension::DispatchEvent(Core::Reg::EventDispatcher(),
                                                      Core::Events::AppEventType::DIAMOND_CHANGE);
        break;
    case UnitType::Points:
        SetPoints(Sum(Points(), delta));
        break;
    case UnitType::Contract:
        SetContract(Sum(Contract(), delta));
        break;
    default:
        break;
    }
}

int CurrencyManager::PropByID(int id) const {
    return CPlayerPrefs::GetInt(PrefKeys::PlayerProp(id), PrefKeys::PlayerPropDefault);
}

// Unlike the currencies, a count stops at 0: taking 5 from 3 leaves 0. A prop never stored starts
// from the default of 3, so adding 2 stores 5.
void CurrencyManager::ReducePropByID(int id, int val, bool isAdd) {
    const int count = std::max(0, Sum(PropByID(id), isAdd ? std::int64_t{val} : -std::int64_t{val}));
    CPlayerPrefs::SetInt(PrefKeys::PlayerProp(id), count);
    // The event carries the new count but not the prop's id, so listeners cannot tell from it
    // which prop changed.
    EvtHintsChange(count);
}

void CurrencyManager::AddCommands() {
    using namespace Tessel::DebugConsole;
    // The handler captures this, so the manager must live as long as the command can be run.
    DC::AddCommand(Command("增加货币",
                           [this](const std::map<uint16_t, std::string>& values) {
                               auto on = [&](uint16_t id) {
                                   auto it = values.find(id);
                                   // A choice counts as on only for the exact text "True"; a
                                   // missing argument is off.
                                   return it != values.end() && it->second == "True";
                               };
                               int amount = 0;
                               auto it = values.find(kNumberArg);
                               const std::string text = it == values.end() ? std::string() : it->second;
                               auto [ptr, ec] =
                                   std::from_chars(text.data(), text.data() + text.size(), amount);
                               // The whole text must be one int: "12a" stops early, an empty text
                               // has no digits and 3000000000 is out of range, so each is refused
                               // before any balance changes. "-50" passes and takes 50 away.
                               if (ec != std::errc() || ptr != text.data() + text.size()) {
                                   DC::Error("number: \"" + text + "\" 不是整数");
                                   return;
                               }
                               // The choices are independent, so with several on, each chosen
                               // currency gets the full amount.
                               if (on(kCoinArg))
                                   Operate(UnitType::Coin, amount, true);
                               if (on(kDiamondArg))
                                   Operate(UnitType::Diamond, amount, true);
                               if (on(kPointsArg))
                                   Operate(UnitType::Points, amount, true);
                           },
                           {
                               CommandArg(kCoinArg, "Coin", CommandArgType::Choice, true, "False"),
                               CommandArg(kDiamondArg, "Diamond", CommandArgType::Choice, true, "False"),
                               CommandArg(kPointsArg, "Points", CommandArgType::Choice, true, "False"),
                               CommandArg(kNumberArg, "number", CommandArgType::InputField, true, ""),
                           }));
}
