#pragma once
#include <string>

#include "engine/core/World.h"
#include "game/app/TypeName.h"
#include "game/ui/MonoForDebug.h"

// Base of the behaviour managers. The slot is set when the behaviour is created; on access an empty or
// destroyed slot is filled with the first live T of the loaded scenes, or with a new object named after T
// holding a T.
template <typename T> class MonoSingleton : public MonoForDebug {
public:
    static T* Instance() {
        if (T* live = Live())
            return live;
        engine::World* world = engine::World::Current();
        if (!world)
            return nullptr;
        if (T* found = world->FindObjectOfType<T>()) {
            m_ins = found->id();
            return found;
        }
        T* created = world->CreateGameObject(SimpleTypeName<T>())->template AddComponent<T>();
        m_ins = created->id();
        return created;
    }

    // Whether the slot holds a live object, without creating one.
    static bool hasIns() { return Live() != nullptr; }

protected:
    MonoSingleton() { m_ins = this->id(); }
    ~MonoSingleton() override {
        if (m_ins == this->id())
            m_ins = {};
    }

private:
    // The slot only ever holds the id of a T (its own, or one found as a T), and an id never resolves to
    // another object, so the plain cast is exact; the checked one was a string compare per call, and the
    // battle asks for its manager many times a frame.
    static T* Live() {
        auto* o = static_cast<T*>(engine::Object::Resolve(m_ins));
        if (!o || !o->gameObject() || o->gameObject()->IsDestroying())
            return nullptr;
        return o;
    }
    static inline engine::ObjectId m_ins{};
};
