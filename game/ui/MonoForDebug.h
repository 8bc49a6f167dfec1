#pragma once
#include "engine/core/Component.h"

// The empty behaviour base of the game's own behaviours: managers, units and every widget of the interface.
// It adds nothing; one common base lets debugging tools tell the game's behaviours from the engine's.
class MonoForDebug : public engine::Behaviour {};
