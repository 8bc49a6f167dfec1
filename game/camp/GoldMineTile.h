#pragma once
#include "game/data/GoldMineTileModel.h"

// The town's gold mine. Its levels (workers, income by the hour, capacity, upgrade prices) are the rows of
// the gold mine table; the tile's behaviour in the camp builds on this.
class GoldMineTile {
public:
    using Model = GoldMineTileModel;
};
