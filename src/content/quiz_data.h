#pragma once
// The quiz content records: every category, question (in seven languages), pin and picture
// credit of the quiz data file. Field names are the data file's member names; fields are listed
// in declaration order, which is also the order in which the content tools write them.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/language_index.h"
#include "platform/engine/texture.h"
#include "platform/json/json.h"

namespace Velorin {

class Sprite;

enum class QuizType : int { Image = 0, Text = 1 };

struct QuizImagePin {
  float x = 0;
  float y = 0;

  static constexpr auto kFields =
      std::make_tuple(JsonField("x", &QuizImagePin::x), JsonField("y", &QuizImagePin::y));
};

struct LocalizedCategoryNames {
  std::string en, es, fr, it, zhHans, ru, ar;

  const std::string& For(ContentLanguage language) const;

  static constexpr auto kFields = std::make_tuple(
      JsonField("en", &LocalizedCategoryNames::en), JsonField("es", &LocalizedCategoryNames::es),
      JsonField("fr", &LocalizedCategoryNames::fr), JsonField("it", &LocalizedCategoryNames::it),
      JsonField("zhHans", &LocalizedCategoryNames::zhHans), JsonField("ru", &LocalizedCategoryNames::ru),
      JsonField("ar", &LocalizedCategoryNames::ar));
};

struct QuizQuestion {
  QuizType type = QuizType::Image;
  std::string question, question_SPANISH, question_FRENCH, question_ITALIAN, question_ARABIC,
      question_CHINESE, question_RUSSIAN;
  std::string answer, answer_SPANISH, answer_FRENCH, answer_ITALIAN, answer_ARABIC, answer_CHINESE,
      answer_RUSSIAN;
  std::string classification, classification_SPANISH, classification_FRENCH, classification_ITALIAN,
      classification_ARABIC, classification_CHINESE, classification_RUSSIAN;
  QuizImagePin pin;
  bool isPathology = false;
  std::string wikipediaUrl;
  std::string subCategory, subCategory_GREEK, subCategory_SPANISH, subCategory_FRENCH, subCategory_ITALIAN,
      subCategory_ARABIC, subCategory_CHINESE, subCategory_RUSSIAN;

  // The texts in the current UI language; an empty translation stays empty.
  const std::string& QuestionText() const;
  const std::string& AnswerText() const;
  const std::string& ClassificationText() const;
  // The sub-category name shown in the current UI language (never the Greek one).
  const std::string& SubCategoryText() const;
  const std::string& QuestionTextIn(ContentLanguage language) const;
  const std::string& AnswerTextIn(ContentLanguage language) const;
  const std::string& ClassificationTextIn(ContentLanguage language) const;
  const std::string& SubCategoryTextIn(ContentLanguage language) const;

  // The picture of an image question, loaded afresh on every call; none when it is missing.
  TexturePtr Texture() const;

  using Q = QuizQuestion;
  static constexpr auto kFields = std::make_tuple(
      JsonField("type", &Q::type), JsonField("question", &Q::question),
      JsonField("question_SPANISH", &Q::question_SPANISH), JsonField("question_FRENCH", &Q::question_FRENCH),
      JsonField("question_ITALIAN", &Q::question_ITALIAN), JsonField("question_ARABIC", &Q::question_ARABIC),
      JsonField("question_CHINESE", &Q::question_CHINESE),
      JsonField("question_RUSSIAN", &Q::question_RUSSIAN), JsonField("answer", &Q::answer),
      JsonField("answer_SPANISH", &Q::answer_SPANISH), JsonField("answer_FRENCH", &Q::answer_FRENCH),
      JsonField("answer_ITALIAN", &Q::answer_ITALIAN), JsonField("answer_ARABIC", &Q::answer_ARABIC),
      JsonField("answer_CHINESE", &Q::answer_CHINESE), JsonField("answer_RUSSIAN", &Q::answer_RUSSIAN),
      JsonField("classification", &Q::classification),
      JsonField("classification_SPANISH", &Q::classification_SPANISH),
      JsonField("classification_FRENCH", &Q::classification_FRENCH),
      JsonField("classification_ITALIAN", &Q::classification_ITALIAN),
      JsonField("classification_ARABIC", &Q::classification_ARABIC),
      JsonField("classification_CHINESE", &Q::classification_CHINESE),
      JsonField("classification_RUSSIAN", &Q::classification_RUSSIAN), JsonField("pin", &Q::pin),
      JsonField("isPathology", &Q::isPathology), JsonField("wikipediaUrl", &Q::wikipediaUrl),
      JsonField("subCategory", &Q::subCategory), JsonField("subCategory_GREEK", &Q::subCategory_GREEK),
      JsonField("subCategory_SPANISH", &Q::subCategory_SPANISH),
      JsonField("subCategory_FRENCH", &Q::subCategory_FRENCH),
      JsonField("subCategory_ITALIAN", &Q::subCategory_ITALIAN),
      JsonField("subCategory_ARABIC", &Q::subCategory_ARABIC),
      JsonField("subCategory_CHINESE", &Q::subCategory_CHINESE),
      JsonField("subCategory_RUSSIAN", &Q::subCategory_RUSSIAN));
};

struct QuizCategory {
  std::string name;
  LocalizedCategoryNames localized;
  std::vector<QuizQuestion> questions;
  // The icon, set at run time by the category buttons; never read from or written to the file.
  std::shared_ptr<Sprite> CategorySprite;

  const std::string& GetLocalizedName() const;

  static constexpr auto kFields = std::make_tuple(JsonField("name", &QuizCategory::name),
                                                  JsonField("localized", &QuizCategory::localized),
                                                  JsonField("questions", &QuizCategory::questions));
};

struct QuizImage {
  std::string imageName;
  std::string source;

  static constexpr auto kFields =
      std::make_tuple(JsonField("imageName", &QuizImage::imageName), JsonField("source", &QuizImage::source));
};

struct VelorinGameData {
  std::vector<QuizCategory> categories;
  std::vector<QuizImage> images;

  static constexpr auto kFields = std::make_tuple(JsonField("categories", &VelorinGameData::categories),
                                                  JsonField("images", &VelorinGameData::images));
};

}  // namespace Velorin
