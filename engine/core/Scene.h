#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a named set of root objects. Objects die with their scene unless they survive scene
// changes.
class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return isLoaded_; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    std::string name_;
    std::string path_;
    int handle_ = 0;
    bool isLoaded_ = false;
    class World* world_ = nullptr;
};

} // namespace engine
