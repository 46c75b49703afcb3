/*
 * Drives tweens with fixed frames of a sixtieth of a second and compares the written values with
 * numbers worked out by hand. A tween reads its start through a getter, writes through a setter on
 * each advance, and runs its callbacks after the write. Creating one changes nothing until the
 * next frame, and the returned reference can configure, query or kill it. The later tests cover
 * killing by target or id, destroyed targets, punch and shake offsets, and callbacks that alter
 * the set of tweens during a walk.
 */
#include "platform/engine/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using Journal = std::vector<std::string>;

class TweenTest : public Testing::TestWorld {
 protected:
  // Shared by the tweens that ValueTo makes, so two of them in one test write to the same number.
  float value = 0;
  Journal j;
  GameObject* box = GameObject::Create("Box");
  RectTransform* rt = box->rectTransform();

  // A tween of `value` to `end` over `duration` seconds.
  TweenRef ValueTo(float end, float duration, Object* target = nullptr) {
    // Both lambdas use the fixture's field, and the start is read through the first one rather
    // than passed in. Without a target the tween isn't bound to any object's life.
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration, target);
  }
};

// Curves.

struct EaseCase {
  Ease ease;
  // The expected value at half time, which tells the curves apart: InQuad gives 0.5 squared =
  // 0.25, OutQuad its mirror 0.75. The Back and Elastic curves leave the range 0 to 1 on purpose.
  float atHalf;
};

TEST(EasingTest, EveryCurveRunsFromZeroToOneThroughItsMidpoint) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f},     {Ease::InSine, 0.29289f},     {Ease::OutSine, 0.70711f},
      {Ease::InOutSine, 0.5f},  {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f}, {Ease::InBack, -0.08770f},    {Ease::OutBack, 1.08770f},
      {Ease::InOutBack, 0.5f},  {Ease::OutElastic, 1.01563f}, {Ease::OutBounce, 0.76563f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // No jump at either end.
    EXPECT_NEAR(Evaluate(c.ease, 0.001f), 0, 0.01f);
    EXPECT_NEAR(Evaluate(c.ease, 0.999f), 1, 0.01f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
  }
}

// Timing.

TEST_F(TweenTest, ValueAtStartMiddleAndEndFollowsTheEasing) {
  struct Case {
    Ease ease;
    // False leaves the easing unset, so the third case must match the second purely by default.
    bool setEase;
    float atQuarter, atHalf;
  };
  // OutQuad is what a tween gets when no easing is set.
  const Case cases[] = {{Ease::Linear, true, 0.25f, 0.5f},
                        {Ease::OutQuad, true, 0.4375f, 0.75f},
                        {Ease::OutQuad, false, 0.4375f, 0.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The field still holds 8 from the case before, and the getter would take that as the start.
    value = 0;
    bool completed = false;
    auto t = ValueTo(8, 1).OnComplete([&] { completed = true; });
    if (c.setEase) t.SetEase(c.ease);
    EXPECT_EQ(value, 0);
    Seconds(0.25f);
    // For OutQuad a quarter of the time gives 1 - 0.75 * 0.75 = 0.4375, so 3.5 of 8.
    EXPECT_NEAR(value, 8 * c.atQuarter, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(value, 8 * c.atHalf, 1e-3f);
    Seconds(0.5f);
    // Compared exactly: the last write must be the end value itself, not a rounded result of the
    // curve.
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, ColourTweenMovesEveryChannel) {
  Color c = Color::White();
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{0, 1, 0, 0.5f}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  // Halfway from white, red has gone from 1 to 0.5 and alpha from 1 to 0.75; green starts and ends
  // at 1 and must not move.
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 1, 1e-3f);
  EXPECT_NEAR(c.a, 0.75f, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(c, (Color{0, 1, 0, 0.5f}));
}

TEST_F(TweenTest, CompletesInTheFrameItReachesTheEndAfterWritingTheEndValue) {
  int frames = 0;
  float seen = -1;
  ValueTo(1, 0.5f).OnUpdate([&] { ++frames; }).OnComplete([&] { seen = value; });
  // Half a second is 30 frames, so after 29 the callback hasn't run and seen keeps its -1.
  Frames(29);
  EXPECT_EQ(seen, -1);
  Frames(1);
  EXPECT_EQ(seen, 1);
  // The completing frame counts as an update too, so the total is 30 and not 29.
  EXPECT_EQ(frames, 30);
  Frames(5);
  EXPECT_EQ(frames, 30);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextAdvance) {
  bool completed = false;
  // A duration of zero must not divide by zero or finish inside this call; callbacks can still be
  // attached before the next frame completes it.
  ValueTo(3, 0).OnComplete([&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_EQ(value, 0);
  Frames(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 3);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  auto t = ValueTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25f);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(t.IsActive());
  // Waiting out a delay counts as active but not as playing.
  EXPECT_FALSE(t.IsPlaying());
  value = 6;  // moved by someone else before the tween starts
  Seconds(0.25f);
  Seconds(0.5f);
  EXPECT_TRUE(t.IsPlaying());
  // Halfway from 6 to 10 is 8; a start read at creation would have been 0 and given 5.
  EXPECT_NEAR(value, 8, 1e-3f);
  // The elapsed time leaves out the delay: a full second has passed, yet it reads 0.5.
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStartAndCompleteAfterTheLast) {
  int completions = 0;
  ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  Seconds(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  Seconds(0.25f);  // first loop boundary
  // Exactly on a boundary the value already belongs to the next play, so it reads 0 and not 1.
  EXPECT_NEAR(value, 0, 1e-3f);
  Seconds(0.5f);
  EXPECT_NEAR(value, 0, 1e-3f);
  Seconds(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(completions, 0);
  Seconds(0.25f);
  // The third play has no successor, so at 1.5 s the value stays at the end instead of jumping
  // back.
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completions, 1);
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoLoopsPlayEverySecondLoopBackwards) {
  bool completed = false;
  ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { completed = true; });
  Seconds(0.5f);
  // A yoyo boundary reads 1 from both sides, as the backward play starts where the forward one
  // ended.
  EXPECT_NEAR(value, 1, 1e-3f);
  Seconds(0.1f);
  // 0.1 s of a 0.5 s backward play is a fifth of the way, so 1 - 0.2 = 0.8.
  EXPECT_NEAR(value, 0.8f, 1e-3f);
  EXPECT_FALSE(completed);
  Seconds(0.4f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 0);  // an even number of yoyo plays ends where it began
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  auto yoyo = ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    completed = true;
  });
  // 200 is even, so the next play runs forward. The long run also shows that the loop position
  // doesn't drift beyond the tolerance below.
  world.StepFrames(1000, 0.1f);  // 100 s: 200 plays
  EXPECT_FALSE(completed);
  EXPECT_TRUE(yoyo.IsActive());
  world.Step(0.1f);  // 0.1 s into a forward play
  EXPECT_NEAR(value, 0.2f, 1e-3f);
  world.Step(0.5f);  // 0.1 s into a backward play
  EXPECT_NEAR(value, 0.8f, 1e-3f);
}

TEST_F(TweenTest, RealTimeRunsAtTimeScaleZeroWhileGameTimeStandsStill) {
  Time::SetTimeScale(0);
  float real = 0;
  int calls = 0;
  // Left on game time as the control: its value must still be 0 at the end.
  ValueTo(1, 1);
  // SetUpdate(true) moves the tween to real time, so it advances although the time scale is 0.
  Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1, 1).SetUpdate(true);
  // A delayed call runs on real time unless told otherwise, so it fires after 60 frames here.
  Tweens::DelayedCall(1, [&] { ++calls; });
  Frames(59);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(value, 0);
  Frames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, GameTimeDelayedCallFollowsTheTimeScale) {
  Time::SetTimeScale(0.5f);
  bool called = false;
  // The last argument puts the call on game time. At half speed, 1.5 s of frames make 0.75 s and 2
  // s make the full second.
  Tweens::DelayedCall(
      1, [&] { called = true; }, false);
  Seconds(1.5f);
  EXPECT_FALSE(called);
  Seconds(0.5f);
  EXPECT_TRUE(called);
}

// Killing.

TEST_F(TweenTest, KillWithCompleteWritesTheEndAndRunsOnCompleteWithoutItNeither) {
  struct Case {
    bool complete;
    float delay;
  };
  // With a delay of 1 the kill at 0.5 s finds a tween that hasn't started. Completing it must
  // still write 5 and run the callback; dropping it must leave the value at 0.
  for (Case c : {Case{true, 0}, Case{true, 1}, Case{false, 0}, Case{false, 1}}) {
    SCOPED_TRACE(std::to_string(c.complete) + " delay " + std::to_string(c.delay));
    value = 0;
    int completions = 0;
    auto t = ValueTo(5, 1).SetDelay(c.delay).OnComplete([&] { ++completions; });
    Seconds(0.5f);
    // Without completion the value has to stay wherever the tween had brought it, which depends on
    // the delay.
    float before = value;
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, c.complete ? 5 : before);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    Seconds(1);
    t.Kill(true);  // a finished tween stays finished
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_EQ(value, c.complete ? 5 : before);
  }
  TweenRef empty;
  // A reference without a tween takes the whole chain of calls and does nothing, so callers need
  // not test it first.
  empty.SetDelay(1).OnComplete([] {}).Kill(true);
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KillByTargetAndByIdFindTheirTweensOnly) {
  auto* other = GameObject::Create("Other")->rectTransform();
  Tweens::Scale(rt, 2, 1);
  // Still in its delay when the target is killed, yet it must be counted and brought to its end.
  Tweens::Move(rt, {10, 0}, 1).SetDelay(5);
  auto kept = Tweens::Size(other, {0, 0}, 1);
  auto pulse = ValueTo(1, 1).SetId("pulse");
  // Ids may be strings or numbers, and killing one kind must leave the other alone.
  auto numbered = ValueTo(1, 1).SetId(7);
  EXPECT_TRUE(Tweens::IsTweening(rt));
  EXPECT_TRUE(Tweens::IsTweening(other));

  // Returns the number of tweens killed: the scale and the move, both bound to rt by the calls
  // that made them.
  EXPECT_EQ(Tweens::Kill(rt, true), 2);
  EXPECT_FALSE(Tweens::IsTweening(rt));
  EXPECT_EQ(rt->localScale, Vector2(2, 2));
  EXPECT_EQ(rt->anchoredPosition, Vector2(10, 0));
  EXPECT_TRUE(kept.IsActive());

  EXPECT_EQ(Tweens::KillById("pulse"), 1);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_TRUE(numbered.IsActive());
  EXPECT_EQ(Tweens::KillById(7), 1);
  EXPECT_FALSE(numbered.IsActive());
  EXPECT_EQ(Tweens::KillById("pulse"), 0);
  // Five were started and four killed, so the size tween of the other object remains.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutTouchingIt) {
  struct Probe : Component {};
  auto* probe = box->AddComponent<Probe>();
  int writes = 0, completions = 0;
  Tweens::Scale(rt, 3, 1).OnComplete([&] { ++completions; });
  // Bound to a component, not to the rect or the object, so a component's death must be noticed as
  // well.
  auto bound = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1, probe).OnComplete([&] {
    ++completions;
  });
  Frames(1);
  EXPECT_EQ(writes, 1);
  GameObject::Destroy(box);
  Frames(1);  // the object lives until the end of this frame
  EXPECT_EQ(writes, 2);
  Frames(1);
  // The target was gone before this frame, so the tween is dropped with no further write.
  EXPECT_EQ(writes, 2);
  EXPECT_FALSE(bound.IsActive());
  // Asking for completion this late must not write the end value or run the callback.
  bound.Kill(true);
  Seconds(2);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensOfAnInactiveObjectRunOn) {
  // Hiding stops a component's sequences, but tweens run on the world's clock and go on.
  box->SetActive(false);
  Tweens::Size(rt, {0, 0}, 0.5f);
  Seconds(0.5f);
  EXPECT_EQ(rt->sizeDelta, Vector2(0, 0));
}

TEST_F(TweenTest, RectTweensWithoutARectLogAndReturnAnEmptyReference) {
  // The error is logged and an empty reference returned, so the chained SetDelay has nothing to
  // act on and no tween is registered.
  auto t = Tweens::Scale(nullptr, 2, 1).SetDelay(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "A scale tween needs a rect transform"));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Punch and shake.

TEST_F(TweenTest, PunchScaleSwingsByItsElasticityAndReturnsExactlyToTheStart) {
  struct Case {
    int vibrato;
    float elasticity;
    float lowest;  // the smallest x scale seen, from a start of 1 and a kick of 0.5
  };
  // At full elasticity the scale swings well below its start, to about 0.545. With elasticity 0 it
  // never goes below 1, and with vibrato 0 there is a single push and no swing back.
  const Case cases[] = {{10, 1, 0.545f}, {10, 0, 1}, {0, 0, 1}, {3, 0.5f, 0.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("vibrato " + std::to_string(c.vibrato));
    // The axes differ, so the end check shows that each returns to its own start and not to a
    // common 1.
    rt->localScale = {1, 2};
    // Starting outside the possible range lets the first update set both bounds.
    float lo = 10, hi = 0;
    auto t =
        Tweens::PunchScale(rt, {0.5f, 0.5f}, 1, c.vibrato, c.elasticity).SetEase(Ease::Linear).OnUpdate([&] {
          lo = std::min(lo, rt->localScale.x);
          hi = std::max(hi, rt->localScale.x);
        });
    Seconds(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(rt->localScale, Vector2(1, 2));
    // The peak is the start plus the full kick: 1 + 0.5.
    EXPECT_NEAR(hi, 1.5f, 0.05f);
    EXPECT_NEAR(lo, c.lowest, 0.05f);
  }
}

TEST_F(TweenTest, EndlessPunchKilledWithCompleteRestsAtTheStart) {
  rt->localScale = {1, 1};
  Tweens::PunchScale(rt, {0.5f, 0.5f}, 0.5f, 0, 0)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .SetLoops(-1)
      .SetId("pin");
  Seconds(0.75f);  // the peak of the first pulse
  EXPECT_NEAR(rt->localScale.x, 1.5f, 1e-3f);
  // One whole loop later the peak is back, so the delay was applied once and not before each loop.
  Seconds(0.5f);
  EXPECT_NEAR(rt->localScale.x, 1.5f, 1e-3f);
  // Moves off the peak, so the scale lies between peak and rest when the kill comes.
  Seconds(0.1f);
  // An endless tween has no last play, so completing it has to settle on the resting scale.
  Tweens::KillById("pin", true);
  EXPECT_EQ(rt->localScale, Vector2(1, 1));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
  rt->anchoredPosition = {100, 50};
  float farthest = 0;
  bool moved = false;
  Tweens::Shake(rt, 2, 4).OnUpdate([&] {
    Vector2 d = rt->anchoredPosition - Vector2(100, 50);
    // The strength bounds each axis separately; the length of the offset may be greater.
    farthest = std::max({farthest, std::abs(d.x), std::abs(d.y)});
    moved = moved || d.magnitude() > 1;
  });
  Seconds(1);
  // Without this check a shake that never moved the rect would pass the limit below.
  EXPECT_TRUE(moved);
  Seconds(1);
  EXPECT_EQ(rt->anchoredPosition, Vector2(100, 50));
  EXPECT_LE(farthest, 4.001f);
}

TEST_F(TweenTest, ShakeAddsToAMoveOfTheSamePosition) {
  rt->anchoredPosition = {0, 0};
  Vector2 moved;
  float farthest = 0;
  // Started first, so its update stores the plain position before the shake adds its offset; the
  // difference taken below is then the shake alone.
  Tweens::Move(rt, {30, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] { moved = rt->anchoredPosition; });
  Tweens::Shake(rt, 1, 1, 10, 0, false).OnUpdate([&] {
    Vector2 d = rt->anchoredPosition - moved;
    farthest = std::max({farthest, std::abs(d.x), std::abs(d.y)});
  });
  Seconds(1);
  EXPECT_GT(farthest, 0.5f);
  EXPECT_LE(farthest, 1.001f);
  // The shake must take its own offset back out, or part of it would remain on top of the move's
  // end.
  EXPECT_EQ(rt->anchoredPosition, Vector2(30, 0));
}

// Callbacks that change the tweens while they are advanced.

TEST_F(TweenTest, CallbackMayKillItsOwnTween) {
  // Declared ahead of the lambda that captures it and assigned before any frame runs, so the
  // callback finds the finished reference.
  TweenRef self;
  int updates = 0;
  bool completed = false;
  self = ValueTo(1, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  self.OnComplete([&] { completed = true; });
  Seconds(2);
  // The kill happens in the middle of the tween's own advance, and the third update must be its
  // last.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenStartedFromACallbackAdvancesFromTheNextFrame) {
  float second = 0;
  // Lives outside the callback so the reference outlasts the call that creates the second tween.
  TweenRef next;
  ValueTo(1, 0).OnComplete([&] {
    j.push_back("first done");
    next = Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1, 0.5f)
               .SetEase(Ease::Linear)
               .OnComplete([&] { j.push_back("second done"); });
  });
  Frames(1);
  EXPECT_EQ(j, (Journal{"first done"}));
  // Added during the walk, the new tween isn't advanced in the same frame.
  EXPECT_EQ(second, 0);
  Frames(1);
  // One frame of 1/60 s in a tween of 0.5 s is 1/30 of the way.
  EXPECT_NEAR(second, 1.0f / 30, 1e-4f);
  Seconds(0.5f);
  EXPECT_EQ(j, (Journal{"first done", "second done"}));
}

TEST_F(TweenTest, CallbackMayKillOtherTweensOfTheWalk) {
  float later = 0;
  // Started before the other two, so its callback removes them before their first advance in this
  // walk.
  ValueTo(1, 1).OnUpdate([&] {
    Tweens::Kill(rt);
    Tweens::KillById("later", true);
  });
  Tweens::Scale(rt, 5, 1);
  Tweens::To([&] { return later; }, [&](float v) { later = v; }, 2, 1).SetId("later").OnComplete([&] {
    j.push_back("later done");
  });
  Frames(1);
  // Killed without completion before it wrote anything, so the scale is still the original 1.
  EXPECT_EQ(rt->localScale, Vector2(1, 1));
  // Killed with completion, so the end value is written and the journal entry made during the same
  // frame.
  EXPECT_EQ(later, 2);
  EXPECT_EQ(j, (Journal{"later done"}));
  // What remains is the tween whose callback did the killing.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, KillAllDropsEverythingWithoutCompleting) {
  bool completed = false;
  ValueTo(1, 1).OnComplete([&] { completed = true; });
  // A delayed call is held with the tweens, so KillAll must cancel it too, although it has no
  // value to write.
  Tweens::DelayedCall(0.1f, [&] { completed = true; });
  Tweens::KillAll();
  Seconds(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace Velorin
