#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"

namespace Velorin {

class Tween {
 public:
  // Reads the start value; runs once, when the delay is over.
  std::function<void()> begin;
  // Writes the value for eased progress (which may overshoot [0, 1]).
  std::function<void(float)> apply;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  Handle<Object> target;
  bool bound = false;
  std::string id;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // plays; negative: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;

  bool started = false;   // the delay is over
  bool finished = false;  // completed or killed: no more writes or callbacks
  double waited = 0;      // seconds of the delay that have passed
  double elapsed = 0;     // seconds since the delay, wrapped for endless loops
  double played = 0;      // seconds since the delay, never wrapped

  bool TargetGone() const { return bound && !target.alive(); }
  void Step(float dt);
  void Kill(bool complete);
  void Release() {
    begin = nullptr;
    apply = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
  }

 private:
  void Begin();
  void Write(float t);
  void Complete();
  // Where the last play leaves t: backwards after an even number of yoyo plays.
  float FinalT() const { return loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0 : 1; }
};

namespace {

std::vector<std::shared_ptr<Tween>>& List() {
  static std::vector<std::shared_ptr<Tween>> list;
  return list;
}

// Non-zero while a walk or a callback runs; finished tweens are removed only outside of that,
// so nothing is released while it may still be running.
int g_running = 0;

struct Running {
  Running() { ++g_running; }
  ~Running() { --g_running; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

// Removes finished tweens and releases their callbacks (and what those hold).
void Compact() {
  if (g_running) return;
  auto& list = List();
  std::vector<std::shared_ptr<Tween>> dead;
  auto keep = std::stable_partition(list.begin(), list.end(), [](const auto& t) { return !t->finished; });
  dead.assign(std::make_move_iterator(keep), std::make_move_iterator(list.end()));
  list.erase(keep, list.end());
  // Releasing may destroy captures that call back into the facility; the list is whole by now.
  for (auto& t : dead) t->Release();
}

TweenRef Add(std::shared_ptr<Tween> tween, float duration, Object* target) {
  tween->duration = duration > 0 ? duration : 0;
  if (target) {
    tween->target = Handle<Object>(target);
    tween->bound = true;
  }
  List().push_back(tween);
  return TweenRef(std::move(tween));
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

template <class T>
TweenRef ToValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration,
                 Object* target) {
  auto tween = std::make_shared<Tween>();
  auto start = std::make_shared<T>();
  tween->begin = [getter = std::move(getter), start] {
    if (getter) *start = getter();
  };
  tween->apply = [setter = std::move(setter), start, endValue](float t) {
    if (setter) setter(Lerp(*start, endValue, t));
  };
  return Add(std::move(tween), duration, target);
}

// Offsets from a start, laid out evenly over the run; the first and the last are zero.
struct Path {
  std::vector<Vector2> points;

  Vector2 At(float t) const {
    int segments = static_cast<int>(points.size()) - 1;
    if (segments < 1) return {};
    float pos = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    int i = std::min(static_cast<int>(pos), segments - 1);
    return Vector2::Lerp(points[i], points[i + 1], pos - static_cast<float>(i));
  }
};

// Adds an offset to a field that other tweens or code may set at the same time. A value that is
// not the one written last was set by someone else and becomes the new base. When nobody else
// touched the field, a zero offset writes exactly the start value.
struct Offset {
  Vector2 base;
  Vector2 written;

  void Begin(Vector2 current) { base = written = current; }
  Vector2 Next(Vector2 current, Vector2 offset) {
    if (!(current == written)) base = current;
    written = base + offset;
    return written;
  }
};

TweenRef OffsetTween(RectTransform* rt, Vector2 RectTransform::*field, Path path, float duration) {
  auto tween = std::make_shared<Tween>();
  auto offset = std::make_shared<Offset>();
  tween->begin = [rt, field, offset] { offset->Begin(rt->*field); };
  tween->apply = [rt, field, offset, path = std::move(path)](float t) {
    rt->*field = offset->Next(rt->*field, path.At(t));
  };
  return Add(std::move(tween), duration, rt);
}

int Swings(int perSecond, float duration) {
  if (perSecond <= 0 || duration <= 0) return 0;
  return static_cast<int>(static_cast<float>(perSecond) * duration + 0.5f);
}

bool Missing(const RectTransform* rt, const char* what) {
  if (rt) return false;
  Log::Error(std::string(what) + " tween needs a rect transform; none was given");
  return true;
}

}  // namespace

void Tween::Begin() {
  if (started) return;
  started = true;
  if (begin) begin();
}

void Tween::Write(float t) {
  if (apply) apply(Evaluate(ease, t));
  if (onUpdate) onUpdate();
}

void Tween::Complete() {
  finished = true;
  Write(FinalT());
  if (auto callback = std::move(onComplete)) callback();
}

void Tween::Step(float dt) {
  if (finished) return;
  if (TargetGone()) {
    finished = true;
    return;
  }
  double run = dt;
  if (!started) {
    waited += dt;
    if (waited < delay) return;
    run = waited - delay;
    Begin();
  }
  if (duration <= 0) return Complete();
  played += run;
  if (loops > 0 && played >= static_cast<double>(duration) * loops) return Complete();
  elapsed += run;
  // Endless loops keep an even number of plays off the clock so yoyo keeps its direction and
  // the clock keeps its precision.
  if (loops < 0) elapsed = std::fmod(elapsed, 2.0 * duration);
  double loop = std::floor(elapsed / duration);
  auto t = static_cast<float>((elapsed - loop * duration) / duration);
  if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1) t = 1 - t;
  Write(t);
}

void Tween::Kill(bool complete) {
  if (finished) return;
  if (!complete || TargetGone()) {
    finished = true;
    return;
  }
  Begin();
  Complete();
}

// The reference.

TweenRef TweenRef::SetDelay(float seconds) const {
  if (IsActive() && !tween_->started) tween_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenRef TweenRef::SetLoops(int count, LoopType type) const {
  if (IsActive()) {
    tween_->loops = count < 0 ? -1 : std::max(count, 1);
    tween_->loopType = type;
  }
  return *this;
}

TweenRef TweenRef::SetEase(Ease ease) const {
  if (IsActive()) tween_->ease = ease;
  return *this;
}

TweenRef TweenRef::SetId(std::string id) const {
  if (IsActive()) tween_->id = std::move(id);
  return *this;
}

TweenRef TweenRef::SetUpdate(bool realTime) const {
  if (IsActive()) tween_->realTime = realTime;
  return *this;
}

TweenRef TweenRef::OnUpdate(std::function<void()> callback) const {
  if (IsActive()) tween_->onUpdate = std::move(callback);
  return *this;
}

TweenRef TweenRef::OnComplete(std::function<void()> callback) const {
  if (IsActive()) tween_->onComplete = std::move(callback);
  return *this;
}

void TweenRef::Kill(bool complete) const {
  if (!IsActive()) return;
  {
    Running running;
    tween_->Kill(complete);
  }
  Compact();
}

bool TweenRef::IsActive() const { return tween_ && !tween_->finished; }
bool TweenRef::IsPlaying() const { return IsActive() && tween_->started; }
float TweenRef::Elapsed() const { return tween_ ? static_cast<float>(tween_->played) : 0; }
float TweenRef::Duration() const { return tween_ ? tween_->duration : 0; }

const std::string& TweenRef::id() const {
  static const std::string kNone;
  return tween_ ? tween_->id : kNone;
}

// The facility.

namespace Tweens {

TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
            Object* target) {
  return ToValue(std::move(getter), std::move(setter), endValue, duration, target);
}

TweenRef To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
            float duration, Object* target) {
  return ToValue(std::move(getter), std::move(setter), endValue, duration, target);
}

TweenRef To(std::function<Velorin::Color()> getter, std::function<void(Velorin::Color)> setter,
            Velorin::Color endValue, float duration, Object* target) {
  return ToValue(std::move(getter), std::move(setter), endValue, duration, target);
}

TweenRef Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto tween = std::make_shared<Tween>();
  tween->apply = [from, to, onUpdate = std::move(onUpdate)](float t) {
    if (onUpdate) onUpdate(from + (to - from) * t);
  };
  return Add(std::move(tween), duration, nullptr);
}

TweenRef Scale(RectTransform* rt, Vector2 endScale, float duration) {
  if (Missing(rt, "A scale")) return {};
  return To([rt] { return rt->localScale; }, [rt](Vector2 v) { rt->localScale = v; }, endScale, duration, rt);
}

TweenRef Scale(RectTransform* rt, float endScale, float duration) {
  return Scale(rt, Vector2(endScale, endScale), duration);
}

TweenRef Size(RectTransform* rt, Vector2 endSizeDelta, float duration) {
  if (Missing(rt, "A size")) return {};
  return To([rt] { return rt->sizeDelta; }, [rt](Vector2 v) { rt->sizeDelta = v; }, endSizeDelta, duration,
            rt);
}

TweenRef Move(RectTransform* rt, Vector2 endAnchoredPosition, float duration) {
  if (Missing(rt, "A move")) return {};
  return To([rt] { return rt->anchoredPosition; }, [rt](Vector2 v) { rt->anchoredPosition = v; },
            endAnchoredPosition, duration, rt);
}

TweenRef PunchScale(RectTransform* rt, Vector2 punch, float duration, int vibrato, float elasticity) {
  if (Missing(rt, "A punch")) return {};
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // Out to the full kick, then swings that alternate past the start and back towards the kick,
  // each weaker than the one before, then home.
  int swings = Swings(vibrato, duration);
  Path path;
  path.points.push_back({});
  for (int i = 0; i <= swings; ++i) {
    float strength = 1 - static_cast<float>(i) / static_cast<float>(swings + 1);
    float side = i % 2 == 0 ? 1 : -elasticity;
    path.points.push_back(punch * (strength * side));
  }
  path.points.push_back({});
  return OffsetTween(rt, &RectTransform::localScale, std::move(path), duration);
}

TweenRef Shake(RectTransform* rt, float duration, float strength, int vibrato, float randomness,
               bool fadeOut) {
  return Shake(rt, duration, Vector2(strength, strength), vibrato, randomness, fadeOut);
}

TweenRef Shake(RectTransform* rt, float duration, Vector2 strength, int vibrato, float randomness,
               bool fadeOut) {
  if (Missing(rt, "A shake")) return {};
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  constexpr float kRadians = 3.14159265358979f / 180;
  // Each shake heads roughly back the way the last one came, strayed by up to `randomness`.
  int shakes = std::max(Swings(vibrato, duration), 1);
  Path path;
  path.points.push_back({});
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < shakes; ++i) {
    float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(shakes) : 1;
    path.points.push_back(
        Vector2(std::cos(angle * kRadians) * strength.x, std::sin(angle * kRadians) * strength.y) * fade);
    angle += 180 + Random::Range(-randomness, randomness);
  }
  path.points.push_back({});
  return OffsetTween(rt, &RectTransform::anchoredPosition, std::move(path), duration);
}

TweenRef DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  auto tween = std::make_shared<Tween>();
  tween->onComplete = std::move(callback);
  tween->realTime = realTime;
  return Add(std::move(tween), seconds, nullptr);
}

int Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  {
    Running running;
    // Completion callbacks may add tweens; those are not this call's to kill.
    auto snapshot = List();
    for (auto& t : snapshot)
      if (!t->finished && t->bound && t->target.get() == target) {
        t->Kill(complete);
        ++killed;
      }
  }
  Compact();
  return killed;
}

int KillById(const std::string& id, bool complete) {
  int killed = 0;
  {
    Running running;
    auto snapshot = List();
    for (auto& t : snapshot)
      if (!t->finished && t->id == id) {
        t->Kill(complete);
        ++killed;
      }
  }
  Compact();
  return killed;
}

bool IsTweening(const Object* target) {
  if (!target) return false;
  return std::any_of(List().begin(), List().end(), [target](const auto& t) {
    return !t->finished && t->bound && t->target.get() == target;
  });
}

int ActiveCount() {
  return static_cast<int>(
      std::count_if(List().begin(), List().end(), [](const auto& t) { return !t->finished; }));
}

void Advance(float delta, float unscaledDelta) {
  {
    Running running;
    // Tweens added by callbacks land past `count` and wait for the next frame. The list may grow
    // and move during the walk, so each tween is held while it steps.
    std::size_t count = List().size();
    for (std::size_t i = 0; i < count && i < List().size(); ++i) {
      std::shared_ptr<Tween> t = List()[i];
      t->Step(t->realTime ? unscaledDelta : delta);
    }
  }
  Compact();
}

void KillAll() {
  for (auto& t : List()) t->finished = true;
  Compact();
}

}  // namespace Tweens

}  // namespace Velorin
