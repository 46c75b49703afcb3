#pragma once
// The world runs the frame loop on the main thread. One frame, in this order:
//   1. time advances (game time by the time scale, real time as given);
//   2. queued input events go to the input router (pointer presses, touches, text, keys);
//   3. work that worker threads posted to the main-thread queue runs (network answers);
//   4. Start of every component that has not started, then every Update;
//   5. sequences whose timed, frame or condition waits are due resume;
//   6. tweens advance, and those that finish complete;
//   7. layout: every OnLayout;
//   8. draw;
//   9. sequences waiting for the end of the frame resume;
//  10. deferred destroys happen (handles read gone from now on);
//  11. a scene that was loading in the background replaces the active scene.
// Constructing a world makes it the current one; destroying it tears down every object and resets
// every static instance, static event and current record.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/sequence.h"

namespace Velorin {

class Component;
class GameObject;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  void RegisterScene(int index, std::string name, SceneBuilder builder);
  // Replaces the active scene at once. Objects kept with DontDestroyOnLoad stay.
  Scene* LoadScene(int index);
  // Builds the scene at the end of the coming frame and then replaces the active one.
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  Scene* activeScene() const { return active_.get(); }
  // The scene of the objects that survive scene loads.
  Scene* persistentScene() const { return persistent_.get(); }
  // "Root/Child" in the active scene, then among the surviving objects.
  GameObject* Find(std::string_view path) const;

  // One frame; `realDelta` is the real time since the previous frame, in seconds.
  void Step(float realDelta);
  // Runs `frames` frames of `delta` seconds each.
  void StepFrames(int frames, float delta);
  // Real seconds until a frame has work that no outside event brings: 0 while input, posted
  // work, a start, a destroy, a scene load, a tween or a sequence that looks every frame waits;
  // the time to the first timed wait of a sequence otherwise; infinity when nothing is due. A
  // frame loop whose last frame showed nothing new may sleep that long, or until an event.
  double SecondsUntilDue() const;

  // Raised with a scene's index and name once its objects are gone (a scene load replaced it, or
  // the world is torn down), so the game can free what only that scene used.
  Event<int, std::string> sceneUnloaded;
  // Raised when a loaded scene's objects are about to become active, before any of them starts,
  // so the frontend can fit its canvases to the screen first.
  Event<> sceneActivating;

  void QueueInput(InputEvent event) { input_.push_back(std::move(event)); }
  bool inputQueued() const { return !input_.empty(); }
  void SetInputRouter(std::function<void(const InputEvent&)> router) { router_ = std::move(router); }
  void SetDrawHandler(std::function<void()> draw) { draw_ = std::move(draw); }
  // Called once per frame before the queued input goes to the router.
  void SetInputFrameHook(std::function<void()> hook) { inputFrameHook_ = std::move(hook); }

 private:
  friend class Component;
  friend class GameObject;

  struct SequenceRecord {
    Component* owner;
    std::shared_ptr<Lifeline> ownerLife;
    Sequence::Handle handle;
    bool stopped = false;
  };

  void StartSequence(Component& owner, Sequence sequence);
  void StopSequences(const Component& owner);
  void ResumeSequences(bool endOfFrame);
  void DestroyFinishedSequences();
  void QueueStart(Component& c);
  void RunPendingStarts();
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  void RunDestroys();
  void Awaken(Scene& scene);
  void Unload(std::unique_ptr<Scene> scene);
  std::unique_ptr<Scene> Build(int index);
  Scene* CreationScene() const { return building_ ? building_ : active_.get(); }

  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  std::shared_ptr<SceneLoad> pendingLoad_;

  std::vector<InputEvent> input_;
  std::function<void(const InputEvent&)> router_;
  std::function<void()> draw_;
  std::function<void()> inputFrameHook_;

  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<GameObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<SequenceRecord> sequences_;
  int resuming_ = 0;
};

}  // namespace Velorin
