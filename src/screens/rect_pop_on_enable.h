#pragma once
// A staggered pop-in: each time its object shows, the rectangle collapses, grows back to its
// designed size after a delay that grows with its place among its siblings, and only then shows
// its children. Siblings that carry it pop in one after another, 0.1 s apart.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class RectTransform;

class RectPopOnEnable : public Component {
 public:
  static constexpr float kFirstDelay = 0.2f;
  static constexpr float kStagger = 0.1f;
  static constexpr float kGrowDuration = 0.2f;

  RectTransform* rt = nullptr;
  Vector2 startSizeDelta{};  // the rectangle's size offsets as designed

  void Awake() override;
  void OnEnable() override;
  void VisitReferences(ReferenceMap& map) override { map(rt); }

 private:
  void ShowChildren(bool show);
};

}  // namespace Velorin
