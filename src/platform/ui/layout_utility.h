#pragma once
// The sizes that layout groups and fitters ask of an object: minimum, preferred and flexible
// along an axis. Components that have an opinion implement LayoutSource; the answer for an
// object is the value of the source with the highest priority, and among sources of equal
// priority the largest. A value below 0 is no opinion. Layout components compute on demand, so
// a group can ask a child whose own layout has not run yet in this frame.
namespace Velorin {

class RectTransform;

enum class Axis { Horizontal = 0, Vertical = 1 };

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual float MinSize(Axis) const { return -1; }
  virtual float PreferredSize(Axis) const { return -1; }
  virtual float FlexibleSize(Axis) const { return -1; }
  // All three at once; sources that compute them together override this.
  virtual LayoutSizes Sizes(Axis axis) const {
    return {MinSize(axis), PreferredSize(axis), FlexibleSize(axis)};
  }
  virtual int layoutPriority() const { return 0; }
  // True on a LayoutElement that takes its object out of its parent's layout.
  virtual bool IgnoresLayout() const { return false; }
};

namespace LayoutUtility {

// All three sizes in one look at the object's components; the preferred size is never below the
// minimum.
LayoutSizes GetSizes(const RectTransform* rect, Axis axis);

float GetMinSize(const RectTransform* rect, Axis axis);
// Never below the minimum size.
float GetPreferredSize(const RectTransform* rect, Axis axis);
float GetFlexibleSize(const RectTransform* rect, Axis axis);
// True when an enabled source of the object asks to be left out of layout groups.
bool IgnoresLayout(const RectTransform* rect);

}  // namespace LayoutUtility
}  // namespace Velorin
