#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
} // namespace engine

// One notch of the card energy bar: lit while a card's worth of energy is there for it.
class SendSoldierEnergyFlag : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<SendSoldierEnergyFlag>& t);

    // Set in the template.
    engine::Ref<engine::Image> image;
    // Index 0 while the notch's charge is there, index 1 otherwise.
    std::array<std::string, 2> sprites{};

    void SetStatus(bool enable);
};
