#pragma once
// The kinds of UI component the scene drawer looks for on every object at every frame. Each sets
// its bit (Component::AddKinds) when it is made, so the walk finds them by a test of bits instead
// of a dynamic_cast per component and kind.
#include <cstdint>

namespace Velorin::ComponentKind {

inline constexpr std::uint8_t kGraphic = 1;
inline constexpr std::uint8_t kRectMask = 2;
inline constexpr std::uint8_t kChildOverlay = 4;  // a component that is also a ChildOverlay
inline constexpr std::uint8_t kCanvasGroup = 8;

}  // namespace Velorin::ComponentKind
