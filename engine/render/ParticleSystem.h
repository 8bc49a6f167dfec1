#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SortingLayer.h"

namespace engine {

template <typename C> class TypeBuilder;

// A burst of particles at a time after Play: how many, how long each lives, how fast it flies out and
// its colour.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    float lifetime = 1;
    float speed = 1;
    Color color = Color::white();

    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float age = 0;
    float lifetime = 1;
    Color color = Color::white(); // fades out over the particle's life
    float startAlpha = 1;
    float size = 0.1f;
};

// A small particle emitter for hit sparks, smoke and upgrade flashes. Playing fires its bursts; the
// particles fly out from the object in all directions, fall with gravity and fade out, simulated once per
// frame by the engine after the behaviours' updates. Each system draws from its own seeded generator, so
// effects never change the game's random sequence.
class ParticleSystem : public Behaviour {
public:
    void Play();
    // Ends emitting; particles already out live on unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // From Play until stopped, or, without loop, until the duration has passed and every particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by dt seconds; the engine calls this once per frame with the scaled frame time.
    void Simulate(float dt);

    float duration() const { return duration_; }
    void SetDuration(float d) { duration_ = d; }
    bool loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    const std::vector<ParticleBurst>& bursts() const { return bursts_; }
    void SetBursts(std::vector<ParticleBurst> b) { bursts_ = std::move(b); }
    float gravity() const { return gravity_; }
    void SetGravity(float g) { gravity_ = g; }
    float startSize() const { return startSize_; }
    void SetStartSize(float s) { startSize_ = s; }
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int m) { maxParticles_ = m; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    void Emit(const ParticleBurst& burst);
    float NextUnit(); // [0, 1)

    float duration_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    std::vector<ParticleBurst> bursts_;
    float gravity_ = 0;
    float startSize_ = 0.1f;
    int maxParticles_ = 200;
    uint32_t randomSeed_ = 12345;
    std::string sortingLayerName_ = "Effects";
    int sortingOrder_ = 0;

    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    std::vector<bool> fired_;
    std::vector<Particle> particles_;
    uint32_t rng_ = 12345;
};

} // namespace engine
