/*
 * Checks the random drawing of questions and of wrong answers, mostly over many seeds so that a
 * rule is not met by luck. DrawingTest swaps the loaded data for a small catalogue built in code,
 * whose sizes force particular cases, and Draw feeds the questions picked so far back into
 * GetNewQuestion. ShippedDrawingTest runs a similar loop on the shipped pack and compares a hash
 * of the resulting text. Both question and answer drawing take their numbers from the one
 * generator that Random::InitState seeds, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/image.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

// A catalogue built in code: `count` image questions, `perPicture` structures to a picture.
QuizCategory MakeCategory(const std::string& name, int count, int perPicture,
                          const std::string& subCategory = "") {
  QuizCategory c;
  c.name = name;
  for (int i = 0; i < count; ++i) {
    QuizQuestion q;
    q.question = name + "-pic" + std::to_string(i / perPicture) + ".jpg";
    q.answer = name + "-answer" + std::to_string(i);
    // The number cycles through 0, 1 and 2, so 80 questions give 27 each for sub0 and sub1 and 26
    // for sub2.
    q.subCategory = subCategory.empty() ? "" : subCategory + std::to_string(i % 3);
    c.questions.push_back(q);
  }
  return c;
}

// Tests address these categories by position: 0 is the arm, 1 its companion, 2 the single
// question, 3 the three questions on one picture, 4 the leg. The leg is as large as the arm but
// has no companion, so its draws have one pool only. Add new categories at the end to keep the
// indices valid.
class DrawingTest : public Testing::ContentWorld {
 protected:
  DrawingTest() {
    StartManagers();
    auto data = std::make_unique<VelorinGameData>();
    data->categories.push_back(MakeCategory("ABCDEArm", 80, 4, "sub"));
    data->categories.push_back(MakeCategory("ABCDEArm Pathology", 30, 1));
    data->categories.push_back(MakeCategory("ABCDELonely", 1, 1));
    data->categories.push_back(MakeCategory("ABCDETwoAnswers", 3, 3));
    data->categories.push_back(MakeCategory("ABCDELeg", 80, 4));
    Catalogue().gameData = std::move(data);
  }

  // The quiz setup's calling pattern.
  std::vector<const QuizQuestion*> Draw(const std::string& category, const std::string& sub, int count) {
    std::vector<const QuizQuestion*> picked;
    for (int i = 0; i < count; ++i) {
      const QuizQuestion* q = Catalogue().GetNewQuestion(category, sub, picked, count);
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // recorded here and the loop left by hand. The caller then gets a shorter quiz.
      EXPECT_NE(q, nullptr);
      if (!q) break;
      picked.push_back(q);
    }
    return picked;
  }

  const QuizCategory& Cat(int i) { return Catalogue().gameData->categories[static_cast<std::size_t>(i)]; }
  // Compares addresses, not texts, which works because GetNewQuestion returns pointers into the
  // catalogue's own vectors. They hold only as long as gameData is not replaced.
  bool InCategory(const QuizQuestion* q, int i) {
    for (const auto& x : Cat(i).questions)
      if (&x == q) return true;
    return false;
  }
};

TEST_F(DrawingTest, PoolLargerThanTheQuizNeverRepeats) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Random::InitState(seed);
    auto quiz = Draw("ABCDELeg", "", 50);
    std::set<const QuizQuestion*> distinct(quiz.begin(), quiz.end());
    EXPECT_EQ(distinct.size(), quiz.size()) << "seed " << seed;
  }
}

TEST_F(DrawingTest, PoolNotLargerThanTheQuizNeverRepeatsTwiceInARow) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Random::InitState(seed);
    // The arm and its companion have 80 + 30 = 110 questions, fewer than the 150 asked for, so
    // repeats cannot be avoided and only neighbours have to differ.
    auto quiz = Draw("ABCDEArm", "", 150);
    ASSERT_EQ(quiz.size(), 150u);
    for (std::size_t i = 1; i < quiz.size(); ++i) EXPECT_NE(quiz[i], quiz[i - 1]);
  }
}

TEST_F(DrawingTest, CompanionQuestionsAreMixedInButNeverFirst) {
  int fromCompanion = 0, draws = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    auto quiz = Draw("ABCDEArm", "", 10);
    EXPECT_TRUE(InCategory(quiz[0], 0)) << "seed " << seed;
    for (auto* q : quiz) fromCompanion += InCategory(q, 1) ? 1 : 0;
    // The first draw is left out because it may not come from the companion. 40 quizzes of 10
    // leave 360 draws, so about 36 companion questions are expected and the limits below are 18
    // and 72, wide enough for chance.
    draws += static_cast<int>(quiz.size()) - 1;
  }
  // About one draw in ten after the first comes from the companion.
  EXPECT_GT(fromCompanion, draws / 20);
  EXPECT_LT(fromCompanion, draws / 5);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning,
                                 "Picking a new question from pathology category: ABCDEArm Pathology"));
}

TEST_F(DrawingTest, SubCategoryDrawsStayInTheSubCategoryAndNeverVisitTheCompanion) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Random::InitState(seed);
    auto quiz = Draw("ABCDEArm", "sub1", 25);  // 27 questions carry sub1: no repeats
    std::set<const QuizQuestion*> distinct(quiz.begin(), quiz.end());
    EXPECT_EQ(distinct.size(), 25u);
    // Companion questions carry no subcategory, so this check would also catch a visit there.
    for (auto* q : quiz) EXPECT_EQ(q->subCategory, "sub1");
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Added 27 subcategory questions for sub1"));
}

TEST_F(DrawingTest, APoolOfOneRepeatsItsQuestionInsteadOfHanging) {
  // With one question in the pool, the rule against asking the same one twice running cannot be
  // kept: it is logged and given up.
  auto quiz = Draw("ABCDELonely", "", 3);
  ASSERT_EQ(quiz.size(), 3u);
  EXPECT_EQ(quiz[0], quiz[2]);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Every question of ABCDELonely was just asked"));
}

TEST_F(DrawingTest, FailuresLogTheirLines) {
  std::vector<const QuizQuestion*> none;
  EXPECT_EQ(Catalogue().GetNewQuestion("Nope", "", none, 10), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "c == null when trying to pick NextQuestion"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GetNewQuestion"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "GETTING NEW QUESTION FOR: Nope"));

  Catalogue().gameData.reset();
  EXPECT_EQ(Catalogue().GetNewQuestion("ABCDEArm", "", none, 10), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CANNOT SELECT NEXT QUESTION BECAUSE GAME DATA IS NULL!"));
  QuizQuestion q;
  // Without game data the list has no entries at all, unlike the three empty slots returned when a
  // category runs out of answers.
  EXPECT_TRUE(Catalogue().GetWrongAnswers("ABCDEArm", "", q).empty());
}

TEST_F(DrawingTest, WrongAnswersPreferTheSamePicture) {
  const QuizQuestion& q = Cat(0).questions[5];  // picture 1 holds questions 4 to 7
  auto indexOf = [](const std::string& w) { return std::stoi(w.substr(w.find("answer") + 6)); };
  int samePicture = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    auto wrong = Catalogue().GetWrongAnswers("ABCDEArm", "", q);
    ASSERT_EQ(wrong.size(), 3u);
    std::set<std::string> distinct(wrong.begin(), wrong.end());
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.count(q.answer), 0u);
    int first = indexOf(wrong[0]);
    EXPECT_TRUE(first >= 4 && first <= 7) << "the first comes from the same picture: " << wrong[0];
    for (const auto& w : wrong) samePicture += indexOf(w) >= 4 && indexOf(w) <= 7 ? 1 : 0;
  }
  // The third slot has one same-picture answer left and gives up after five duplicates, so it
  // sometimes comes from the whole category.
  EXPECT_GT(samePicture, 100);
  // 40 seeds with three answers each make 120, so a count below that proves that at least one
  // answer came from another picture.
  EXPECT_LT(samePicture, 120);
}

TEST_F(DrawingTest, AQuestionAloneOnItsPictureAndATextQuestionDrawFromTheWholeCategory) {
  // Copies are changed so that the catalogue stays as built. No other question uses the first
  // copy's picture, so its three answers have to be found elsewhere in the category.
  QuizQuestion alone = Cat(0).questions[0];
  alone.question = "a picture of its own.jpg";
  QuizQuestion text = Cat(0).questions[0];
  text.type = QuizType::Text;
  for (const QuizQuestion* q : {&alone, &text}) {
    auto wrong = Catalogue().GetWrongAnswers("ABCDEArm", "", *q);
    std::set<std::string> distinct(wrong.begin(), wrong.end());
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.count(q->answer), 0u);
  }
}

TEST_F(DrawingTest, WrongAnswersOfAPathologyQuestionComeFromTheCompanion) {
  QuizQuestion q = Cat(0).questions[0];
  // The category passed below is still the arm; this flag alone sends the search to the companion.
  q.isPathology = true;
  auto wrong = Catalogue().GetWrongAnswers("ABCDEArm", "", q);
  for (const auto& w : wrong) EXPECT_TRUE(w.starts_with("ABCDEArm Pathology-answer")) << w;
}

TEST_F(DrawingTest, WrongAnswersFollowThePicturesOfTheCurrentLanguage) {
  // In Arabic the first five questions of the leg share a picture that in English they do not.
  std::vector<QuizQuestion>& leg = Catalogue().gameData->categories[4].questions;
  std::set<std::string> samePicture;
  for (std::size_t i = 0; i < leg.size(); ++i) {
    leg[i].question = "leg-own-picture" + std::to_string(i) + ".jpg";
    // Reads the English name set one line above, so from the sixth question on both languages name
    // the same unshared picture. The first five share one in Arabic, which leaves four answers for
    // three slots when leg[0] is asked.
    leg[i].question_ARABIC = i < 5 ? "leg-shared.jpg" : leg[i].question;
    leg[i].answer_ARABIC = "ar " + leg[i].answer;
    if (i > 0 && i < 5) samePicture.insert(leg[i].answer_ARABIC);
  }
  // Keeps the result repeatable: with an unlucky run of duplicates a slot may give up on the
  // picture and draw from the whole category.
  Random::InitState(7);
  for (const std::string& wrong : Catalogue().GetWrongAnswers("ABCDELeg", "", leg[0]))
    EXPECT_TRUE(wrong.starts_with("ABCDELeg-answer")) << wrong;
  LocalizationManager::ChangeLanguage("ar");
  for (const std::string& wrong : Catalogue().GetWrongAnswers("ABCDELeg", "", leg[0]))
    EXPECT_TRUE(samePicture.contains(wrong)) << wrong << ": from the Arabic picture";
}

TEST_F(DrawingTest, TooFewDistinctAnswersLeaveAnEmptySlot) {
  const QuizQuestion& q = Cat(3).questions[0];  // two other answers in the whole category
  auto wrong = Catalogue().GetWrongAnswers("ABCDETwoAnswers", "", q);
  ASSERT_EQ(wrong.size(), 3u);
  std::vector<std::string> filled;
  for (const auto& w : wrong)
    if (!w.empty()) filled.push_back(w);
  EXPECT_EQ(filled.size(), 2u);
  EXPECT_EQ(wrong[2], "");
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Not enough different wrong answers"));

  // With no companion there is nothing to draw from, yet the result keeps its three slots, all
  // empty, so callers can rely on the size.
  QuizQuestion orphan = Cat(2).questions[0];
  orphan.isPathology = true;  // ABCDELonely has no companion
  EXPECT_EQ(Catalogue().GetWrongAnswers("ABCDELonely", "", orphan), (std::vector<std::string>{"", "", ""}));
}

TEST_F(DrawingTest, PinIsAnchoredOnItsStructure) {
  auto* picture = GameObject::Create("Picture")->AddComponent<Image>();
  picture->rectTransform()->sizeDelta = {400, 200};
  auto* pin = GameObject::Create("Pin")->AddComponent<Image>();
  pin->rectTransform()->sizeDelta = {20, 30};
  QuizQuestion q;
  // The pin's y counts down from the top of the picture while world y counts up. On 400 by 200 the
  // tip is therefore 0.25 * 400 = 100 from the left and (1 - 0.75) * 200 = 50 above the bottom.
  q.pin = {0.25f, 0.75f};
  GameManager::AttachPinToImage(pin, picture, q);
  EXPECT_EQ(pin->gameObject()->parent(), picture->gameObject());
  EXPECT_TRUE(pin->gameObject()->activeSelf());
  // The tip (bottom centre) sits a quarter from the left and a quarter up from the bottom.
  Rect pic = picture->rectTransform()->worldRect();
  Rect p = pin->rectTransform()->worldRect();
  EXPECT_FLOAT_EQ(p.center().x, pic.x + 100);
  EXPECT_FLOAT_EQ(p.y, pic.y + 50);

  // An x of zero is enough to hide the pin, even with a usable y.
  q.pin = {0, 0.5f};
  GameManager::AttachPinToImage(pin, picture, q);
  EXPECT_FALSE(pin->gameObject()->activeSelf());
}

// The shipped pack, drawn the way the difficulty popup draws its longest quiz. The drawing is
// pinned to the random generator's seed, so a change to how it is computed that changes what a
// seed draws shows up here.
class ShippedDrawingTest : public Testing::ShippedPackWorld {
 protected:
  // Every drawn question's classification and its wrong answers, in order, one line each.
  std::vector<std::string> DrawQuiz(const std::string& category, int count, std::uint32_t seed) {
    // Seeded once for the whole quiz: one more or one fewer random number taken in either call
    // shifts what follows it.
    Random::InitState(seed);
    std::vector<const QuizQuestion*> picked;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      const QuizQuestion* q = Catalogue().GetNewQuestion(category, "", picked, count);
      if (!q) break;
      std::string line = q->ClassificationText();
      for (const std::string& wrong : Catalogue().GetWrongAnswers(category, "", *q)) line += " | " + wrong;
      lines.push_back(std::move(line));
      picked.push_back(q);
    }
    return lines;
  }
  // 64-bit FNV-1a, with the multiplication wrapping as unsigned arithmetic does. The added newline
  // makes line ends count, so "ab", "c" and "a", "bc" hash differently. Reading the bytes as
  // unsigned char keeps non-ASCII text from being sign-extended before the xor.
  static std::uint64_t Fnv1a(const std::vector<std::string>& lines) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& line : lines)
      for (unsigned char c : line + "\n") hash = (hash ^ c) * 1099511628211ull;
    return hash;
  }
};

TEST_F(ShippedDrawingTest, AFixedSeedDrawsTheSameLongestQuiz) {
  struct Case {
    const char* language;
    const char* category;
    std::uint64_t hash;
  };
  // The hashed lines hold the pack's own texts, so editing a classification or answer that is
  // drawn here changes a hash just as a new drawing method does.
  const Case cases[] = {
      {"en", "AN02 Thorax", 14179398165740312986ull},
      {"en", "MD01 Medicine", 7087426038392726420ull},
      {"ar", "AN04 Pelvis", 2295220775022214592ull},
  };
  for (const Case& c : cases) {
    LocalizationManager::ChangeLanguage(c.language);
    const std::vector<std::string> lines = DrawQuiz(c.category, 150, 20240611);
    ASSERT_EQ(lines.size(), 150u) << c.category;
    EXPECT_EQ(Fnv1a(lines), c.hash) << c.language << " " << c.category << "\n"
                                    << lines[0] << "\n"
                                    << lines[1];
  }
}

}  // namespace
}  // namespace Velorin
