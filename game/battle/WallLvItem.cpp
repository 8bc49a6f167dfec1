/*
 * Exposes the level and the particles as fields, and plays the particles on a refresh only; any
 * other set-up stays silent.
 */
#include "game/battle/WallLvItem.h"

#include "engine/render/ParticleSystem.h"
#include "engine/template/TypeRegistry.h"

void WallLvItem::Reflect(engine::TypeBuilder<WallLvItem>& t) {
    t.Field("lv", &WallLvItem::lv).Field("par", &WallLvItem::par);
}

void WallLvItem::SetUp(int curLv, bool isRefresh) {
    if (isRefresh && curLv == lv)
        if (engine::ParticleSystem* p = par.get())
            p->Play();
}
