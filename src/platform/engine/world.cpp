/*
 * Drives the engine frame by frame and owns what lives across frames: the active scene, a
 * persistent scene that loads leave alone, the queues of pending starts and destroys, and the
 * running coroutines. Step moves the clock, feeds input, runs starts and updates, then sequences,
 * tweens, layout and drawing, and only then frees objects and swaps scenes. Work requested in
 * mid-frame is mostly queued and picked up at a fixed point, so walks don't lose what they stand
 * on. SecondsUntilDue reads the same queues to tell how long stepping can wait.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/statics.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"

namespace Velorin {
namespace {
World* g_current = nullptr;

// Step asks twice per frame: once after the updates and once after drawing. EndOfFrame waits pass
// only the second time, the others only the first. The frame test is strict, so a wait stamped
// with the current count holds until the count has moved on. Until without a condition is due at
// once.
bool IsDue(const WaitState& w, bool endOfFrame) {
  switch (w.kind) {
    case WaitKind::None:
      return !endOfFrame;
    case WaitKind::GameSeconds:
      return !endOfFrame && Time::time() >= w.until;
    case WaitKind::RealSeconds:
      return !endOfFrame && Time::unscaledTime() >= w.until;
    case WaitKind::NextFrame:
      return !endOfFrame && Time::frameCount() > w.frame;
    case WaitKind::Until:
      return !endOfFrame && (!w.condition || w.condition());
    case WaitKind::EndOfFrame:
      return endOfFrame;
  }
  return false;
}
}  // namespace

World::World() {
  if (g_current) Log::Error("A second world was created while another one lives");
  g_current = this;
  Time::Reset();
  // Both starting scenes are marked loaded by hand because Awaken never runs for them; Unload
  // deactivates only the roots of loaded scenes.
  active_ = std::make_unique<Scene>(-1, "Untitled");
  active_->loaded_ = true;
  persistent_ = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
  persistent_->loaded_ = true;
}

// The order matters. Tweens and coroutine frames go first because they may refer to objects in the
// scenes. Statics, queue and clock are reset after the scenes, so OnDestroy code can still use
// them, and World::current() answers until the very end.
World::~World() {
  Tweens::KillAll();
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  Unload(std::move(active_));
  Unload(std::move(persistent_));
  Statics::ResetAll();
  MainThreadQueue::Clear();
  Time::Reset();
  g_current = nullptr;
}

World* World::current() { return g_current; }

void World::RegisterScene(int index, std::string name, SceneBuilder builder) {
  builders_[index] = {std::move(name), std::move(builder)};
}

// Nothing is activated here: the builder only fills the scene, with building_ pointing at it
// meanwhile.
std::unique_ptr<Scene> World::Build(int index) {
  auto it = builders_.find(index);
  if (it == builders_.end()) {
    Log::Error("No scene is registered with index " + std::to_string(index));
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(index, it->second.first);
  building_ = scene.get();
  it->second.second(*scene);
  building_ = nullptr;
  return scene;
}

void World::Awaken(Scene& scene) {
  scene.loaded_ = true;
  sceneActivating.Raise();
  for (auto* root : scene.GetRootGameObjects())
    if (root->activeSelf()) root->SetHierarchyActive(true);
  RunPendingStarts();
}

// All roots are deactivated before the first OnDestroy runs. Index and name are copied out because
// the event is raised after the scene has been freed.
void World::Unload(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  for (auto* root : scene->GetRootGameObjects())
    if (root->activeSelf() && scene->loaded_) root->SetHierarchyActive(false);
  for (auto* root : scene->GetRootGameObjects()) root->RunOnDestroy();
  const int index = scene->index();
  std::string name = scene->name();
  scene.reset();
  sceneUnloaded.Raise(index, std::move(name));
}

// An unknown index leaves the current scene running. Otherwise the new scene is already in active_
// while the old one is torn down, and wakes only once the old one is gone.
Scene* World::LoadScene(int index) {
  auto scene = Build(index);
  if (!scene) return nullptr;
  auto old = std::move(active_);
  active_ = std::move(scene);
  Unload(std::move(old));
  Awaken(*active_);
  return active_.get();
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int index) {
  pendingLoad_ = std::make_shared<SceneLoad>();
  pendingLoad_->index = index;
  return pendingLoad_;
}

GameObject* World::Find(std::string_view path) const {
  if (auto* found = active_->Find(path)) return found;
  return persistent_->Find(path);
}

void World::StepFrames(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Step(delta);
}

void World::Step(float realDelta) {
  Time::Advance(realDelta);

  if (inputFrameHook_) inputFrameHook_();
  // Taking the queue after the hook lets events the hook adds count for this frame, while those
  // added by the router wait for the next.
  auto events = std::move(input_);
  input_.clear();
  if (router_)
    for (const auto& e : events) router_(e);

  MainThreadQueue::RunPending();
  RunPendingStarts();
  // Update walks the tree of the active scene and the surviving objects. Objects added during
  // the walk get their first Update next frame.
  struct Walker {
    // Update may add components or children, so both lists are copied first; children are held by
    // handle because one may vanish before its turn. A component added here is not started yet,
    // which keeps it out of this walk.
    static void Update(GameObject& o) {
      if (!o.activeSelf()) return;
      std::vector<Component*> comps;
      for (auto& c : o.components()) comps.push_back(c.get());
      for (auto* c : comps)
        if (c->started_ && c->enabled && !c->destroyed_ && o.activeInHierarchy()) c->Update();
      std::vector<Handle<GameObject>> kids;
      for (std::size_t i = 0; i < o.childCount(); ++i) kids.emplace_back(o.GetChild(i));
      for (auto& k : kids)
        if (k) Update(*k);
    }
    // Walks the live lists, parents before children, so OnLayout must not add or remove components
    // or children of the objects being walked.
    static void Layout(GameObject& o) {
      if (!o.activeSelf()) return;
      for (auto& c : o.components())
        if (c->enabled && !c->destroyed_) c->OnLayout();
      for (std::size_t i = 0; i < o.childCount(); ++i) Layout(*o.GetChild(i));
    }
  };
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    std::vector<Handle<GameObject>> roots;
    for (auto* r : scene->GetRootGameObjects()) roots.emplace_back(r);
    for (auto& r : roots)
      if (r) Walker::Update(*r);
  }

  ResumeSequences(false);
  Tweens::Advance(Time::deltaTime(), Time::unscaledDeltaTime());
  for (Scene* scene : {active_.get(), persistent_.get()})
    for (auto* r : scene->GetRootGameObjects()) Walker::Layout(*r);
  if (draw_) draw_();
  ResumeSequences(true);
  RunDestroys();

  if (pendingLoad_) {
    // Taken out before loading, so a load requested while this scene wakes stays queued for the
    // next frame.
    auto load = std::move(pendingLoad_);
    LoadScene(load->index);
    load->isDone = true;
  }
}

// Zero means a frame is needed now, infinity that nothing is waiting.
double World::SecondsUntilDue() const {
  if (!input_.empty() || pendingLoad_ || !destroyObjects_.empty() || !destroyComponents_.empty()) return 0;
  if (MainThreadQueue::Pending() > 0 || Tweens::ActiveCount() > 0) return 0;
  for (const auto& h : pendingStart_) {
    const Component* c = h.get();
    if (c && !c->started_ && !c->destroyed_ && c->gameObject()->activeInHierarchy()) return 0;
  }
  double due = std::numeric_limits<double>::infinity();
  for (const SequenceRecord& s : sequences_) {
    if (s.stopped || !s.ownerLife->alive || s.handle.done()) continue;
    const WaitState& w = s.handle.promise().wait;
    if (w.kind == WaitKind::RealSeconds) {
      due = std::min(due, static_cast<double>(w.until - Time::unscaledTime()));
    } else if (w.kind == WaitKind::GameSeconds) {
      // Game time is converted to real time: 2 game seconds left at scale 0.5 are 4 real seconds.
      // At scale 0 the wait can't come due, so it doesn't count.
      if (Time::timeScale() > 0) due = std::min(due, (w.until - Time::time()) / double{Time::timeScale()});
    } else {
      return 0;  // a wait that looks at every frame
    }
  }
  return std::max(0.0, due);
}

void World::QueueStart(Component& c) { pendingStart_.emplace_back(&c); }
void World::QueueDestroy(GameObject* object) { destroyObjects_.emplace_back(object); }
void World::QueueDestroy(Component* component) { destroyComponents_.emplace_back(component); }

void World::RunPendingStarts() {
  // Start may add components that need a Start of their own: run until none is left, but leave
  // the ones whose object is hidden for when it shows.
  std::vector<Handle<Component>> waiting;
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c || c->started_ || c->destroyed_) continue;
      if (!c->gameObject()->activeInHierarchy()) {
        waiting.push_back(h);
        continue;
      }
      // Set before the call, so a second queue entry or a nested run can't start it twice.
      c->started_ = true;
      c->Start();
    }
  }
  pendingStart_ = std::move(waiting);
}

// Runs the first step before returning. The handle is copied because that step may start more
// sequences and move the vector.
void World::StartSequence(Component& owner, Sequence sequence) {
  std::size_t index = sequences_.size();
  sequences_.push_back(SequenceRecord{&owner, owner.lifeline(), sequence.Release()});
  Sequence::Handle h = sequences_[index].handle;
  ++resuming_;
  h.resume();
  --resuming_;
  DestroyFinishedSequences();
}

// Only marks them, since a sequence may be stopping itself; its frame is freed once no resume is
// under way.
void World::StopSequences(const Component& owner) {
  for (auto& s : sequences_)
    if (s.owner == &owner) s.stopped = true;
  DestroyFinishedSequences();
}

void World::ResumeSequences(bool endOfFrame) {
  // Sequences started during the pass have already run their first step and wait for a later pass.
  // Indices hold because nothing is erased while resuming_ is above zero.
  const std::size_t count = sequences_.size();
  ++resuming_;
  for (std::size_t i = 0; i < count; ++i) {
    // Index, not reference: a resumed step may start further sequences.
    if (sequences_[i].stopped || !sequences_[i].ownerLife->alive) continue;
    Sequence::Handle h = sequences_[i].handle;
    if (h.done() || !IsDue(h.promise().wait, endOfFrame)) continue;
    // Cleared before resuming, since the step leaves its next wait in the same place.
    h.promise().wait = WaitState{};
    h.resume();
  }
  --resuming_;
  DestroyFinishedSequences();
}

void World::DestroyFinishedSequences() {
  if (resuming_ > 0) return;  // never free a coroutine frame while one may be running
  std::erase_if(sequences_, [](SequenceRecord& s) {
    bool finished = s.stopped || !s.ownerLife->alive || s.handle.done();
    if (finished) s.handle.destroy();
    return finished;
  });
}

void World::RunDestroys() {
  auto components = std::move(destroyComponents_);
  destroyComponents_.clear();
  for (auto& h : components) {
    Component* c = h.get();
    if (!c || c->destroyed_) continue;
    GameObject* owner = c->gameObject();
    owner->DeactivateComponent(*c);
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    c->CancelSubscriptions();
    auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner->components());
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
  }
  // Taken after the component loop, so objects queued by a component's OnDestroy still go this
  // frame.
  auto objects = std::move(destroyObjects_);
  destroyObjects_.clear();
  for (auto& h : objects) {
    GameObject* o = h.get();
    if (!o) continue;  // already gone with a destroyed parent
    if (o->LifeStarted() && o->activeInHierarchy()) o->SetHierarchyActive(false);
    o->RunOnDestroy();
    if (!o->parent() && !o->scene_) continue;
    auto owned = o->Detach();  // freed here: handles read gone from now on
  }
  // Frees the coroutines whose owners have just died.
  DestroyFinishedSequences();
}

}  // namespace Velorin
