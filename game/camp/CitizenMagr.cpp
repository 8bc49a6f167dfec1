/*
 * Keeps the town's strollers moving in a loop of walk, idle and walk again. Awake gathers the
 * points and the figures, Start gives each figure its targets and sets it off, and each arrival
 * comes back through Next, which sends the figure on after the pause.
 */
#include "game/camp/CitizenMagr.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Timer.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/camp/CitizenBase.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CitizenMagr>("CitizenMagr"), true);

// Walks the whole tree below t, so figures nested under other objects are found too; t itself is
// not tested.
void Collect(engine::Transform* t, std::vector<engine::Ref<CitizenBase>>& out) {
    for (engine::Transform* child : t->children()) {
        if (auto* c = child->gameObject()->GetComponent<CitizenBase>())
            out.emplace_back(c);
        Collect(child, out);
    }
}
} // namespace

void CitizenMagr::Reflect(engine::TypeBuilder<CitizenMagr>& t) {
    (void)kRegistered;
    t.Field("targets", &CitizenMagr::targets);
}

void CitizenMagr::Awake() {
    forwardList.clear();
    // Positions are read once, so moving a point later does not change where the figures go.
    // Missing points are skipped.
    for (const auto& target : targets)
        if (engine::Transform* t = target.get())
            forwardList.push_back(t->position());
    citizens.clear();
    Collect(transform(), citizens);
}

void CitizenMagr::Start() {
    engine::Ref<CitizenMagr> self(this);
    for (const auto& ref : citizens) {
        CitizenBase* c = ref.get();
        if (!c)
            continue;
        c->targets = forwardList;
        c->TargetCallBack.Subscribe([self](CitizenBase* citizen, int index) {
            if (CitizenMagr* m = self.get())
                m->Next(citizen, index);
        });
        c->run = true;
        c->Next(true);
    }
}

void CitizenMagr::Next(CitizenBase* citizen, int /*curIndex*/) {
    if (!citizen)
        return;
    if (engine::NavMeshAgent* a = citizen->agent.get())
        a->SetIsStopped(true);
    if (AnimHeroAnim* anim = citizen->anim.get())
        anim->Idle();
    // Held as a Ref and read again when the timer fires, so a figure destroyed during the pause is
    // skipped.
    engine::Ref<CitizenBase> who(citizen);
    Timer::Schedule(
        kIdleTime,
        [who] {
            if (CitizenBase* c = who.get())
                c->Next(true);
        },
        this);
}
