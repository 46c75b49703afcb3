/*
 * Turns the text of an automation script into a list of commands, or into the first error, which
 * names its line. ParseScript cuts the text at newlines and hands each line to TokenizeScriptLine,
 * which gives words that remember whether they stood in quotes. A LineReader made for that one
 * line then picks the command by its first word, checks the word count before touching an
 * argument, and fills a ScriptCommand. Nothing is run here: object paths and dates are checked for
 * their form, while whether an object exists is left to the run.
 */
#include "platform/automation/automation_script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/automation/automation_path.h"
#include "platform/engine/calendar.h"

namespace Velorin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

using Words = std::vector<ScriptWord>;

// A carriage return counts as a space, so a file with CRLF line ends reads the same as one with
// LF.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The whole word must be the number: "12x" stops early and fails, and a value too large for int
// fails too. from_chars takes a leading minus but no plus, so "-5" passes, "+5" does not, and
// callers that need a range check it themselves.
bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The text of `type`: the rest of the line after the path, as written (quotes kept literal
// unless the whole rest is one quoted word).
std::string RestAfterWords(std::string_view line, std::size_t words) {
  std::size_t i = 0;
  // Steps over words by the tokenizer's rules, and the two must stay in step: a quoted word ends
  // at its closing quote even with no space after it, and a backslash takes the next character
  // along, so \" does not end the word.
  for (std::size_t w = 0; w < words; ++w) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    bool quoted = i < line.size() && line[i] == '"';
    if (quoted) {
      ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      ++i;
    } else {
      while (i < line.size() && !IsSpace(line[i])) ++i;
    }
  }
  while (i < line.size() && IsSpace(line[i])) ++i;
  // Trailing carriage returns go but trailing spaces stay, since they are part of the text. `type
  // A/B hello  world` gives "hello  world" with both inner spaces.
  std::size_t end = line.size();
  while (end > i && line[end - 1] == '\r') --end;
  return i < end ? std::string(line.substr(i, end - i)) : std::string();
}

// Reads the words of one line into a command; every method returns false with `error` set
// when the line does not read.
class LineReader {
 public:
  // Keeps a view and a reference, not copies: the line and its words must outlive the reader.
  // There must be at least one word, because Read looks at the first unasked.
  LineReader(std::string_view line, const Words& words) : line_(line), w_(words) {}

  std::string error;

  // Each chain runs left to right and stops at the first false. Shape comes first so that the
  // indexes after it exist, and Op comes last and always succeeds. On failure the command may be
  // half filled, so the caller must drop it.
  bool Read(ScriptCommand& c) {
    const std::string& op = w_[0].text;
    if (op == "wait") return Shape(2, "wait SECONDS") && Seconds(1, c.seconds) && Op(c, ScriptOp::Wait);
    if (op == "frames") return Shape(2, "frames N") && Frames(1, c.number) && Op(c, ScriptOp::Frames);
    if (op == "tap") return Shape(2, "tap PATH") && Path(1, c.path) && Op(c, ScriptOp::Tap);
    if (op == "tap-text")
      return Shape(3, "tap-text PATH \"TEXT\"") && Path(1, c.path) && Text(2, c.text) &&
             Op(c, ScriptOp::TapText);
    if (op == "tap-link")
      return Shape(3, "tap-link PATH \"ID\"") && Path(1, c.path) && Text(2, c.text) &&
             Op(c, ScriptOp::TapLink);
    if (op == "type") {
      if (w_.size() < 3) return Usage("type PATH TEXT");
      // With exactly three words the decoded word is used, so a quoted text gets its escapes; with
      // more, the raw line is cut instead, because the words no longer tell how many spaces stood
      // between them.
      c.text = w_.size() == 3 ? w_[2].text : RestAfterWords(line_, 2);
      return Path(1, c.path) && Op(c, ScriptOp::Type);
    }
    if (op == "key") {
      if (!Shape(2, "key NAME")) return false;
      // A quoted name is turned into None and so fails like an unknown key.
      c.key = w_[1].quoted ? Key::None : KeyFromName(w_[1].text);
      if (c.key == Key::None)
        return Fail("no key is named \"" + w_[1].text +
                    "\"; keys are 0-9, A-Z, Space, Enter, Escape, Backspace, Delete, Tab, Left, Right, Up, "
                    "Down, Home, End");
      return Op(c, ScriptOp::Key);
    }
    if (op == "swipe")
      return Shape(6, "swipe X1 Y1 X2 Y2 SECONDS") && Coordinate(1, c.x1) && Coordinate(2, c.y1) &&
             Coordinate(3, c.x2) && Coordinate(4, c.y2) && Seconds(5, c.seconds) && Op(c, ScriptOp::Swipe);
    if (op == "print") {
      // The special forms need both the bare keyword and the right word count. Otherwise the word
      // is an object path: `print "targets"` and `print pref` print labels at the paths targets
      // and pref.
      if (w_.size() == 3 && Bare(1, "pref")) {
        c.path = w_[2].text;
        return Op(c, ScriptOp::PrintPref);
      }
      if (w_.size() == 3 && Bare(1, "rect")) return Path(2, c.path) && Op(c, ScriptOp::PrintRect);
      if (w_.size() == 2 && Bare(1, "targets")) return Op(c, ScriptOp::PrintTargets);
      if (w_.size() == 2 && Bare(1, "labels")) return Op(c, ScriptOp::PrintLabels);
      return Shape(2, "print PATH") && Path(1, c.path) && Op(c, ScriptOp::Print);
    }
    if (op == "pref") {
      if (w_.size() == 4 && Bare(1, "set")) {
        // A preference key is taken as written, without the check for object paths.
        c.path = w_[2].text;
        return Text(3, c.text) && Op(c, ScriptOp::SetPref);
      }
      if (w_.size() == 4 && Bare(1, "set-int")) {
        c.path = w_[2].text;
        if (!ParseInt(w_[3].text, c.number)) return Fail("\"" + w_[3].text + "\" is not a whole number");
        return Op(c, ScriptOp::SetPrefInt);
      }
      return Usage("pref set KEY \"TEXT\" or pref set-int KEY N");
    }
    if (op == "today") {
      if (!Shape(2, "today YYYY-MM-DD or today +N or today -N")) return false;
      const std::string& word = w_[1].text;
      // The sign is cut off before parsing because ParseInt refuses a plus. A second sign, as in
      // "--5", leaves -5 and is caught by the check for negatives. `today -3` stores -3 in number
      // and leaves text empty; a date fills text instead.
      if (!word.empty() && (word[0] == '+' || word[0] == '-') && !w_[1].quoted) {
        int days = 0;
        if (!ParseInt(word.substr(1), days) || days < 0 || days > kMaxDaysMoved)
          return Fail("\"" + word + "\" is not a number of days from 0 to " + std::to_string(kMaxDaysMoved));
        c.number = word[0] == '-' ? -days : days;
        return Op(c, ScriptOp::Today);
      }
      if (!Calendar::ParseDate(word)) return Fail("\"" + word + "\" is not a date written YYYY-MM-DD");
      c.text = word;
      return Op(c, ScriptOp::Today);
    }
    if (op == "expect") {
      if (w_.size() < 2) return Usage("expect EXPECTATION");
      return Expect(1, c.expect) && Op(c, ScriptOp::Expect);
    }
    if (op == "wait-until") {
      if (w_.size() < 3) return Usage("wait-until SECONDS EXPECTATION");
      return Seconds(1, c.seconds) && Expect(2, c.expect) && Op(c, ScriptOp::WaitUntil);
    }
    if (op == "online-idle")
      return Shape(2, "online-idle SECONDS") && Seconds(1, c.seconds) && Op(c, ScriptOp::OnlineIdle);
    if (op == "screenshot") return Shape(2, "screenshot FILE.png") && Op(c, ScriptOp::Screenshot, w_[1].text);
    if (op == "quit") return Shape(1, "quit") && Op(c, ScriptOp::Quit);
    return Fail("cannot read \"" + std::string(line_) + "\"");
  }

 private:
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
  bool Usage(const char* usage) {
    return Fail("cannot read \"" + std::string(line_) + "\"; it is written " + usage);
  }
  // Usage always returns false, so a wrong word count sets the error and ends the chain in one
  // expression.
  bool Shape(std::size_t n, const char* usage) { return w_.size() == n || Usage(usage); }
  bool Op(ScriptCommand& c, ScriptOp op) {
    c.op = op;
    return true;
  }
  bool Op(ScriptCommand& c, ScriptOp op, const std::string& path) {
    c.path = path;
    return Op(c, op);
  }
  // A keyword, written without quotes.
  bool Bare(std::size_t i, std::string_view word) const { return !w_[i].quoted && w_[i].text == word; }

  bool Path(std::size_t i, std::string& out) {
    std::string why = CheckObjectPath(w_[i].text);
    if (!why.empty()) return Fail(why);
    out = w_[i].text;
    return true;
  }
  // Cannot fail; it returns true so that it fits into the chains.
  bool Text(std::size_t i, std::string& out) {
    out = w_[i].text;
    return true;
  }
  // Sets no error, so callers must report the failure. The isfinite test is needed because
  // from_chars also reads "inf" and "nan".
  bool Number(std::size_t i, float& out) {
    const std::string& s = w_[i].text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
  }
  bool Seconds(std::size_t i, float& out) {
    if (Number(i, out) && out >= 0 && out <= kMaxSeconds) return true;
    return Fail("a time is seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + ", not \"" +
                w_[i].text + "\"");
  }
  // Has no range: negative and fractional values pass.
  bool Coordinate(std::size_t i, float& out) {
    return Number(i, out) || Fail("\"" + w_[i].text + "\" is not a coordinate");
  }
  bool Frames(std::size_t i, int& out) {
    if (ParseInt(w_[i].text, out) && out >= 0 && out <= kMaxFrames) return true;
    return Fail("frames takes a count from 0 to " + std::to_string(kMaxFrames) + ", not \"" + w_[i].text +
                "\"");
  }
  bool Count(std::size_t i, int& out) {
    if (ParseInt(w_[i].text, out) && out >= 0) return true;
    return Fail("\"" + w_[i].text + "\" is not a count");
  }
  bool Flag(std::size_t i, bool& out) {
    if (Bare(i, "true") || Bare(i, "false")) {
      out = w_[i].text == "true";
      return true;
    }
    return Fail("expected true or false, not \"" + w_[i].text + "\"");
  }

  // An expectation in the words from `i` on.
  bool Expect(std::size_t i, Expectation& e) {
    // Counts the words of the expectation alone, so expect and wait-until share this code.
    // `wait-until 5 pref K absent` has five words and i = 2, which gives n = 3. The caller makes
    // sure that word i exists.
    std::size_t n = w_.size() - i;
    auto shape = [&](std::size_t words, const char* usage) { return n == words || Usage(usage); };
    // Keywords are tried before paths, so an object whose whole path is pref, music, effect, log
    // or no-log must be quoted: `expect "pref" active true`.
    if (Bare(i, "pref")) {
      if (!shape(3, "pref KEY \"TEXT\" or pref KEY absent")) return false;
      e.path = w_[i + 1].text;
      // Quotes decide: a bare absent means no such preference, "absent" in quotes is a text to
      // compare. The word lands in text either way, so kind must be looked at first.
      e.kind = Bare(i + 2, "absent") ? ExpectKind::PrefAbsent : ExpectKind::Pref;
      return Text(i + 2, e.text);
    }
    if (Bare(i, "music")) {
      if (!shape(2, "music \"NAME\" or music none")) return false;
      e.kind = Bare(i + 1, "none") ? ExpectKind::NoMusic : ExpectKind::Music;
      return Text(i + 1, e.text);
    }
    if (Bare(i, "effect")) {
      e.kind = ExpectKind::Effect;
      return shape(3, "effect \"NAME\" N") && Text(i + 1, e.text) && Count(i + 2, e.count);
    }
    if (Bare(i, "log") || Bare(i, "no-log")) {
      e.kind = w_[i].text == "log" ? ExpectKind::Log : ExpectKind::NoLog;
      return shape(2, "log \"TEXT\" or no-log \"TEXT\"") && Text(i + 1, e.text);
    }
    const char* usage = "PATH text|text-contains|active|children|on|sprite VALUE";
    if (n != 3) return Usage(usage);
    if (!Path(i, e.path)) return false;
    const ScriptWord& what = w_[i + 1];
    if (what.quoted) return Usage(usage);
    if (what.text == "text") return Kind(e, ExpectKind::Text) && Text(i + 2, e.text);
    if (what.text == "text-contains") return Kind(e, ExpectKind::TextContains) && Text(i + 2, e.text);
    if (what.text == "active") return Kind(e, ExpectKind::Active) && Flag(i + 2, e.flag);
    if (what.text == "on") return Kind(e, ExpectKind::On) && Flag(i + 2, e.flag);
    if (what.text == "children") return Kind(e, ExpectKind::Children) && Count(i + 2, e.count);
    if (what.text == "sprite") return Kind(e, ExpectKind::Sprite) && Text(i + 2, e.text);
    return Usage(usage);
  }
  bool Kind(Expectation& e, ExpectKind kind) {
    e.kind = kind;
    return true;
  }

  std::string_view line_;
  const Words& w_;
};

}  // namespace

// Escapes and quotes count only in a word that begins with a quote; elsewhere they are plain
// characters, so a\nb stays four characters long. An empty pair of quotes still yields a word,
// which lets an empty text be given as an argument.
Result<std::vector<ScriptWord>> TokenizeScriptLine(std::string_view line) {
  using R = Result<std::vector<ScriptWord>>;
  std::vector<ScriptWord> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    ScriptWord word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash at the very end has nothing to escape; leaving the loop here reports the
          // word as not closed.
          if (i == line.size()) break;
          char e = line[i++];
          switch (e) {
            case 'n':
              c = '\n';
              break;
            case 't':
              c = '\t';
              break;
            case '"':
            case '\\':
              c = e;
              break;
            default:
              return R::Fail(std::string("unknown escape \\") + e +
                             "; a quoted word takes \\n, \\t, \\\" and \\\\");
          }
        }
        word.text += c;
      }
      if (!closed) return R::Fail("a quoted word is not closed");
    } else {
      while (i < line.size() && !IsSpace(line[i])) word.text += line[i++];
    }
    words.push_back(std::move(word));
  }
  return R::Ok(std::move(words));
}

Result<Script> ParseScript(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Script script;
  int lineNumber = 0;
  std::size_t start = 0;
  // The bound includes the size, and the last line moves start one past it to end the loop.
  // "quit\n" has size 5: the second pass starts at 5, sees an empty line and sets start to 6.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNumber;

    auto fail = [&](const std::string& why) {
      return Result<Script>::Fail("line " + std::to_string(lineNumber) + ": " + why);
    };
    // The length is counted in bytes, before tokenizing, and covers comments and a trailing
    // carriage return.
    if (line.size() > kMaxLineLength)
      return fail("the line is longer than " + std::to_string(kMaxLineLength) + " characters");
    auto tokens = TokenizeScriptLine(line);
    if (!tokens) return fail(tokens.error());
    const auto& w = tokens.value();
    // Blank lines must be skipped before the reader is made, as it needs a first word. They still
    // count in lineNumber, so errors name the line as an editor shows it. A quoted "#" does not
    // start a comment.
    if (w.empty() || (!w[0].quoted && w[0].text.starts_with("#"))) continue;

    ScriptCommand c;
    c.line = lineNumber;
    LineReader reader(line, w);
    if (!reader.Read(c)) return fail(reader.error);
    script.push_back(std::move(c));
  }
  return Result<Script>::Ok(std::move(script));
}

}  // namespace Velorin
