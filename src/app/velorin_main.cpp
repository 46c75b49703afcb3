// The game. Until the frontends exist it builds an empty world and runs a few frames.
#include "platform/engine/world.h"

int main() {
  Velorin::World world;
  world.StepFrames(3, 1.0f / 60);
  return 0;
}
