#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Renderer;
template <typename C> class TypeBuilder;
} // namespace engine

// Per-renderer shader values, kept apart from the shared material.
struct MaterialPropertyBlock {
    std::map<std::string, float> floats;
    std::map<std::string, engine::Color> colors;

    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    void SetColor(const std::string& name, engine::Color c) { colors[name] = c; }
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    engine::Color GetColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? engine::Color::white() : it->second;
    }
};

// Flashes a unit's figure white a few times when it is hurt. The fill phase blends the figure's colour
// towards the fill colour (1 is all fill); on a sprite figure that blend is drawn through the sprite's
// colour, which goes back to what it was when the phase returns to 0.
class HurtFlashEffect : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<HurtFlashEffect>& t);
    static constexpr int DefaultFlashCount = 3;

    int flashCount = DefaultFlashCount;
    engine::Color flashColor = engine::Color::white();
    float interval = 1.0f / 60.0f;
    std::string fillPhaseProperty = "_FillPhase";
    std::string fillColorProperty = "_FillColor";
    MaterialPropertyBlock mpb;
    // The figure's renderer; the first renderer on the object or below it when not authored.
    engine::Ref<engine::Renderer> meshRenderer;

    void Awake() override;
    void OnDisable() override;
    void Flash();
    bool Flashing() const;

private:
    engine::Routine FlashRoutine();
    void Apply();
    void RestoreColour();

    engine::RoutineHandle routine_;
    engine::Color baseColor_ = engine::Color::white();
    bool hasBase_ = false;
};
