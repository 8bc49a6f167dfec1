/*
 * Owns the scenes and game objects and drives them one frame at a time. Step advances the clock,
 * delivers Start, Update and LateUpdate between the systems and routines, and ends by carrying out
 * the removals that Destroy queued. The behaviour lists hold ids, which resolve to null once the
 * object is gone, so they may keep stale entries until the sweep in ProcessDestroys.
 * RemoveObjectTree runs the callbacks of a tree before it frees anything. Loading a scene builds
 * the new one first and then unloads the old ones, whose objects are queued for ProcessDestroys.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
World* g_current = nullptr;
// The worlds alive, oldest first: the newest one is current, whatever order they end in.
std::vector<World*>& LiveWorlds() {
    // Built on first use, so it is ready even for a world constructed during static
    // initialisation.
    static std::vector<World*> worlds;
    return worlds;
}

// The behaviour lists hold only ids of behaviours, and an id never resolves to another object, so no
// checked cast is needed (it was a large share of every frame).
Behaviour* AsBehaviour(ObjectId id) {
    return static_cast<Behaviour*>(Object::Resolve(id));
}

// Lists a parent before its children, so callbacks that follow this order reach the parent first.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform()->children())
        CollectSubtree(child->gameObject(), out);
}
} // namespace

World::World() {
    LiveWorlds().push_back(this);
    g_current = this;
    // The clock is shared by the process, so a new world restarts it even while an older one is
    // alive.
    Time::Reset();
    persistent_ = CreateScene(kPersistentSceneName);
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    routines_.StopAll();
    // Every object gets its disable and destroy callbacks, so nothing outside the world (event listeners,
    // host receivers) keeps pointing at it. Callbacks may create objects; they are removed too.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        // The roots are copied out first because RemoveObjectTree erases from objects_. Whatever
        // still exists after eight rounds is freed by the clear below without these callbacks.
        std::vector<GameObject*> roots;
        for (const auto& o : objects_)
            if (!o->transform()->parent())
                roots.push_back(o.get());
        for (GameObject* r : roots)
            RemoveObjectTree(r);
    }
    // Destroy callbacks may have started new routines since the first stop.
    routines_.StopAll();
    objects_.clear();
    // A world that ends before a newer one must not hand "current" back to an older world that may be gone.
    auto& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_current == this)
        g_current = live.empty() ? nullptr : live.back();
}

World* World::Current() {
    return g_current;
}

Scene* World::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->path_ = name;
    scene->handle_ = nextSceneHandle_++;
    scene->isLoaded_ = true;
    scene->world_ = this;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    return raw;
}

void World::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded_)
        activeScene_ = scene;
}

Scene* World::GetSceneByName(const std::string& name) const {
    // Unloaded scenes may still be in the list while their objects wait for removal, so they are
    // passed over. With equal names the scene created first is found.
    for (const auto& s : scenes_)
        if (s->isLoaded_ && (s->name_ == name || s->path_ == name))
            return s.get();
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->isLoaded_ && s.get() != persistent_)
            out.push_back(s.get());
    return out;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_ || !scene->isLoaded_)
        return;
    scene->isLoaded_ = false;
    // Queuing the roots is enough, as RemoveObjectTree takes their children along. Destroy does
    // not change objects_, so the loop may go on over it. The Scene itself stays until
    // ProcessDestroys finds it empty.
    for (const auto& o : objects_)
        if (o->scene_ == scene && !o->transform()->parent())
            Destroy(o.get());
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // There is no early exit, so the newest scene still loaded becomes active. With none left
        // the active scene is null and CreateGameObject falls back to the persistent one.
        for (const auto& s : scenes_)
            if (s->isLoaded_ && s.get() != persistent_)
                activeScene_ = s.get();
    }
}

Scene* World::LoadScene(const std::string& path, LoadSceneMode mode) {
    if (!sceneBuilder_)
        return nullptr;
    return LoadSceneWith(path, mode, sceneBuilder_);
}

Scene* World::LoadEmptyScene(const std::string& name, LoadSceneMode mode) {
    return LoadSceneWith(name, mode, [](Scene&, const std::string&) { return true; });
}

Scene* World::LoadSceneWith(const std::string& path, LoadSceneMode mode, const SceneBuilder& builder) {
    // Taken before the new scene exists, otherwise single mode would unload the new one with the
    // rest.
    std::vector<Scene*> previous = loadedScenes();
    Scene* scene = CreateScene(path);
    auto slash = path.find_last_of('/');
    // The path "levels/forest" gives the name "forest"; path_ keeps the full text, and
    // GetSceneByName accepts either.
    scene->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    Scene* before = activeScene_;
    // Active while the builder runs, so objects it creates without naming a scene land in this
    // one. A failed build puts the earlier scene back and queues the partly built roots for
    // removal.
    activeScene_ = scene;
    if (!builder(*scene, path)) {
        activeScene_ = before;
        scene->isLoaded_ = false;
        for (const auto& o : objects_)
            if (o->scene_ == scene && !o->transform()->parent())
                Destroy(o.get());
        return nullptr;
    }
    if (mode == LoadSceneMode::Single)
        for (Scene* s : previous)
            UnloadScene(s);
    // Building may itself have loaded a scene in single mode (a start scene that goes straight on); then this
    // one is already unloaded and must not become active again.
    if (!scene->isLoaded_)
        return nullptr;
    activeScene_ = scene;
    return scene;
}

GameObject* World::CreateGameObject(const std::string& name, Scene* scene) {
    // A null or unloaded scene is replaced by the active one, or by the persistent one if none is
    // active, so a new object does not join a scene on its way out.
    if (!scene || !scene->isLoaded_)
        scene = activeScene_ ? activeScene_ : persistent_;
    auto object = std::unique_ptr<GameObject>(new GameObject(this, scene, name));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
}

void World::Destroy(Object* object, float delay) {
    if (!object)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object); go && delay <= 0) {
        // Marked at once, so Find and the update loops skip the object although it exists until
        // ProcessDestroys. With a positive delay it stays unmarked and keeps running until it is
        // due.
        go->destroying_ = true;
        if (go->ContainsUi())
            GameObject::UiChanged();
    }
    // Due times use scaled time: a delay of 2 requested at 10 falls due at 12, and a paused clock
    // holds it back. The id is stored instead of the pointer, so an object removed earlier or
    // queued twice resolves to null and is skipped.
    pendingDestroy_.push_back({object->id(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::DestroyImmediate(GameObject* object) {
    if (object)
        RemoveObjectTree(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Only a root can survive on its own; for a child, its root goes with it.
    Transform* root = object->transform()->root();
    std::vector<GameObject*> tree;
    CollectSubtree(root->gameObject(), tree);
    // UnloadScene refuses the persistent scene, so moving the tree there is what keeps it through
    // scene changes.
    for (GameObject* o : tree)
        o->scene_ = persistent_;
    if (root->gameObject()->ContainsUi())
        GameObject::UiChanged();
}

GameObject* World::Find(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string first = slash == std::string::npos ? nameOrPath : nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroying_ || !o->activeInHierarchy() || !o->scene_->isLoaded_)
            continue;
        // A plain name matches an object at any depth. For "a/b/c" the search needs an active root
        // "a" and follows "b/c" below it; if that fails, later roots with the same name are tried.
        if (slash == std::string::npos) {
            if (o->name_ == first)
                return o.get();
        } else if (!o->transform()->parent() && o->name_ == first) {
            if (Transform* t = o->transform()->Find(nameOrPath.substr(slash + 1));
                t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

void World::EndAwakeBatch() {
    if (awakeBatch_ > 0)
        --awakeBatch_;
    // Batches nest, and the awakenings are delivered when the outermost one ends.
    if (awakeBatch_ > 0)
        return;
    // Moved out before delivery, because an Awake may open a batch of its own and add to
    // awakeQueue_ during the loop.
    auto queue = std::move(awakeQueue_);
    awakeQueue_.clear();
    for (ObjectId id : queue)
        if (Behaviour* b = AsBehaviour(id))
            DeliverAwakeAndEnable(b);
}

int World::AddSystem(FramePhase phase, std::function<void()> system) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void World::RemoveSystem(int id) {
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.id == id; }),
        systems_.end());
}

void World::RunSystems(FramePhase phase) {
    // Systems may add and remove systems: the ones of this phase are copied first (when there are any).
    if (std::none_of(systems_.begin(), systems_.end(), [&](const System& s) { return s.phase == phase; }))
        return;
    std::vector<std::function<void()>> toRun;
    for (const auto& s : systems_)
        if (s.phase == phase)
            toRun.push_back(s.run);
    for (auto& run : toRun)
        run();
}

void World::RegisterBehaviour(Behaviour* b) {
    updaters_.push_back(b->id());
    lateUpdaters_.push_back(b->id());
    unstarted_.push_back(b->id());
    startablesChanged_ = true;
}

void World::DeliverAwakeAndEnable(Behaviour* b) {
    // Set ahead of the early returns, so the next Step scans unstarted_ again.
    startablesChanged_ = true;
    if (b->destroyed_ || !b->gameObject_ || !b->gameObject_->activeInHierarchy())
        return;
    if (awakeBatch_ > 0) {
        awakeQueue_.push_back(b->id());
        return;
    }
    // Awake may destroy its own behaviour; the reference then turns null and b must not be touched
    // again.
    Ref<Behaviour> ref(b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (!ref)
            return;
    }
    // Awake is delivered to a disabled behaviour too, OnEnable is not. The activity is tested
    // again because Awake may have switched the object off. The flag goes up before the call, so a
    // nested delivery does not repeat it.
    if (b->enabled_ && !b->enableDelivered_ && b->gameObject_->activeInHierarchy()) {
        b->enableDelivered_ = true;
        b->OnEnable();
    }
}

void World::DeliverDisable(Behaviour* b) {
    // Pairs each OnDisable with a delivered OnEnable; clearing the flag first keeps a nested call
    // from sending it twice.
    if (b->enableDelivered_) {
        b->enableDelivered_ = false;
        b->OnDisable();
    }
}

void World::Step(float realDelta) {
    // What the frame changed in the player's data is written once, when the frame has ended.
    struct SaveAtFrameEnd {
        SaveAtFrameEnd() { SaveQueue::BeginFrame(); }
        ~SaveAtFrameEnd() { SaveQueue::EndFrame(); }
    } saveAtEnd;
    Time::BeginFrame(realDelta < 0 ? 0 : realDelta);
    RunSystems(FramePhase::Input);
    Resources::PollAsync();

    // Behaviours registered during a phase wait for the next frame's phases.
    const size_t updaters = updaters_.size(), lateUpdaters = lateUpdaters_.size();
    const size_t unstarted = startablesChanged_ ? unstarted_.size() : 0;
    // Cleared before the loop, so a behaviour that becomes ready during a Start sets it again and
    // is looked at in the next frame.
    startablesChanged_ = false;
    bool startedAny = false;
    // Walked by index because a Start may register behaviours and make the vector reallocate. The
    // entries started are erased after the loop, so positions hold while it runs.
    for (size_t i = 0; i < unstarted && i < unstarted_.size(); ++i) {
        Behaviour* b = AsBehaviour(unstarted_[i]);
        if (b && b->awoken_ && !b->started_ && b->isActiveAndEnabled() && !b->gameObject_->destroying_) {
            b->started_ = true;
            startedAny = true;
            b->Start();
        }
    }
    if (startedAny)
        std::erase_if(unstarted_, [](ObjectId id) {
            const Behaviour* b = AsBehaviour(id);
            return !b || b->started_;
        });
    for (size_t i = 0; i < updaters && i < updaters_.size(); ++i) {
        Behaviour* b = AsBehaviour(updaters_[i]);
        if (b && b->started_ && b->isActiveAndEnabled() && !b->gameObject_->destroying_) {
            // Cleared first: left over from a behaviour since destroyed, it could name a new one made
            // at the same address and drop that one's own update.
            Behaviour::baseUpdateReached_ = nullptr;
            b->Update();
            if (Behaviour::baseUpdateReached_ == b) {
                // The slot is emptied instead of erased, so the behaviours still to run keep their
                // positions. It is not updated again, and ProcessDestroys sweeps the empty slot
                // away.
                updaters_[i] = ObjectId{};
                updatersEmptied_ = true;
            }
        }
    }
    RunSystems(FramePhase::AfterUpdate);
    routines_.ResumeTimed(Time::timeAsDouble(), Time::realtimeSinceStartupAsDouble(), Time::frameCount());
    RunSystems(FramePhase::AfterRoutines);
    for (size_t i = 0; i < lateUpdaters && i < lateUpdaters_.size(); ++i) {
        Behaviour* b = AsBehaviour(lateUpdaters_[i]);
        if (b && b->started_ && b->isActiveAndEnabled() && !b->gameObject_->destroying_) {
            Behaviour::baseLateUpdateReached_ = nullptr;
            b->LateUpdate();
            if (Behaviour::baseLateUpdateReached_ == b) {
                lateUpdaters_[i] = ObjectId{};
                updatersEmptied_ = true;
            }
        }
    }
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Render);
    routines_.ResumeEndOfFrame(Time::frameCount());
    ProcessDestroys(false);
}

void World::RunFor(double gameSeconds, float step, uint64_t maxFrames) {
    double end = Time::timeAsDouble() + gameSeconds;
    // The small tolerance stops rounding in the summed time from adding a frame: one second in
    // steps of 0.25 at scale 1 takes four. At scale 0 the time stands still, and maxFrames or a
    // quit request ends the loop.
    for (uint64_t frames = 0; frames < maxFrames && !quitRequested_ && Time::timeAsDouble() + 1e-9 < end;
         ++frames)
        Step(step);
}

void World::ProcessDestroys(bool all) {
    // Destroy callbacks may destroy more; a bounded number of rounds settles them within the frame.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        double now = Time::timeAsDouble();
        std::vector<ObjectId> due;
        std::vector<PendingDestroy> later;
        for (const auto& p : pendingDestroy_)
            (all || p.at <= now + 1e-9 ? due.push_back(p.id) : later.push_back(p));
        if (due.empty())
            break;
        // Replaced before the removals, so requests made by destroy callbacks are appended to the
        // new list and taken up in the next round. Those left after sixteen rounds wait for the
        // next call.
        pendingDestroy_ = std::move(later);
        for (ObjectId id : due) {
            Object* o = Object::Resolve(id);
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                RemoveObjectTree(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                RemoveComponent(c);
        }
    }
    // Drop references to removed behaviours and scenes that have been emptied. The lists are walked only
    // after a removal: resolving every behaviour of the battle each frame was a visible share of it.
    if (removedSinceSweep_ || updatersEmptied_) {
        const auto gone = [](ObjectId id) { return Object::Resolve(id) == nullptr; };
        std::erase_if(updaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        if (removedSinceSweep_)
            std::erase_if(unstarted_, gone);
        removedSinceSweep_ = updatersEmptied_ = false;
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const std::unique_ptr<Scene>& s) {
                                     if (s->isLoaded_ || s.get() == persistent_ || s.get() == activeScene_)
                                         return false;
                                     // Objects hold plain pointers to their scene, so an unloaded
                                     // scene is freed once no object refers to it.
                                     return std::none_of(objects_.begin(), objects_.end(),
                                                         [&](const auto& o) { return o->scene_ == s.get(); });
                                 }),
                  scenes_.end());
}

void World::RemoveObjectTree(GameObject* object) {
    removedSinceSweep_ = true;
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    // A callback may remove other objects of the tree, so each is looked up again through its
    // reference before use.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (GameObject* o : tree) {
        o->destroying_ = true;
        if (o->transform()->isUi())
            GameObject::UiChanged();
    }
    // Callbacks first, for the whole tree, while every object still exists.
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o)
            continue;
        // Copied because callbacks may add or remove components while the loop runs.
        std::vector<Ref<Behaviour>> behaviours;
        for (const auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                behaviours.emplace_back(b);
        for (auto& br : behaviours) {
            Behaviour* b = br.get();
            if (!b || b->destroyed_)
                continue;
            routines_.StopOwnedBy(b->id());
            DeliverDisable(b);
            if (b->awoken_)
                b->OnDestroy();
            b->destroyed_ = true;
            // Stopped a second time for routines that OnDisable or OnDestroy started. OnDestroy
            // goes to behaviours that had their Awake.
            routines_.StopOwnedBy(b->id());
        }
    }
    if (!object->transform())
        return;
    // Children added during the callbacks go too.
    std::vector<GameObject*> finalTree;
    CollectSubtree(object, finalTree);
    // Unlinked from a parent that lives on, which would otherwise keep a pointer to a freed child.
    if (Transform* p = object->transform()->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform()), siblings.end());
        object->transform()->parent_ = nullptr;
        object->transform()->Moved();
        object->RefreshActiveInHierarchy();
    }
    // A set lets one pass over objects_ pick out the whole tree without searching the list for
    // each object.
    std::unordered_set<GameObject*> doomed(finalTree.begin(), finalTree.end());
    for (GameObject* o : finalTree)
        o->transform()->children_.clear();
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) > 0; }),
        objects_.end());
}

void World::RemoveComponent(Component* component) {
    // Read now because the component is freed by the erase below, while its owner is still needed
    // after that.
    GameObject* owner = component->gameObject_;
    // The transform cannot be removed alone; it goes with its object.
    if (!owner || component == owner->transform_)
        return;
    removedSinceSweep_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(component); b && !b->destroyed_) {
        routines_.StopOwnedBy(b->id());
        DeliverDisable(b);
        if (b->awoken_)
            b->OnDestroy();
        b->destroyed_ = true;
        routines_.StopOwnedBy(b->id());
    }
    auto& cs = owner->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(),
                            [&](const std::unique_ptr<Component>& c) { return c.get() == component; }),
             cs.end());
    if (owner->transform_->isUi())
        GameObject::UiChanged();
}

} // namespace engine
