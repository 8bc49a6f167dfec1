/*
 * Takes a screen from loading text to parsed template to live root object, all kept on one record
 * per name. LoadScene and AddScene show the root if there is one, build it if the template is
 * there, and otherwise start a load and note the request. Update later parses the text and calls
 * Instantiate, which finds the request and calls LoadScene or AddScene again, now with a root to
 * show. Screens being left gather in needUnloadScene and are destroyed over several frames. Awake
 * builds the screen graph that GetOrCreate checks names against.
 */
#include "game/app/SceneMag.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ContentFault.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/io/SaveQueue.h"
#include "engine/template/Template.h"

namespace Tessel::Scene {

namespace {
bool g_graphBuilt = false;

// roots is taken by value so that the coroutine owns the list while it is suspended. Refs are
// tested again after a wait, because an object may be gone by then. A root with three children is
// destroyed after the third wait.
engine::Routine TakeApart(std::vector<engine::Ref<engine::GameObject>> roots) {
    // One child per frame, so leaving a large screen never stalls a frame.
    for (auto& rootRef : roots) {
        engine::GameObject* root = rootRef.get();
        if (!root)
            continue;
        std::vector<engine::Ref<engine::GameObject>> children;
        for (engine::Transform* c : root->transform()->children())
            children.emplace_back(c->gameObject());
        for (auto& child : children) {
            if (child)
                engine::Destroy(child.get());
            co_await engine::NextFrame{};
        }
        if (rootRef)
            engine::Destroy(rootRef.get());
    }
}
} // namespace

std::map<std::string, std::shared_ptr<SceneInfo>>& SceneInfo::_map() {
    static std::map<std::string, std::shared_ptr<SceneInfo>> map;
    return map;
}

std::map<std::string, std::shared_ptr<SceneInfo>>& SceneInfo::AllScene() {
    static std::map<std::string, std::shared_ptr<SceneInfo>> all;
    return all;
}

bool SceneInfo::HasGraph() {
    return g_graphBuilt;
}

void SceneInfo::ResetForNewRun() {
    _map().clear();
    AllScene().clear();
    g_graphBuilt = false;
}

// Before the graph is built any name gets a record, which is how BuildGraph collects its entries.
// Afterwards a new live record copies only nextScenes from the graph's record, so templates and
// roots stay out of the graph.
std::shared_ptr<SceneInfo> SceneInfo::GetOrCreate(const std::string& name) {
    auto& all = AllScene();
    if (g_graphBuilt && !_map().count(name))
        throw std::invalid_argument("Map中不存在此场景信息");
    if (auto it = all.find(name); it != all.end())
        return it->second;
    auto info = std::make_shared<SceneInfo>();
    info->name = name;
    if (g_graphBuilt)
        info->nextScenes = _map()[name]->nextScenes;
    all[name] = info;
    return info;
}

// The copy refers to the same root object, so the live record can let go of the root and keep its
// template while the copy carries the root to UnloadScene.
std::shared_ptr<SceneInfo> SceneInfo::Clone() const {
    auto copy = std::make_shared<SceneInfo>();
    copy->name = name;
    copy->prefab = prefab;
    copy->obj = obj;
    copy->preLoad = true;
    copy->isCloneInfo = true;
    copy->nextScenes = nextScenes;
    return copy;
}

void SceneInfo::Dispose() {
    if (isCloneInfo)
        return;
    auto& all = AllScene();
    // Compared by pointer, because a newer record may already stand under this name.
    if (auto it = all.find(name); it != all.end() && it->second.get() == this)
        all.erase(it);
}

void SceneInfo::BuildGraph() {
    if (g_graphBuilt)
        return;
    GetOrCreate(Scenes::c_Camp)->nextScenes = {Scenes::c_Camp, Scenes::a_EnemyAttack};
    GetOrCreate(Scenes::a_EnemyAttack)->nextScenes = {};
    // The graph takes these records and the live map starts empty, so the next GetOrCreate makes a
    // fresh one. The flag is set last because a GetOrCreate for a name not yet in the graph throws
    // once it is true.
    _map() = AllScene();
    AllScene().clear();
    g_graphBuilt = true;
}

void SceneMag::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    SceneInfo::BuildGraph();
}

void SceneMag::LoadMainScene() {
    if (engine::World* world = engine::World::Current())
        world->LoadEmptyScene(Scenes::s_MAIN, engine::LoadSceneMode::Single);
}

// Keeps one entry per record, so the latest call decides: AddScene followed by LoadScene for a
// screen still loading makes it the current one.
void SceneMag::Request(const std::shared_ptr<SceneInfo>& info, bool additive) {
    for (auto& [pending, isAdditive] : loadingScene2IsAdditive)
        if (pending == info) {
            isAdditive = additive;
            return;
        }
    loadingScene2IsAdditive.emplace_back(info, additive);
}

int SceneMag::LoadScene(const std::string& name) {
    // A scene change is a save point.
    engine::SaveQueue::Flush();
    // Reloading the current screen moves its root into a clone. GetOrCreate then returns the same
    // record, still with its template, and a new root is built without another load.
    if (current && current->name == name) {
        UnloadCurrentScene(true);
        current.reset();
    }
    auto info = SceneInfo::GetOrCreate(name);
    if (info->obj) {
        UnloadCurrentScene(false);
        current = info;
        preLoadIndex = 0;
        info->obj->SetActive(true);
        return 0;
    }
    if (info->prefab) {
        Request(info, false);
        Instantiate(info);
        return 0;
    }
    PreLoadScene(info);
    Request(info, false);
    return 1;
}

int SceneMag::AddScene(const std::string& name) {
    if (!current)
        throw std::logic_error("没有主场景");
    auto info = SceneInfo::GetOrCreate(name);
    if (info->obj) {
        info->obj->SetActive(true);
        additiveScenes.push_back(info);
        return 0;
    }
    if (info->prefab) {
        Request(info, true);
        Instantiate(info);
        return 0;
    }
    PreLoadScene(info);
    Request(info, true);
    return 1;
}

void SceneMag::Instantiate(const std::shared_ptr<SceneInfo>& info) {
    if (!info->obj && info->prefab) {
        // The copy is made under an inactive holder so none of its behaviours wakes before it is shown.
        engine::GameObject* holder = engine::GameObject::Create("SceneHolder");
        holder->SetActive(false);
        engine::GameObject* copy = info->prefab->Instantiate(holder->transform());
        if (copy) {
            copy->SetActive(false);
            copy->transform()->SetParent(nullptr, false);
            info->obj = copy;
        }
        engine::World::Current()->DestroyImmediate(holder);
    }
    auto it = std::find_if(loadingScene2IsAdditive.begin(), loadingScene2IsAdditive.end(),
                           [&](const auto& p) { return p.first->name == info->name; });
    // A screen that was only preloaded has no request, so its root stays inactive until LoadScene
    // or AddScene asks for it.
    if (it == loadingScene2IsAdditive.end())
        return;
    bool additive = it->second;
    loadingScene2IsAdditive.erase(it);
    // Without a root, LoadScene or AddScene would take the template branch and come back here
    // without end.
    if (!info->obj)
        return;
    if (additive)
        AddScene(info->name);
    else
        LoadScene(info->name);
}

void SceneMag::Update() {
    // Most frames nothing has finished loading; the list is copied (its callbacks may change it) only
    // when something has.
    if (std::none_of(preLoadingScene.begin(), preLoadingScene.end(),
                     [](const auto& p) { return p.second->isDone(); }))
        return;
    auto loads = preLoadingScene;
    for (auto& [info, request] : loads) {
        if (!request->isDone())
            continue;
        preLoadingScene.erase(std::remove_if(preLoadingScene.begin(), preLoadingScene.end(),
                                             [&](const auto& p) { return p.second == request; }),
                              preLoadingScene.end());
        if (request->text())
            info->prefab = engine::Template::Parse(info->name, *request->text());
        if (!info->prefab) {
            // A malformed one was reported as it failed to parse.
            if (!request->text())
                engine::ContentFault::Report(info->name, engine::Resources::ResolveFile(info->name)
                                                             ? "the scene cannot be read"
                                                             : "no such scene");
            // The request goes with the failed load. The record stays without a template, so
            // another LoadScene tries the load again.
            loadingScene2IsAdditive.erase(std::remove_if(loadingScene2IsAdditive.begin(),
                                                         loadingScene2IsAdditive.end(),
                                                         [&](const auto& p) { return p.first == info; }),
                                          loadingScene2IsAdditive.end());
            continue;
        }
        Instantiate(info);
    }
}

void SceneMag::PreLoadScene(const std::shared_ptr<SceneInfo>& info) {
    if (info->preLoad && info->obj)
        return;
    info->preLoad = true;
    for (auto& [pending, request] : preLoadingScene)
        if (pending == info)
            return;
    preLoadingScene.emplace_back(info, engine::Resources::LoadTextAsync(info->name));
}

// Starts at most one load per call. With Camp current, index 0 is Camp itself, already marked by
// its own load, so index 1, EnemyAttack, is loaded and preLoadIndex becomes 2.
void SceneMag::PreLoadScene() {
    if (!current || current->name.empty())
        return;
    for (size_t i = preLoadIndex; i < current->nextScenes.size(); ++i) {
        auto next = SceneInfo::GetOrCreate(current->nextScenes[i]);
        if (!next->preLoad) {
            PreLoadScene(next);
            preLoadIndex = i + 1;
            return;
        }
    }
}

// With preUnload the roots wait in needUnloadScene as clones while the live records keep their
// templates. Without it the current and additive records join those waiting, and all go to
// UnloadScene, which also forgets the live records.
void SceneMag::UnloadCurrentScene(bool preUnload) {
    if (preUnload) {
        if (current) {
            needUnloadScene.push_back(current->Clone());
            current->obj.Reset();
            for (auto& a : additiveScenes) {
                needUnloadScene.push_back(a->Clone());
                a->obj.Reset();
            }
        }
        additiveScenes.clear();
        return;
    }
    if (current) {
        needUnloadScene.push_back(current);
        for (auto& a : additiveScenes)
            needUnloadScene.push_back(a);
    }
    additiveScenes.clear();
    auto infos = std::move(needUnloadScene);
    needUnloadScene.clear();
    UnloadScene(std::move(infos));
}

// Hides the roots in this call, though destroying them takes frames. The records drop their roots
// before the coroutine starts, so code still holding a record does not reach an object being taken
// apart.
void SceneMag::UnloadScene(std::vector<std::shared_ptr<SceneInfo>> infos) {
    for (auto& info : infos)
        info->Dispose();
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (auto& info : infos)
        if (info->obj)
            info->obj->SetActive(false);
    for (auto& info : infos) {
        roots.push_back(info->obj);
        info->obj.Reset();
    }
    StartCoroutine(TakeApart(std::move(roots)));
}

} // namespace Tessel::Scene
