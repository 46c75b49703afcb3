// The developer commands that build the quiz data file.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("velorin-content: no commands yet");
  return 0;
}
