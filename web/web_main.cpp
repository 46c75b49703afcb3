// The page's entry point. The game's main runs across many turns of the browser's event loop (its
// frame loop yields to the browser), and Emscripten reports no exit for a main that returns
// after yielding: this one exits with the game's code, so the page hears it.
#include <cstdlib>

int VelorinGameMain(int argc, char** argv);

int main(int argc, char** argv) { std::exit(VelorinGameMain(argc, argv)); }
