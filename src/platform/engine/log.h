#pragma once
// The engine's log: information, warning and error lines, each with an optional context
// object. Lines go to standard error unless a sink is installed; tests install a LogCapture to
// read the exact lines that the game writes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view message, const GameObject* context = nullptr);
  static void Warning(std::string_view message, const GameObject* context = nullptr);
  static void Error(std::string_view message, const GameObject* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const GameObject* context = nullptr);

  // Replaces the sink and returns the previous one; an empty sink restores standard error.
  static Sink SetSink(Sink sink);
  static const char* LevelName(LogLevel level);
  // Writes a line as the log does without a sink, for a sink that passes lines on.
  static void WriteToStandardError(const LogLine& line);
};

// Collects every line written while it lives, then restores the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view message) const;
  // True when some line of that level starts with the given text.
  bool ContainsPrefix(LogLevel level, std::string_view prefix) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace Velorin
