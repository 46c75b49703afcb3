// The content command line: converts the older data sets, exports the quiz data as one line,
// checks for missing pictures, and previews difficulties and quizzes for content authors.
#include <iostream>
#include <string>
#include <vector>

#include "content/tools/content_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Velorin::ContentCommands::Run(args, std::cout, std::cerr);
}
