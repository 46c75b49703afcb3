/*
 * Checks the review schedule from the bare interval arithmetic up to the quiz built from it. The
 * first tests pass plain day numbers to NextReviewEntry, IsDue and the parse and format pair, and
 * need no world around them. The fixture tests swap in a catalogue of two small categories, record
 * answers with ReviewSchedule::Record, and read the outcome back from PlayerPrefs, from Due or
 * from BuildReviewQuiz. Today is an argument in every call, so no calendar has to be set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/player_prefs.h"
#include "review/review_quiz.h"
#include "review/review_schedule.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

// The arguments follow the order of the stored text after its leading 1: Entry(2, 111, 104) is
// kept as "1;2;111;104".
ReviewEntry Entry(int level, int due, int last) { return {level, due, last}; }

// The interval table: what one answer on `today` does to an entry.
struct Step {
  const char* what;
  // Empty for a structure that has not been answered yet.
  std::optional<ReviewEntry> before;
  bool right;
  int today;
  ReviewEntry after;
};

TEST(ReviewIntervals, OneAnswerMovesTheEntryAlongTheTable) {
  // The due day is the day counted from plus the interval of the new level: level 2 answered right
  // on day 111 becomes level 3, due 111 + 16 = 127. The first seven right answers chain, each
  // result being the next starting entry. With the clock set back, the last-answer day stays put:
  // a wrong answer on day 95 after one on 101 gives due 102, not 96.
  const Step steps[] = {
      {"new, right: one day", std::nullopt, true, 100, Entry(0, 101, 100)},
      {"new, wrong: one day", std::nullopt, false, 100, Entry(0, 101, 100)},
      {"due after 1 day, right: 3", Entry(0, 101, 100), true, 101, Entry(1, 104, 101)},
      {"due after 3, right: 7", Entry(1, 104, 101), true, 104, Entry(2, 111, 104)},
      {"due after 7, right: 16", Entry(2, 111, 104), true, 111, Entry(3, 127, 111)},
      {"due after 16, right: 35", Entry(3, 127, 111), true, 127, Entry(4, 162, 127)},
      {"due after 35, right: 90", Entry(4, 162, 127), true, 162, Entry(5, 252, 162)},
      {"due after 90, right: 90 again", Entry(5, 252, 162), true, 252, Entry(5, 342, 252)},
      {"overdue by 20 days, right: the next interval from today", Entry(2, 111, 104), true, 131,
       Entry(3, 147, 131)},
      {"due, wrong (or the clock ran out): back to 1", Entry(4, 162, 127), false, 162, Entry(0, 163, 162)},
      {"not yet due, wrong: back to 1", Entry(5, 252, 162), false, 200, Entry(0, 201, 200)},
      {"not yet due, right: unchanged", Entry(3, 127, 111), true, 120, Entry(3, 127, 111)},
      {"answered again the same day, right: unchanged", Entry(0, 101, 100), true, 100, Entry(0, 101, 100)},
      // The clock was set back below the last answer: the interval counts from that answer.
      {"clock set back, wrong", Entry(1, 104, 101), false, 95, Entry(0, 102, 101)},
      {"clock set back, right before due", Entry(1, 104, 101), true, 95, Entry(1, 104, 101)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(NextReviewEntry(s.before, s.right, s.today), s.after);
    // Each result must also survive being written and read back, so the formatter and the parser
    // cannot drift apart.
    EXPECT_EQ(ParseReviewEntry(FormatReviewEntry(s.after)), s.after);
  }
  // An entry's level is an index into this table, so levels run from 0 to 5. Changing an interval
  // moves the due days expected throughout this file.
  EXPECT_EQ(std::vector<int>(std::begin(kReviewIntervals), std::end(kReviewIntervals)),
            (std::vector<int>{1, 3, 7, 16, 35, 90}));
}

// Whatever the clock does, a structure answered on a day is never due on that day again.
TEST(ReviewIntervals, NoClockMakesAStructureDueTwiceInADay) {
  // Each round starts from a fresh answer on day 100, due 101, then answers wrong, right and wrong
  // with the clock at backTo. If a wrong answer counted from backTo, 80 would give due 81 and the
  // structure would be due again on days already passed.
  for (int backTo = 80; backTo <= 100; ++backTo) {
    std::optional<ReviewEntry> entry = NextReviewEntry(std::nullopt, true, 100);  // answered on day 100
    for (bool right : {false, true, false}) {
      entry = NextReviewEntry(entry, right, backTo);
      for (int day = backTo; day <= 100; ++day) EXPECT_FALSE(IsDue(*entry, day)) << backTo << " " << day;
    }
  }
  // The due day itself counts as due, and an entry stays due however late the review is.
  EXPECT_TRUE(IsDue(Entry(0, 101, 100), 101));
  EXPECT_TRUE(IsDue(Entry(0, 101, 100), 150));
}

TEST(ReviewIntervals, OnlyWhatAnAnswerWritesReads) {
  EXPECT_EQ(FormatReviewEntry(Entry(2, 111, 104)), "1;2;111;104");
  // Some strays fail on a single point. "1;6;194;104" has a level past the last one, "1;2;112;104"
  // has a due day that is not 104 + 7 = 111, and "1;0;0;-1" adds up but has a negative last day.
  // Spaces and a trailing newline are refused too.
  for (const char* stray :
       {"", "true", "1;2;111", "1;2;111;104;0", "2;2;111;104", "1;6;194;104", "1;-1;105;104", "1;2;112;104",
        "1;2; 111;104", "1;2;111;104\n", "1;x;111;104", "1;0;0;-1", "1;;111;104"})
    EXPECT_EQ(ParseReviewEntry(stray), std::nullopt) << '"' << stray << '"';
}

QuizQuestion Question(const std::string& classification, const std::string& answer) {
  QuizQuestion q;
  q.type = QuizType::Text;
  q.question = "What is " + answer + "?";
  q.answer = answer;
  q.classification = classification;
  // Differs from the English text, so a key built from the current language would show up as a
  // second schedule.
  q.classification_SPANISH = classification + " (es)";
  return q;
}

class ReviewScheduleTest : public Testing::ContentWorld {
 protected:
  // The tests address questions by position: Arm 0 and 3 are the humerus, 1 the radius, 2 the ulna
  // and 4 the deltoid, while Leg 30 is the other humerus. Inserting a question before any of these
  // shifts the rest.
  ReviewScheduleTest() {
    StartManagers();
    auto data = std::make_unique<VelorinGameData>();
    QuizCategory arm;
    arm.name = "ABCDEArm";
    // Two pictures of the humerus share one schedule.
    for (const char* name : {"Humerus", "Radius", "Ulna", "Humerus", "Deltoid"})
      arm.questions.push_back(Question(std::string(name) + " (bone)", name));
    QuizCategory leg;
    leg.name = "ABCDELeg";
    for (int i = 0; i < 30; ++i)
      leg.questions.push_back(Question("Leg " + std::to_string(i), "L" + std::to_string(i)));
    // The same structure in another category has a schedule of its own.
    leg.questions.push_back(Question("Humerus (bone)", "Humerus"));
    data->categories.push_back(std::move(arm));
    data->categories.push_back(std::move(leg));
    Catalogue().gameData = std::move(data);
  }
  // Hands out the catalogue's own object, not a copy. Arm(0) and Leg(30) hold the same text, so
  // only the object itself tells Record which category is meant.
  const QuizQuestion& Arm(std::size_t i) { return Catalogue().gameData->categories[0].questions[i]; }
  const QuizQuestion& Leg(std::size_t i) { return Catalogue().gameData->categories[1].questions[i]; }
  // Keeps the order Due returns, so comparing these lists checks the sorting as well as the
  // contents.
  std::vector<std::string> DueNames(int today) {
    std::vector<std::string> names;
    for (const DueStructure& d : ReviewSchedule::Due(today))
      names.push_back(d.category->name + "/" + d.classification);
    return names;
  }
};

TEST_F(ReviewScheduleTest, AnswersAreStoredUnderKeysOfTheirOwnAndKeptAcrossALanguageChange) {
  auto outcome = ReviewSchedule::Record(Arm(0), true, 100);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->category, "ABCDEArm");
  EXPECT_EQ(PlayerPrefs::GetString("Review\tABCDEArm\tHumerus (bone)"), "1;0;101;100");
  // Another picture of the same structure, in Spanish: the same schedule moves.
  LocalizationManager::ChangeLanguage("es");
  outcome = ReviewSchedule::Record(Arm(3), true, 101);
  // The entry written in English is found again in Spanish. Day 101 is its due day, so the right
  // answer lifts it to level 1, due 101 + 3 = 104.
  EXPECT_EQ(outcome->before, Entry(0, 101, 100));
  EXPECT_EQ(PlayerPrefs::GetString("Review\tABCDEArm\tHumerus (bone)"), "1;1;104;101");
  // The same name in another category is another structure; the progress markers stay apart.
  ReviewSchedule::Record(Leg(30), false, 101);
  EXPECT_EQ(PlayerPrefs::GetString("Review\tABCDELeg\tHumerus (bone)"), "1;0;102;101");
  // The bare classification is the key of the progress marker, which Record must leave alone.
  EXPECT_FALSE(PlayerPrefs::HasKey("Humerus (bone)"));
  // A question the catalogue does not hold has no schedule.
  EXPECT_FALSE(ReviewSchedule::Record(Question("Stray", "Stray"), true, 100));
}

TEST_F(ReviewScheduleTest, DueStructuresComeMostOverdueFirstOncePerStructure) {
  ReviewSchedule::Record(Arm(1), true, 100);  // Radius due 101
  ReviewSchedule::Record(Arm(0), false, 98);  // Humerus due 99
  ReviewSchedule::Record(Arm(3), false, 98);  // its other picture: the same entry
  ReviewSchedule::Record(Arm(2), true, 104);  // Ulna due 105
  ReviewSchedule::Record(Leg(0), true, 99);   // Leg 0 due 100
  EXPECT_EQ(DueNames(98), std::vector<std::string>{});
  // Sorted by due day: 99, 100, 101. The ulna, due 105, is still left out.
  EXPECT_EQ(DueNames(101), (std::vector<std::string>{"ABCDEArm/Humerus (bone)", "ABCDELeg/Leg 0",
                                                     "ABCDEArm/Radius (bone)"}));
  // Five answers but four structures, because both humerus pictures share one entry.
  EXPECT_EQ(ReviewSchedule::DueCount(200), 4);
}

TEST_F(ReviewScheduleTest, AReviewHoldsAtMostTwentyDueStructuresWithWrongAnswersOfTheirCategory) {
  // Leg i falls due on day 71 + i, so with the humerus 31 structures are due by day 150, more than
  // one review takes.
  for (std::size_t i = 0; i < 30; ++i) ReviewSchedule::Record(Leg(i), true, static_cast<int>(70 + i));
  ReviewSchedule::Record(Arm(0), true, 60);
  const ReviewQuiz review = BuildReviewQuiz(150);
  ASSERT_EQ(review.questions.size(), kReviewQuestionCount);
  // Most overdue first: the humerus (due 61), then the legs from the oldest answer on.
  EXPECT_EQ(review.questions[0].Question->classification, "Humerus (bone)");
  EXPECT_EQ(review.questions[0].Category, "ABCDEArm");
  EXPECT_EQ(review.questions[1].Question->classification, "Leg 0");
  // The humerus takes the first place, so the twentieth question is Leg 18 and not Leg 19.
  EXPECT_EQ(review.questions[19].Question->classification, "Leg 18");
  for (const GameQuizData& q : review.questions) {
    EXPECT_EQ(q.SubCategory, "");
    ASSERT_EQ(q.WrongAnswers.size(), 3u);
    for (const std::string& wrong : q.WrongAnswers) EXPECT_NE(wrong, q.Question->answer);
  }
  // Day 60 is the day the humerus was answered, one before it falls due, and the legs come later
  // still.
  EXPECT_TRUE(BuildReviewQuiz(60).questions.empty());
}

TEST_F(ReviewScheduleTest, AnUnreadableValueIsIgnoredWithOneWarningAndRebuiltByTheNextAnswer) {
  const std::string radius = ReviewSchedule::Key("ABCDEArm", "Radius (bone)");
  const std::string ulna = ReviewSchedule::Key("ABCDEArm", "Ulna (bone)");
  PlayerPrefs::SetString(radius, "due tomorrow");
  PlayerPrefs::SetInt(ulna, 7);  // a value of the other kind
  ReviewSchedule::Record(Arm(4), false, 100);
  EXPECT_EQ(DueNames(200), std::vector<std::string>{"ABCDEArm/Deltoid (bone)"});
  // Reads the same bad values once more, so the counts below prove one warning per key rather than
  // one per read.
  EXPECT_EQ(DueNames(200).size(), 1u);
  // Counts the warnings that contain the key, so the message has to name it.
  auto warnings = [this](const std::string& key) {
    auto lines = log.Messages(LogLevel::Warning);
    return std::count_if(lines.begin(), lines.end(),
                         [&key](const std::string& l) { return l.find(key) != std::string::npos; });
  };
  EXPECT_EQ(warnings(radius), 1);
  EXPECT_EQ(warnings(ulna), 1);
  auto outcome = ReviewSchedule::Record(Arm(1), true, 100);
  // An unreadable value counts as no entry at all, so this answer starts afresh at level 0.
  EXPECT_EQ(outcome->before, std::nullopt);
  EXPECT_EQ(PlayerPrefs::GetString(radius), "1;0;101;100");
  // Both are due on day 101. The radius comes first as it does in the catalogue, although the
  // deltoid was answered earlier in the test.
  EXPECT_EQ(DueNames(101), (std::vector<std::string>{"ABCDEArm/Radius (bone)", "ABCDEArm/Deltoid (bone)"}));
  EXPECT_EQ(warnings(radius), 1);
}

}  // namespace
}  // namespace Velorin
