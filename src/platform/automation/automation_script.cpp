#include "platform/automation/automation_script.h"

#include <charconv>

namespace Velorin {
namespace {

bool ParseFloat(const std::string& s, float& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// The text of `type`: the rest of the line after the path, as written (quotes kept literal
// unless the whole rest is one quoted word).
std::string RestAfterWords(std::string_view line, std::size_t words) {
  std::size_t i = 0;
  for (std::size_t w = 0; w < words; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool quoted = i < line.size() && line[i] == '"';
    if (quoted) {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() ? std::string(line.substr(i)) : std::string();
}

}  // namespace

Result<std::vector<std::string>> TokenizeScriptLine(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) return Result<std::vector<std::string>>::Fail("a quoted word is not closed");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return Result<std::vector<std::string>>::Ok(std::move(words));
}

Result<Script> ParseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNumber;

    auto fail = [&](const std::string& why) {
      return Result<Script>::Fail("line " + std::to_string(lineNumber) + ": " + why);
    };
    auto tokens = TokenizeScriptLine(line);
    if (!tokens) return fail(tokens.error());
    const auto& w = tokens.value();
    if (w.empty() || w[0].starts_with("#")) continue;

    ScriptCommand c;
    c.line = lineNumber;
    const std::string& op = w[0];
    auto need = [&](std::size_t n) { return w.size() == n; };
    if (op == "wait" && need(2) && ParseFloat(w[1], c.seconds) && c.seconds >= 0) {
      c.op = ScriptOp::Wait;
    } else if (op == "frames" && need(2) && ParseInt(w[1], c.frames)) {
      c.op = ScriptOp::Frames;
    } else if (op == "tap" && need(2)) {
      c.op = ScriptOp::Tap;
      c.path = w[1];
    } else if (op == "type" && w.size() >= 3) {
      c.op = ScriptOp::Type;
      c.path = w[1];
      c.text = w.size() == 3 ? w[2] : RestAfterWords(line, 2);
    } else if (op == "swipe" && need(6) && ParseFloat(w[1], c.x1) && ParseFloat(w[2], c.y1) &&
               ParseFloat(w[3], c.x2) && ParseFloat(w[4], c.y2) && ParseFloat(w[5], c.seconds)) {
      c.op = ScriptOp::Swipe;
    } else if (op == "print" && need(2)) {
      c.op = ScriptOp::Print;
      c.path = w[1];
    } else if (op == "expect" && need(4) && w[2] == "text") {
      c.op = ScriptOp::ExpectText;
      c.path = w[1];
      c.text = w[3];
    } else if (op == "expect" && need(4) && w[2] == "active" && (w[3] == "true" || w[3] == "false")) {
      c.op = ScriptOp::ExpectActive;
      c.path = w[1];
      c.active = w[3] == "true";
    } else if (op == "screenshot" && need(2)) {
      c.op = ScriptOp::Screenshot;
      c.path = w[1];
    } else if (op == "quit" && need(1)) {
      c.op = ScriptOp::Quit;
    } else {
      return fail("cannot read \"" + std::string(line) + "\"");
    }
    script.push_back(std::move(c));
  }
  return Result<Script>::Ok(std::move(script));
}

}  // namespace Velorin
