#pragma once
// One loaded scene: the objects it owns. The runtime keeps the active scene and a persistent one
// for objects that survive a change of scene.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
public:
    Scene(int buildIndex, std::string name) : index(buildIndex), sceneName(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return index; }
    const std::string& name() const { return sceneName; }

    // Objects without a parent, in creation order.
    std::vector<SceneObject*> GetRootGameObjects() const;
    // Every object, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return owned; }

private:
    friend class Runtime;
    int index;
    std::string sceneName;
    std::vector<std::unique_ptr<SceneObject>> owned;
};

}  // namespace Engine
