// The page's entry point. The game's main runs across many turns of the browser's event loop (its
// frame loop yields to the browser), and Emscripten reports no exit for a main that returns
// after yielding: this one exits with the game's code, so the page hears it.
#include <emscripten.h>

#include <cstdlib>

int VelorinGameMain(int argc, char** argv);

int main(int argc, char** argv) {
  // The runtime's start (the resource folder unpacked, the stores read) and the game's own are
  // separate tasks for the browser.
  emscripten_sleep(0);
  std::exit(VelorinGameMain(argc, argv));
}
