#pragma once
// The game's two scenes: the start scene (index 0) with the splash, and the main scene (index 1)
// with the managers and every screen.
namespace Velorin {

class Scene;
class World;

inline constexpr int kStartSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

void BuildStartScene(Scene& scene);
void BuildMainScene(Scene& scene);
// Registers both scenes with the world.
void RegisterScenes(World& world);

}  // namespace Velorin
