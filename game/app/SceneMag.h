#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/MonoSingleton.h"

namespace engine {
class GameObject;
class Template;
class ResourceRequest;
} // namespace engine

namespace Tessel::Scene {

// The game's screens: the engine scene the game runs in, and the screen templates shown inside it.
struct Scenes {
    static constexpr const char* s_MAIN = "Main";
    static constexpr const char* c_Camp = "Scenes/Camp";
    static constexpr const char* a_EnemyAttack = "Scenes/EnemyAttack";
};

// One screen: its template once loaded, its live root object, and the screens that can follow it.
class SceneInfo : public std::enable_shared_from_this<SceneInfo> {
public:
    std::string name;
    std::shared_ptr<const engine::Template> prefab;
    engine::Ref<engine::GameObject> obj;
    bool preLoad = false;
    bool isCloneInfo = false;
    std::vector<std::string> nextScenes;

    // The live record of a screen, made when missing from the screen graph. A name outside the graph is an
    // argument error.
    static std::shared_ptr<SceneInfo> GetOrCreate(const std::string& name);
    std::shared_ptr<SceneInfo> Clone() const;
    // Forgets a live record (clones stay), so the next GetOrCreate loads the screen again.
    void Dispose();

    // Builds the screen graph once; the records made meanwhile become the graph.
    static void BuildGraph();
    static bool HasGraph();
    static std::map<std::string, std::shared_ptr<SceneInfo>>& _map();
    static std::map<std::string, std::shared_ptr<SceneInfo>>& AllScene();
    static void ResetForNewRun();
};

// Switches between the screens: loads a screen's template in the background, shows it as the current screen
// or on top of it, preloads the screens that can follow, and takes apart screens that are left over several
// frames. Survives engine scene changes.
class SceneMag : public MonoSingleton<SceneMag> {
public:
    std::shared_ptr<SceneInfo> current;
    std::vector<std::shared_ptr<SceneInfo>> additiveScenes;
    std::vector<std::pair<std::shared_ptr<SceneInfo>, bool>> loadingScene2IsAdditive;
    std::vector<std::shared_ptr<SceneInfo>> needUnloadScene;
    std::vector<std::pair<std::shared_ptr<SceneInfo>, std::shared_ptr<engine::ResourceRequest>>>
        preLoadingScene;
    size_t preLoadIndex = 0;

    void Awake() override;
    void Update() override;

    // The engine scene the screens live in, in single mode (once, at start-up).
    void LoadMainScene();
    // Makes the screen current, replacing the current one and all on top. 0 when done now, 1 after a load.
    int LoadScene(const std::string& name);
    // Shows the screen on top of the current one. 0 when done now, 1 after a load.
    int AddScene(const std::string& name);
    void PreLoadScene();
    void PreLoadScene(const std::shared_ptr<SceneInfo>& info);
    void UnloadCurrentScene(bool preUnload);
    void UnloadScene(std::vector<std::shared_ptr<SceneInfo>> infos);

private:
    void Instantiate(const std::shared_ptr<SceneInfo>& info);
    void Request(const std::shared_ptr<SceneInfo>& info, bool additive);
};

} // namespace Tessel::Scene
