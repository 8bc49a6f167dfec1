#pragma once
#include "game/battle/WallLvItem.h"

// A wall part that is shown from its level on.
class WallLvItemActive : public WallLvItem {
public:
    WallLvItemActive() = default;
    void SetUp(int curLv, bool isRefresh) override;
    static void Reflect(engine::TypeBuilder<WallLvItemActive>& t);
};
