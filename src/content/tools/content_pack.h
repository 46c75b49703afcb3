#pragma once
// Writes the pack's text files from what the content pipeline assembled: the quiz data and the
// seven UI text files are read into their records (so every field is checked for its type) and
// written again by our own writer, indented, in declaration order.
#include <filesystem>
#include <string>

#include "platform/engine/result.h"

namespace Velorin {

class ContentPack {
 public:
  // Reads `from`/quizdata.json and `from`/localization/strings-<tag>.json for every language;
  // writes `resources`/QuizData-en.txt and `resources`/localization/strings-<tag>.txt. Nothing is
  // written unless every input reads, and the files are replaced all together or not at all.
  // Returns the number of files written.
  static Result<int> Write(const std::filesystem::path& from, const std::filesystem::path& resources);
};

}  // namespace Velorin
