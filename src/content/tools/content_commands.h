#pragma once
// The content command line: each developer command, and the authoring aids, as one subcommand.
// Every command runs in a world of its own with the game's content managers, over a resource
// folder of choice, with preferences kept in memory so that no player setting changes.
#include <ostream>
#include <string>
#include <vector>

namespace Velorin {

class ContentCommands {
 public:
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;  // the command ran and failed, or found problems
  static constexpr int kUsage = 2;   // the command line itself is wrong

  // Runs one command line, without the program's name. Results and help go to `out`, errors of
  // the command line to `err`, log lines through the engine log. Returns the exit status.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace Velorin
