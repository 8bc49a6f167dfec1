#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace Halden {

// A name and the sprite it stands for, as the sprite catalogue lists them.
struct SpriteAssetPair {
    std::string spriteName;
    std::shared_ptr<engine::Sprite> sprite;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("spriteName", &SpriteAssetPair::spriteName).Field("sprite", &SpriteAssetPair::sprite);
    }
};

} // namespace Halden
