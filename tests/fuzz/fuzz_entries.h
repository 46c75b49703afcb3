#pragma once
// One entry per fuzz target: it hands a whole input to one of the game's readers and stops the
// process when the reader breaks a promise of its header. The libFuzzer programs call these, and
// so does the replay test of the ordinary test program, which runs every committed input again.
//
// Crashes, sanitizer reports and failed checks are what a fuzzer finds; a reader that refuses its
// input with an error is doing its job. Each entry is header-only so that both programs compile
// it without a library of their own.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "content/quiz_data.h"
#include "content/tools/csv.h"
#include "content/tools/legacy_data.h"
#include "localization/localization.h"
#include "platform/automation/automation_script.h"
#include "platform/backend/backend_answers.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resources.h"

#ifndef VELORIN_FIXTURES
#error "VELORIN_FIXTURES must name tests/fixtures: the legacy target copies a picture from there"
#endif

namespace Velorin::Fuzz {

// Stops the process the way a sanitizer would, so libFuzzer saves the input and the replay test
// fails on it.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Readers log every refused input; millions of such lines only slow a fuzzer down.
class QuietLog {
 public:
  QuietLog() : previous_(Log::SetSink([](const LogLine&) {})) {}
  ~QuietLog() { Log::SetSink(std::move(previous_)); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Sink previous_;
};

// A folder of this process under the system's temporary folder, made on first use and removed at
// exit. It holds the files that the readers which only take paths are given.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "velorin-fuzz-XXXXXX").string();
      Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp could not make a scratch folder");
      path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// The old file is removed first: ext4 flushes a file to disk when it is closed after being
// truncated, which slowed the file-reading targets down to a hundred inputs a second.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "could not write a scratch file");
}

// Whether the text is well-formed UTF-8; the JSON checks below only hold for such input.
inline bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    }
    if (length == 0 || i + length > text.size()) return false;
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// A record whose text the mapper reads must write a text that reads back to the same record:
// the content tools rewrite these files, and the game reads what they wrote.
template <class T>
void CheckRoundTrip(std::string_view text) {
  auto read = Json::Read<T>(text);
  if (!read) {
    Check(!read.error().empty(), "a refused document has an error text");
    return;
  }
  for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Indented}) {
    const std::string written = Json::Write(read.value(), style);
    auto again = Json::Read<T>(written);
    Check(again.ok(), "a written record reads back");
    Check(Json::Write(again.value(), style) == written, "a written record reads back unchanged");
  }
}

// The quiz data file, read as GameManager reads "QuizData-en", with the texts a screen asks for.
inline void FuzzQuizData(std::string_view input) {
  QuietLog quiet;
  CheckRoundTrip<VelorinGameData>(input);
  auto data = Json::Read<VelorinGameData>(input);
  if (!data) return;
  for (const QuizCategory& category : data->categories) {
    (void)category.GetLocalizedName();
    for (const QuizQuestion& question : category.questions) {
      for (int i = 0; i < kContentLanguageCount; ++i) {
        const auto language = static_cast<ContentLanguage>(i);
        (void)question.QuestionTextIn(language);
        (void)question.AnswerTextIn(language);
        (void)question.ClassificationTextIn(language);
        (void)question.SubCategoryTextIn(language);
      }
    }
  }
}

// One language's UI texts, read as LocalizationManager reads "localization/strings-<tag>".
inline void FuzzLocalization(std::string_view input) {
  QuietLog quiet;
  CheckRoundTrip<Localization>(input);
}

// The older data sets. The one input stands for all three texts: each record reads only its own
// member, so a document with "oldQuizData", "oldMedicineData" and "oldSrcData" feeds every step
// of the conversion, pins included. The pictures that the legacy fixture names are stood in for by
// a 2×2 one, which decodes a thousand times faster than the fixture's own.
inline void FuzzLegacyData(std::string_view input) {
  QuietLog quiet;
  static const std::filesystem::path folder = [] {
    const std::filesystem::path resources = ScratchFolder() / "legacy";
    std::filesystem::create_directories(resources / "jpg");
    for (const char* picture : {"skull.png", "thigh.png"})
      std::filesystem::copy_file(std::filesystem::path(VELORIN_FIXTURES) / "resources/jpg/quad.png",
                                 resources / "jpg" / picture,
                                 std::filesystem::copy_options::overwrite_existing);
    return resources;
  }();
  for (const char* name : {"Velorin.txt", "Medicine.txt", "Source.txt"}) WriteFile(folder / name, input);

  const std::filesystem::path previousRoot = Resources::Root();
  Resources::SetRoot(folder);
  auto converted = LegacyData::Convert();
  Resources::SetRoot(previousRoot);
  if (!converted) return;
  // The file the conversion writes is what the next build packages as the quiz data.
  const std::string text = LegacyData::FileText(converted.value());
  auto reread = Json::Read<VelorinGameData>(text);
  Check(reread.ok(), "the converted file reads as quiz data");
  Check(LegacyData::FileText(reread.value()) == text, "the converted file reads back unchanged");
}

// A record with no fields: reading into it checks that a document is an object, nothing more.
struct AnyObject {
  static constexpr auto kFields = std::make_tuple();
};

// The delimiter-separated reader, as the content tools call it, and its JSON form.
inline void FuzzCsv(std::string_view input) {
  QuietLog quiet;
  auto rows = CSV::Parse(input, '\n', '|');
  Check(!(rows.value && rows.error), "a parse gives rows or an error, not both");
  if (rows.value) {
    const std::size_t columns = rows.value->empty() ? 0 : rows.value->front().size();
    for (const CsvRow& row : *rows.value) Check(row.size() == columns, "every row has every column");
  }
  auto json = CSV::ToJson(input);
  Check(!(json.value && json.error), "a conversion gives JSON or an error, not both");
  // Cells stay bytes as they were, so only UTF-8 input has to give JSON that reads.
  if (json.value && *json.value != "null" && IsUtf8(input))
    Check(Json::Read<std::vector<AnyObject>>(*json.value).ok(), "the JSON of a CSV text reads back");
}

// The automation script reader. A script that parses must be one the runner can finish: every
// wait and swipe lasts a finite time.
inline void FuzzAutomationScript(std::string_view input) {
  auto script = ParseScript(input);
  if (!script) {
    Check(script.error().starts_with("line "), "a refused script names its line");
    return;
  }
  int previousLine = 0;
  for (const ScriptCommand& command : script.value()) {
    Check(command.line > previousLine, "commands keep the order of their lines");
    previousLine = command.line;
    if (command.op == ScriptOp::Wait || command.op == ScriptOp::Swipe)
      Check(std::isfinite(command.seconds), "a wait or swipe lasts a finite time");
  }
}

// The picture decoder takes files only, so the bytes go to a scratch file first; both the still
// and the animated reader see every input.
inline void FuzzImageDecoder(std::string_view input) {
  QuietLog quiet;
  const std::filesystem::path file = ScratchFolder() / "picture";
  WriteFile(file, input);
  if (TexturePtr texture = ImageDecoder::DecodeImage(file, "fuzz")) {
    Check(texture->width() > 0 && texture->height() > 0, "a decoded picture has a size");
    Check(texture->pixels().size() ==
              static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()),
          "a decoded picture holds every pixel");
  }
  if (auto preview = ImageDecoder::DecodeAnimation(file, "fuzz")) {
    Check(!preview->frames.empty(), "a decoded animation has frames");
    Check(preview->frames.size() == preview->delays.size(), "every frame has a delay");
  }
}

// The member the device sign-in's log form must never show.
struct SessionToken {
  std::string authToken;
  static constexpr auto kFields = std::make_tuple(JsonField("authToken", &SessionToken::authToken));
};

// The game server's answers as the backend client reads them: whatever arrives over the network,
// each reader gives a value or an error, and what it hands on for the log is JSON in which the
// session token reads "<redacted>".
inline void FuzzBackendAnswers(std::string_view input) {
  QuietLog quiet;
  auto isJson = [](const std::string& text) { return Json::Read<AnyObject>("{\"v\":" + text + "}").ok(); };
  if (auto device = BackendAnswers::ReadDeviceAuthentication(input)) {
    Check(isJson(device->redactedJson), "the logged sign-in answer is JSON");
    auto token = Json::Read<SessionToken>(device->redactedJson);
    Check(token.ok() && token->authToken == "<redacted>", "the logged sign-in answer hides its token");
  } else {
    Check(!device.error().empty(), "a refused sign-in answer has an error text");
  }
  (void)BackendAnswers::ReadSocialConnect(input);
  (void)BackendAnswers::ReadAccountDetails(input);
  (void)BackendAnswers::ReadGameFriends(input);
  if (auto board = BackendAnswers::ReadLeaderboardData(input))
    Check(isJson(board->dataJson), "a board's data is JSON");
  if (auto entries = BackendAnswers::ReadPlayerEntries(input))
    for (const auto& [code, entry] : entries->entryJson) Check(isJson(entry), "an own entry is JSON");
  HttpResponse response;
  response.status = 400;
  response.body = std::string(input);
  Check(isJson(BackendAnswers::ErrorsJson(response)), "the errors handed on are JSON");
}

// Every target by the name of its folders under tests/fuzz/corpus and tests/fuzz/regressions.
struct Target {
  const char* name;
  void (*entry)(std::string_view input);
};

inline constexpr Target kTargets[] = {
    {"quiz_data", &FuzzQuizData},
    {"localization", &FuzzLocalization},
    {"legacy_data", &FuzzLegacyData},
    {"csv", &FuzzCsv},
    {"automation_script", &FuzzAutomationScript},
    {"image_decoder", &FuzzImageDecoder},
    {"backend_answers", &FuzzBackendAnswers},
};

}  // namespace Velorin::Fuzz
