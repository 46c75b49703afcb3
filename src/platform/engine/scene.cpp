/*
 * Looks up objects from the scene's roots, handing out plain pointers while roots_ keeps
 * ownership.
 */
#include "platform/engine/scene.h"

#include "platform/engine/game_object.h"

namespace Velorin {

Scene::Scene(int index, std::string name) : index_(index), name_(std::move(name)) {}
// Defined here because destroying roots_ needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name != first || r->destroyPending()) continue;
    if (slash == std::string_view::npos) return r.get();
    // A miss moves on to the next root, since several may share a name.
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace Velorin
