#pragma once
// A node of the scene graph: a name, an own active flag, a parent that owns it, ordered children,
// a RectTransform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace Velorin {

class Scene;
class RectTransform;

class GameObject : public Object {
 public:
  // Creates an object under `parent`, or as a root of the world's active scene. The new object is
  // active; it starts its life (Awake, OnEnable) only once it is active in a loaded scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;

  GameObject* parent() const { return parent_; }
  // Moves this object under a new parent (none: a root of its scene), as the last child.
  void SetParent(GameObject* newParent);
  void SetSiblingIndex(std::size_t index);
  std::size_t GetSiblingIndex() const;
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const { return children_[index].get(); }
  Scene* scene() const;

  // A path of child names separated by '/', relative to this object ("Panel/Title"). Hidden
  // children are found too.
  GameObject* Find(std::string_view path) const;
  // The full path from the root, as Find would take it from the scene.
  std::string Path() const;

  RectTransform* rectTransform() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
      c->cloner_ = [](const Component& original) -> Component* {
        return new T(static_cast<const T&>(original));
      };
    }
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Calls `f` with every component, in order, that is not destroyed and has any of `kinds`
  // (Component::kinds).
  template <class F>
  void ForEachOfKinds(std::uint8_t kinds, F&& f) const {
    for (const auto& c : components_)
      if (!c->destroyed_ && (c->kinds_ & kinds) != 0) f(*c);
  }

  // Deep-copies `original` with its children and components under `parent` (none: a root of the
  // active scene). References that point inside the copied subtree are pointed at the copies.
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  // Destruction is deferred to the end of the frame; handles read gone from then on.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a root object alive when another scene is loaded.
  static void DontDestroyOnLoad(GameObject* object);

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class World;
  friend class Component;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void SetHierarchyActive(bool nowActive);  // runs Awake/OnEnable or OnDisable down the tree
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void RunOnDestroy();
  std::unique_ptr<GameObject> Detach();
  void AdoptChild(std::unique_ptr<GameObject> child, std::size_t index);
  bool LifeStarted() const;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  bool activeSelf_ = true;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the RectTransform
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Velorin
