#pragma once
// Scenes: the start scene (index 0) and the main scene (index 1) are built by functions that the
// app registers. Loading a scene builds its objects, then runs every Awake, then every Start.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velorin {

class GameObject;

class Scene {
 public:
  Scene(int index, std::string name);
  ~Scene();

  int index() const { return index_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* GetRoot(std::size_t i) const { return roots_[i].get(); }
  std::vector<GameObject*> GetRootGameObjects() const;
  // "Root/Child/Grandchild" from this scene's roots.
  GameObject* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class World;

  int index_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Fills a scene that is being built; objects created meanwhile become its roots.
using SceneBuilder = std::function<void(Scene&)>;

// The progress of a background scene load.
struct SceneLoad {
  int index = -1;
  bool isDone = false;
};

}  // namespace Velorin
