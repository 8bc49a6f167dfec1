/*
 * Runs the base set-up, then switches the whole game object by level, so a lower level hides it
 * again.
 */
#include "game/battle/WallLvItemActive.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"

void WallLvItemActive::Reflect(engine::TypeBuilder<WallLvItemActive>& t) {
    t.Base<WallLvItem>();
}

void WallLvItemActive::SetUp(int curLv, bool isRefresh) {
    WallLvItem::SetUp(curLv, isRefresh);
    gameObject()->SetActive(curLv >= lv);
}
