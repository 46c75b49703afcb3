/*
 * Builds and edits the tree of game objects and drives the lifecycle of their components as parts
 * of it appear, move or go. Ownership runs downwards: a scene owns its roots, an object owns its
 * children and components, and the links upwards are plain pointers. Switching or reparenting an
 * object compares its state in the hierarchy before and after, and a difference is walked down to
 * the components. Destroying only queues the work with the world, which carries it out later.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace Velorin {

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto rt = std::make_unique<RectTransform>();
  // Instantiate sees components only through their base class, so each one carries a function that
  // knows its concrete type and can copy it.
  rt->cloner_ = [](const Component& c) -> Component* {
    return new RectTransform(static_cast<const RectTransform&>(c));
  };
  rt->gameObject_ = this;
  components_.push_back(std::move(rt));
}

GameObject::~GameObject() {
  // Children go first, so that no child outlives the parent it points at.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    parent->AdoptChild(std::move(object), parent->children_.size());
  } else {
    World* world = World::current();
    Scene* scene = world ? world->CreationScene() : nullptr;
    if (!scene) {
      Log::Error("GameObject::Create needs a world");
      return nullptr;
    }
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(object));
  }
  // A new object holds no components yet beyond its RectTransform, which has no lifecycle work.
  return raw;
}

// The cast relies on the order of components_: the constructor puts the RectTransform first,
// Attach only appends, and Instantiate copies in the source's order.
RectTransform* GameObject::rectTransform() const {
  return static_cast<RectTransform*>(components_.front().get());
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// Only a root carries scene_; for a child it is null, so the answer is found by climbing. Moving a
// root to another scene therefore moves its whole subtree.
Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

bool GameObject::LifeStarted() const {
  Scene* s = scene();
  return s && s->loaded_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The own flag may change without any effect in the hierarchy: under a hidden parent, both
  // readings are false and no lifecycle method runs.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was != now && LifeStarted()) SetHierarchyActive(now);
}

void GameObject::SetHierarchyActive(bool nowActive) {
  if (nowActive && !activeInHierarchy()) return;
  // Walk a snapshot: a lifecycle method may add children, which then start on their own.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (auto* c : comps) {
    if (nowActive) {
      if (!activeInHierarchy()) return;  // an Awake or OnEnable hid this object again
      ActivateComponent(*c);
    } else {
      DeactivateComponent(*c);
    }
  }
  // Lifecycle methods of one child may destroy another, so handles are kept and tested before use.
  // A child whose own flag is off was inactive before and stays so, which ends the walk there.
  std::vector<Handle<GameObject>> kids;
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k && k->activeSelf_) k->SetHierarchyActive(nowActive);
}

void GameObject::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which switches its own object off and on does not run
    // a second time. The test after it stops OnEnable when Awake left the object hidden.
    c.awoken_ = true;
    c.Awake();
    if (!activeInHierarchy() || c.destroyed_) return;
  }
  if (!c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
  if (!c.started_ && World::current()) World::current()->QueueStart(c);
}

void GameObject::DeactivateComponent(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable: a component that was never enabled, or was
  // already disabled by a nested call, is left alone.
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.StopAllSequences();
  c.OnDisable();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  if (LifeStarted() && activeInHierarchy()) ActivateComponent(c);
}

// Descendants are told before their ancestors. The destroyed_ flag keeps OnDestroy to one call,
// and a component that never awoke gets none, though its subscriptions are still cancelled.
void GameObject::RunOnDestroy() {
  for (auto& ch : children_) ch->RunOnDestroy();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    c->CancelSubscriptions();
  }
}

// Hands ownership to the caller, who must store it in another list, or the object dies with the
// returned pointer. It needs a parent or a scene to be taken from, and clears both links.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, std::size_t index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void GameObject::SetParent(GameObject* newParent) {
  for (auto* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("An object cannot become its own descendant", this);
      return;
    }
  // Activity and scene are read before Detach, which clears the links both depend on. Moving
  // between two active parents leaves the state equal, so no OnDisable or OnEnable runs.
  bool wasLive = LifeStarted() && activeInHierarchy();
  Scene* oldScene = scene();
  auto self = Detach();
  if (newParent) {
    newParent->AdoptChild(std::move(self), newParent->children_.size());
  } else {
    Scene* target = oldScene ? oldScene : World::current()->CreationScene();
    scene_ = target;
    target->roots_.push_back(std::move(self));
  }
  bool nowLive = LifeStarted() && activeInHierarchy();
  if (wasLive != nowLive) SetHierarchyActive(nowLive);
}

std::size_t GameObject::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  std::size_t from = GetSiblingIndex();
  // The index counts positions after the object has been taken out: moving A to 2 in A B C D gives
  // B C A D. Larger values mean the last place.
  index = std::min(index, siblings.size() - 1);
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Each part of the path is matched against direct children only, and the first match wins without
// trying later namesakes. An empty path returns this object, and "a/" finds the same as "a".
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& ch : at->children_)
      if (ch->name == part && !ch->destroyPending_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate was given no object");
    return nullptr;
  }
  ReferenceMap map;
  std::vector<Component*> copies;
  // Copy every object and component first, then remap, so that references may point anywhere in
  // the subtree, also forwards.
  struct Copier {
    static std::unique_ptr<GameObject> Copy(const GameObject& src, ReferenceMap& map,
                                            std::vector<Component*>& copies) {
      std::unique_ptr<GameObject> dst(new GameObject(src.name));
      dst->activeSelf_ = src.activeSelf_;
      map.Add(&src, dst.get());
      // The constructor made a RectTransform, but the source's own is among the components copied
      // below; keeping both would leave the fresh one in front.
      dst->components_.clear();
      for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (!c->cloner_) {
          Log::Error("A component of this object cannot be copied", &src);
          continue;
        }
        std::unique_ptr<Component> copy(c->cloner_(*c));
        copy->cloner_ = c->cloner_;
        copy->gameObject_ = dst.get();
        map.Add(c.get(), copy.get());
        copies.push_back(copy.get());
        dst->components_.push_back(std::move(copy));
      }
      for (const auto& ch : src.children_) {
        if (ch->destroyPending_) continue;
        auto childCopy = Copy(*ch, map, copies);
        childCopy->parent_ = dst.get();
        dst->children_.push_back(std::move(childCopy));
      }
      return dst;
    }
  };
  auto copy = Copier::Copy(*original, map, copies);
  // References that lead outside the copied subtree are not in the map and keep pointing at the
  // originals. This runs before the copy is activated, so Awake already sees the remapped fields.
  for (auto* c : copies) c->VisitReferences(map);

  GameObject* raw = copy.get();
  if (parent) {
    parent->AdoptChild(std::move(copy), parent->children_.size());
  } else {
    Scene* scene = World::current()->CreationScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(copy));
  }
  if (raw->LifeStarted() && raw->activeInHierarchy()) raw->SetHierarchyActive(true);
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  // The object stays in the tree until the world handles the queue, but from now on Find and
  // Instantiate pass over it as a child, and a second Destroy does nothing.
  object->destroyPending_ = true;
  if (World::current()) World::current()->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (dynamic_cast<RectTransform*>(component)) {
    Log::Error("A RectTransform cannot be destroyed apart from its object", component->gameObject());
    return;
  }
  if (World::current()) World::current()->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects", object);
    return;
  }
  World* world = World::current();
  if (!world || object->scene_ == world->persistent_.get()) return;
  auto self = object->Detach();
  object->scene_ = world->persistent_.get();
  world->persistent_->roots_.push_back(std::move(self));
}

}  // namespace Velorin
