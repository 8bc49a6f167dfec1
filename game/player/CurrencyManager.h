#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "game/app/ClassSingleton.h"
#include "game/player/UnitType.h"

// A change slot's callback: the new balance or count.
using CountChangeHandler = std::function<void(int)>;

// The player's coins, diamonds, skill points and contracts, and a count per prop, each one integer in the
// engine preferences, read on every access. Balances are not bounded below: callers check a price first.
class CurrencyManager : public ClassSingleton<CurrencyManager> {
public:
    engine::Event<int> EvtMoneyChange;
    engine::Event<int> EvtGemChange;
    engine::Event<int> EvtHintsChange;
    engine::Event<int> EvtPointsChange;

    int Coins() const;
    void SetCoins(int value);
    int Diamond() const;
    void SetDiamond(int value);
    int Points() const;
    void SetPoints(int value);
    int Contract() const;
    void SetContract(int value);

    // Adds `val` (or takes it when !isAdd) to one currency. Diamonds also raise DIAMOND_CHANGE on the app
    // bus. Props are counted with ReducePropByID instead; for them this does nothing.
    void Operate(UnitType type, int val, bool isAdd);
    void Add(UnitType type, int val) { Operate(type, val, true); }
    void Reduce(UnitType type, int val) { Operate(type, val, false); }

    // The count of one prop; 3 when none was ever stored.
    int PropByID(int id) const;
    // Adds (or takes) `val`, never going below 0, stores and tells EvtHintsChange.
    void ReducePropByID(int id, int val, bool isAdd);

    // The developer console's "增加货币"; added when the manager is made.
    void AddCommands();

private:
    friend class ClassSingleton<CurrencyManager>;
    CurrencyManager();
};
