/*
 * Turns each log call into a LogLine and hands it to the installed sink, or to standard error when
 * none is set. Info, Warning and Error all go through Write, which shares one mutex with SetSink,
 * so a sink is not swapped out in the middle of a call. LogCapture plugs into the same slot with a
 * sink that stores lines for its queries.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>

#include "platform/engine/game_object.h"

namespace Velorin {
namespace {

// Worker threads of the network clients may log too, so the sink is guarded.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

void WriteToStderr(const LogLine& line) {
  if (line.context.empty()) {
    std::fprintf(stderr, "[%s] %s\n", Log::LevelName(line.level), line.message.c_str());
  } else {
    std::fprintf(stderr, "[%s] %s (%s)\n", Log::LevelName(line.level), line.message.c_str(),
                 line.context.c_str());
  }
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message, const GameObject* context) {
  LogLine line{level, std::string(message), context ? context->name : std::string()};
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // Runs with the mutex held, so a sink gets one line at a time. It must not log or call SetSink
    // itself, as std::mutex is not recursive; WriteToStandardError takes no lock and can be used.
    CurrentSink()(line);
  } else {
    WriteToStderr(line);
  }
}

void Log::Info(std::string_view message, const GameObject* context) {
  Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const GameObject* context) {
  Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const GameObject* context) {
  Write(LogLevel::Error, message, context);
}

void Log::WriteToStandardError(const LogLine& line) { WriteToStderr(line); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  // The sink holds this, so the capture must stay at its address until its destructor has replaced
  // the sink. Nested captures must end in reverse order to put the right sink back.
  previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.message);
  return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
  for (const auto& l : lines_)
    if (l.level == level && l.message == message) return true;
  return false;
}

bool LogCapture::ContainsPrefix(LogLevel level, std::string_view prefix) const {
  for (const auto& l : lines_)
    if (l.level == level && std::string_view(l.message).starts_with(prefix)) return true;
  return false;
}

}  // namespace Velorin
