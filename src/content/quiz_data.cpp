/*
 * Chooses the text of a question or category for one of seven languages and loads a question's
 * picture. The accessors without a language argument ask the localization manager on each call,
 * then go through the variants that take one; questions look the field up in tables of member
 * pointers, categories in a switch. The texts come back as references into the record, so they
 * last no longer than it does. Texture takes its file name from the question text in the current
 * language.
 */
#include "content/quiz_data.h"

#include <array>

#include "localization/localization_manager.h"
#include "platform/engine/log.h"
#include "platform/resources/resources.h"
#include "platform/text/text_util.h"

namespace Velorin {
namespace {

using TextField = std::string QuizQuestion::*;
using Table = std::array<TextField, kContentLanguageCount>;

// Indexed by ContentLanguage: English, Spanish, French, Italian, Arabic, Chinese, Russian.
constexpr Table kQuestion{&QuizQuestion::question,        &QuizQuestion::question_SPANISH,
                          &QuizQuestion::question_FRENCH, &QuizQuestion::question_ITALIAN,
                          &QuizQuestion::question_ARABIC, &QuizQuestion::question_CHINESE,
                          &QuizQuestion::question_RUSSIAN};
// A new language needs an entry at the same place in each table: one left short still compiles,
// with a null member pointer in the gap.
constexpr Table kAnswer{&QuizQuestion::answer,        &QuizQuestion::answer_SPANISH,
                        &QuizQuestion::answer_FRENCH, &QuizQuestion::answer_ITALIAN,
                        &QuizQuestion::answer_ARABIC, &QuizQuestion::answer_CHINESE,
                        &QuizQuestion::answer_RUSSIAN};
constexpr Table kClassification{&QuizQuestion::classification,        &QuizQuestion::classification_SPANISH,
                                &QuizQuestion::classification_FRENCH, &QuizQuestion::classification_ITALIAN,
                                &QuizQuestion::classification_ARABIC, &QuizQuestion::classification_CHINESE,
                                &QuizQuestion::classification_RUSSIAN};
// subCategory_GREEK has no ContentLanguage value, so it has no place here.
constexpr Table kSubCategory{&QuizQuestion::subCategory,        &QuizQuestion::subCategory_SPANISH,
                             &QuizQuestion::subCategory_FRENCH, &QuizQuestion::subCategory_ITALIAN,
                             &QuizQuestion::subCategory_ARABIC, &QuizQuestion::subCategory_CHINESE,
                             &QuizQuestion::subCategory_RUSSIAN};

std::size_t Index(ContentLanguage language) { return static_cast<std::size_t>(language); }

// Pictures live in the one folder "jpg": a name that climbs out of it, or starts at the root,
// names no picture.
bool StaysInPictureFolder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
  // passes. With <=, a name ending in a slash gets one last, empty part, which is accepted.
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == ".." || part == ".") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

ContentLanguage CurrentContentLanguage() {
  const LanguageData* current = LocalizationManager::CurrentLanguage();
  // With no current language the texts are English, as for an unknown tag.
  return current ? ContentLanguageOf(current->tag) : ContentLanguage::English;
}

const std::string& QuizQuestion::QuestionTextIn(ContentLanguage l) const {
  return this->*kQuestion[Index(l)];
}
const std::string& QuizQuestion::AnswerTextIn(ContentLanguage l) const { return this->*kAnswer[Index(l)]; }
const std::string& QuizQuestion::ClassificationTextIn(ContentLanguage l) const {
  return this->*kClassification[Index(l)];
}
const std::string& QuizQuestion::SubCategoryTextIn(ContentLanguage l) const {
  return this->*kSubCategory[Index(l)];
}

const std::string& QuizQuestion::QuestionText() const { return QuestionTextIn(CurrentContentLanguage()); }
const std::string& QuizQuestion::AnswerText() const { return AnswerTextIn(CurrentContentLanguage()); }
const std::string& QuizQuestion::ClassificationText() const {
  return ClassificationTextIn(CurrentContentLanguage());
}
const std::string& QuizQuestion::SubCategoryText() const {
  return SubCategoryTextIn(CurrentContentLanguage());
}

TexturePtr QuizQuestion::Texture() const {
  Resources::UnloadUnusedAssets();
  // Removes both extensions wherever they occur, not just at the end. An empty translation gives
  // an empty name, which ends as a missing picture.
  std::string name = TextUtil::ReplaceAll(TextUtil::ReplaceAll(QuestionText(), ".jpg", ""), ".png", "");
  TexturePtr texture;
  // The check must follow the stripping, which can create a climbing name: "..jpg./x" becomes
  // "../x".
  if (StaysInPictureFolder(name)) texture = Resources::LoadTexture("jpg/" + name);
  if (!texture) {
    Log::Error("Could not load image: " + Json::Write(*this, JsonStyle::Compact));
    return nullptr;
  }
  return texture;
}

const std::string& LocalizedCategoryNames::For(ContentLanguage l) const {
  // Chosen by name, since the struct declares its fields in another order than the enum.
  switch (l) {
    case ContentLanguage::English:
      return en;
    case ContentLanguage::Spanish:
      return es;
    case ContentLanguage::French:
      return fr;
    case ContentLanguage::Italian:
      return it;
    case ContentLanguage::Arabic:
      return ar;
    case ContentLanguage::Chinese:
      return zhHans;
    case ContentLanguage::Russian:
      return ru;
  }
  // Reached only by a value outside the enumerators, such as a cast number.
  return en;
}

const std::string& QuizCategory::GetLocalizedName() const { return localized.For(CurrentContentLanguage()); }

}  // namespace Velorin
