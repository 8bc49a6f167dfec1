/*
 * Runs particle effects from start to fade-out. Play resets the clock and adds the system to a
 * per-world simulation object, whose frame step after the updates calls Simulate on the active
 * systems in its list. Simulate first moves and ages the particles already out, then fires the
 * bursts that are due, then decides whether emission and playback are over. A system leaves the
 * list once it is no longer playing and has no particles left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

namespace {

// Steps every playing particle system of its world once per frame, as an engine system. It sits on a
// hidden object of the persistent scene, so it goes away with its world.
class ParticleSimulation final : public Behaviour {
public:
    // Reuses the cached simulation only while it belongs to this world and its object is not being
    // destroyed; otherwise it creates a new host object and caches that.
    static ParticleSimulation* For(World* world) {
        static Ref<ParticleSimulation> current;
        ParticleSimulation* s = current.get();
        if (s && s->gameObject()->world() == world && !s->gameObject()->IsDestroying())
            return s;
        GameObject* host = world->CreateGameObject("ParticleSimulation", world->persistentScene());
        s = host->AddComponent<ParticleSimulation>();
        current = s;
        return s;
    }

    // Play may be called again while a system is still listed; a second entry would step it twice
    // per frame.
    void Add(ParticleSystem* p) {
        Ref<ParticleSystem> ref(p);
        if (std::find(systems_.begin(), systems_.end(), ref) == systems_.end())
            systems_.push_back(ref);
    }

    void Awake() override {
        world_ = gameObject()->world();
        systemId_ = world_->AddSystem(FramePhase::AfterUpdate, [this] { Step(); });
    }
    // The registered callback captures this, so it has to be removed before the component is gone.
    void OnDestroy() override {
        if (world_)
            world_->RemoveSystem(systemId_);
    }

private:
    // A stopped system with particles still out stays listed until they die. One that is inactive
    // but still playing also stays, without being advanced. The loop walks a copy, so a change to
    // systems_ cannot disturb it.
    void Step() {
        float dt = Time::deltaTime();
        auto live = systems_;
        systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                      [](const Ref<ParticleSystem>& r) {
                                          return !r || (!r->isPlaying() && r->particleCount() == 0);
                                      }),
                       systems_.end());
        for (auto& r : live)
            if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled())
                p->Simulate(dt);
    }

    World* world_ = nullptr;
    int systemId_ = 0;
    std::vector<Ref<ParticleSystem>> systems_;
};

} // namespace

// Starting from stopped reseeds the generator and drops leftover particles, so a run repeats for
// the same seed. Calling it during playback only restarts the clock and bursts: particles already
// out stay and the random sequence continues.
void ParticleSystem::Play() {
    if (!playing_) {
        // Xorshift never leaves a zero state, so a zero seed is replaced.
        rng_ = randomSeed_ ? randomSeed_ : 12345;
        particles_.clear();
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    fired_.assign(bursts_.size(), false);
    // Bursts fire in the frame's simulation step, so an effect placed right after it starts playing (as
    // pooled effects are) emits where it was put.
    if (gameObject() && gameObject()->world())
        ParticleSimulation::For(gameObject()->world())->Add(this);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear)
        particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0)
        dt = 0;
    // Velocity changes before position: from rest with gravity 10 and dt 0.1, y velocity becomes
    // -1 and the particle drops 0.1 in this step. Alpha scales with the life left: start alpha 0.8
    // at age 0.5 of 2 gives 0.6.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity_ * dt;
        p.position += p.velocity * dt;
        float left = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 0.0f;
        p.color.a = p.startAlpha * std::clamp(left, 0.0f, 1.0f);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Emission comes after the movement, so new particles keep age 0 and their origin until the
    // next step. The small tolerance lets a burst fire when summed frame times land just short of
    // its time.
    if (emitting_) {
        time_ += dt;
        for (size_t i = 0; i < bursts_.size(); ++i)
            if (!fired_[i] && time_ + 1e-6f >= bursts_[i].time) {
                fired_[i] = true;
                Emit(bursts_[i]);
            }
        if (time_ >= duration_) {
            // The overshoot carries into the next cycle: time 1.02 with duration 1 becomes 0.02,
            // and the re-armed bursts are checked from the next step on. Zero duration cannot
            // wrap, as fmod by zero is NaN, so emission ends.
            if (loop_ && duration_ > 0) {
                time_ = std::fmod(time_, duration_);
                fired_.assign(bursts_.size(), false);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty() && !loop_)
        playing_ = false;
}

float ParticleSystem::NextUnit() {
    // xorshift32: small, fast and reproducible from the seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and 1 is never reached.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Stops at maxParticles_: with 195 out and a limit of 200, a burst of 10 adds 5. A uniform height
// z plus a uniform angle covers the sphere evenly; z = 0.6 gives a horizontal radius of 0.8.
void ParticleSystem::Emit(const ParticleBurst& burst) {
    Vector3 origin = transform() ? transform()->position() : Vector3{};
    for (int i = 0; i < burst.count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        // Uniform direction on the sphere.
        float z = NextUnit() * 2 - 1;
        float a = NextUnit() * 2 * std::numbers::pi_v<float>;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Particle p;
        p.position = origin;
        p.velocity = Vector3{r * std::cos(a), z, r * std::sin(a)} * burst.speed;
        p.lifetime = burst.lifetime;
        p.color = burst.color;
        p.startAlpha = burst.color.a;
        p.size = startSize_;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_)
        Play();
}

// Clearing too means nothing stays frozen in place while disabled, and the next Play starts
// afresh.
void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("speed", &ParticleBurst::speed)
        .Field("color", &ParticleBurst::color);
}

// Only settings are registered; playback state such as the clock, fired flags and live particles
// is left out.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration_)
        .Field("loop", &ParticleSystem::loop_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake_)
        .Field("bursts", &ParticleSystem::bursts_)
        .Field("gravity", &ParticleSystem::gravity_)
        .Field("startSize", &ParticleSystem::startSize_)
        .Field("maxParticles", &ParticleSystem::maxParticles_)
        .Field("randomSeed", &ParticleSystem::randomSeed_)
        .Field("sortingLayerName", &ParticleSystem::sortingLayerName_)
        .Field("sortingOrder", &ParticleSystem::sortingOrder_);
}

} // namespace engine
