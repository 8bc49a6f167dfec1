/*
 * Picks one of two materials by comparing the current level with the part's own, and gives it to
 * each renderer that still exists.
 */
#include "game/battle/WallLvItemMat.h"

#include "engine/render/Renderer.h"
#include "engine/template/TypeRegistry.h"

void WallLvItemMat::Reflect(engine::TypeBuilder<WallLvItemMat>& t) {
    t.Base<WallLvItem>()
        .Field("renderers", &WallLvItemMat::renderers)
        .Field("disableMat", &WallLvItemMat::disableMat)
        .Field("displayMat", &WallLvItemMat::displayMat);
}

void WallLvItemMat::SetUp(int curLv, bool isRefresh) {
    WallLvItem::SetUp(curLv, isRefresh);
    // With lv 3, level 2 gives disableMat and level 3 gives displayMat.
    const auto& mat = curLv < lv ? disableMat : displayMat;
    for (const auto& ref : renderers)
        if (engine::Renderer* r = ref.get())
            r->SetSharedMaterial(mat);
}
