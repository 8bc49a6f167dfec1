#pragma once
#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// The base of the camp scene's screen canvases: one live instance, and its canvas's camera becomes the
// interface camera when it starts.
class CampCanvas : public MonoSingleton<CampCanvas> {
public:
    static void Reflect(engine::TypeBuilder<CampCanvas>& t);
    void Start() override;
    // The live camp canvas, or none (unlike Instance(), never makes one).
    static CampCanvas* Current() { return hasIns() ? Instance() : nullptr; }
};
