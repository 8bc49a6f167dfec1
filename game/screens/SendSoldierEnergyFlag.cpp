/*
 * Switches one image between two template sprites and keeps no record of the status it last
 * showed.
 */
#include "game/screens/SendSoldierEnergyFlag.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SendSoldierEnergyFlag>("SendSoldierEnergyFlag"), true);
} // namespace

void SendSoldierEnergyFlag::Reflect(engine::TypeBuilder<SendSoldierEnergyFlag>& t) {
    (void)kRegistered;
    t.Field("image", &SendSoldierEnergyFlag::image).Field("sprites", &SendSoldierEnergyFlag::sprites);
}

void SendSoldierEnergyFlag::SetStatus(bool enable) {
    // True takes sprite 0 and false sprite 1; without an image the call does nothing.
    if (engine::Image* i = image.get())
        i->SetSprite(sprites[enable ? 0 : 1]);
}
