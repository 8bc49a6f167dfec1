/*
 * Answers false without touching its argument, so a null behaviour is fine.
 */
#include "game/platform/InterstialAdHelper.h"

bool InterstialAdHelper::ShowAd(engine::Behaviour*) {
    return false;
}
