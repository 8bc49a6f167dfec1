#pragma once
#include <memory>
#include <vector>

#include "game/battle/WallLvItem.h"

namespace engine {
class Material;
class Renderer;
} // namespace engine

// A wall part drawn with one material below its level and another from its level on.
class WallLvItemMat : public WallLvItem {
public:
    WallLvItemMat() = default;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::shared_ptr<engine::Material> disableMat;
    std::shared_ptr<engine::Material> displayMat;

    void SetUp(int curLv, bool isRefresh) override;
    static void Reflect(engine::TypeBuilder<WallLvItemMat>& t);
};
