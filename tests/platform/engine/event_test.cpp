/*
 * Raises small events and records which listeners ran, in what order and how often. Most of the
 * cases change the listener list from inside a listener, where a removal takes effect at once but
 * an addition waits for the next raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/event.h"

namespace Velorin {
namespace {

TEST(EventTest, ListenersRunInOrderOfAdding) {
  Event<int> e;
  std::vector<int> seen;
  e.Add([&](int v) { seen.push_back(v * 1); });
  e.Add([&](int v) { seen.push_back(v * 10); });
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(EventTest, AListenerMayRemoveItselfAndOthersWhileRaised) {
  Event<> e;
  std::vector<int> seen;
  // Declared before the lambdas, which capture them by reference and read the ids only when
  // raised.
  ListenerId first = 0, third = 0;
  first = e.Add([&] {
    seen.push_back(1);
    e.Remove(first);
    e.Remove(third);
  });
  e.Add([&] { seen.push_back(2); });
  third = e.Add([&] { seen.push_back(3); });
  e.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // The first raise gave 1 and 2, with the third removed before its turn; this one adds just
  // another 2.
  e.Raise();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, AListenerAddedWhileRaisedWaitsForTheNextRaise) {
  Event<> e;
  int late = 0;
  e.Add([&] { e.Add([&] { ++late; }); });
  e.Raise();
  EXPECT_EQ(late, 0);
  e.Raise();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, ACopyStartsWithoutListeners) {
  Event<> e;
  e.Add([] {});
  Event<> copy = e;
  EXPECT_FALSE(copy.HasListeners());
  EXPECT_TRUE(e.HasListeners());
}

}  // namespace
}  // namespace Velorin
