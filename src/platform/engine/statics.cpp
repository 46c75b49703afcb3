/*
 * Collects reset callbacks in a function-local list, which exists by the time any static object
 * registers during start-up.
 */
#include "platform/engine/statics.h"

#include <vector>

namespace Velorin {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Statics::OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
  for (auto& r : Resets()) r();
}

}  // namespace Velorin
