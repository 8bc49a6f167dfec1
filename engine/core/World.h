#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

// Engine systems that run in fixed places of the frame (physics triggers, navigation, tweens, drawing,
// input). AfterRoutines runs right after the routine phase, before LateUpdate (frame measurements).
enum class FramePhase { Input, AfterUpdate, AfterRoutines, Tweens, Render };

enum class LoadSceneMode { Single, Additive };

// The running game: its scenes and objects, and the frame loop.
//
// One frame, in this order: input -> background loads polled -> Start of new behaviours, then Update ->
// after-update systems -> routines (scaled waits, real waits, next frame) -> after-routine systems ->
// LateUpdate -> tweens -> render -> end-of-frame routines -> deferred destruction.
class World {
public:
    // Fixed step of headless runs.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // Windowed runs clamp a long frame to this.
    static constexpr float kMaxFrameDelta = 0.1f;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Runs one frame with the given real time step.
    void Step(float realDelta);
    // Runs fixed steps until this much game time has passed (or the frame limit when time is paused).
    void RunFor(double gameSeconds, float step = kFixedStep, uint64_t maxFrames = 100000000);
    // Asks the front end's frame loop to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes.
    Scene* CreateScene(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* persistentScene() const { return persistent_; }
    std::vector<Scene*> loadedScenes() const;
    // Unloads the scene at once: its objects get their disable and destroy callbacks and are removed.
    void UnloadScene(Scene* scene);
    // Builds a scene's content from a resource path; installed by the template layer. Returns false when the
    // scene does not exist.
    using SceneBuilder = std::function<bool(Scene& scene, const std::string& path)>;
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    // Loads a scene by path; Single unloads every other scene except the persistent one. Nothing when the
    // builder does not know the scene.
    Scene* LoadScene(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    // The same for a scene that has no content of its own (a root that later content is put into).
    Scene* LoadEmptyScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    // Objects.
    GameObject* CreateGameObject(const std::string& name, Scene* scene = nullptr);
    // Marks the object (or component) for removal at the end of the frame, or after delay seconds of game
    // time.
    void Destroy(Object* object, float delay = 0);
    // Removes an object now, with its callbacks. Only for code outside the frame (tests, unloading).
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(const std::string& nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroying_ && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (!o->destroying_ && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>())
                    out.push_back(t);
        return out;
    }

    // Creation callbacks of components added inside a batch wait until the batch ends, so a template's whole
    // tree and its references exist before any Awake runs.
    void BeginAwakeBatch() { ++awakeBatch_; }
    void EndAwakeBatch();

    // Systems.
    int AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(int id);

    RoutineScheduler& routines() { return routines_; }

private:
    friend class GameObject;
    friend class Behaviour;
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> run;
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
    };

    Scene* LoadSceneWith(const std::string& path, LoadSceneMode mode, const SceneBuilder& builder);
    void RunSystems(FramePhase phase);
    void RegisterBehaviour(Behaviour* b);
    void DeliverAwakeAndEnable(Behaviour* b);
    void DeliverDisable(Behaviour* b);
    void ProcessDestroys(bool all);
    void RemoveObjectTree(GameObject* object);
    void RemoveComponent(Component* component);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;
    SceneBuilder sceneBuilder_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours whose type has its own Update, and those with their own LateUpdate, in registration
    // order (a behaviour is in both until its first call shows it has not; its slot is emptied then and
    // the lists closed up after the frame, as most behaviours of a battle only draw); and those not yet
    // started.
    std::vector<ObjectId> updaters_;
    std::vector<ObjectId> lateUpdaters_;
    bool updatersEmptied_ = false;
    std::vector<ObjectId> unstarted_;
    // Something may have become ready to start since the last look at unstarted_ (a behaviour was added,
    // awoken, enabled or activated): most frames nothing is, and disabled ones wait in the list for long.
    bool startablesChanged_ = true;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<ObjectId> awakeQueue_;
    int awakeBatch_ = 0;
    std::vector<System> systems_;
    int nextSystemId_ = 1;
    RoutineScheduler routines_;
    bool quitRequested_ = false;
    // Set when objects or components were removed: only then can the behaviour lists hold dead ids.
    bool removedSinceSweep_ = false;
};

// Short forms of the world's object calls, as game code writes them.
inline void Destroy(Object* object, float delay = 0) {
    if (World* w = World::Current())
        w->Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject* object) {
    if (World* w = World::Current())
        w->DontDestroyOnLoad(object);
}

} // namespace engine
