#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything under its object to the object's rectangle (drawing and hit tests), with no graphic of
// its own.
class RectMask2D : public Behaviour {};

} // namespace engine
