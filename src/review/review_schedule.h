#pragma once
// When each structure a player has answered comes back for review. A structure is a question's
// category (the one that holds it) and its English classification, so several pictures of one
// structure share a schedule and a language change keeps it. A right answer to a structure that
// is due (or new) moves it to the next longer interval of kReviewIntervals; a wrong answer or an
// expired clock puts it back to the first. A right answer before the structure is due changes
// nothing: it was remembered, as expected, and the day that counts is the due day.
//
// Days are the player's local calendar days (platform/engine/calendar.h). A structure answered
// on a day is never due again on or before that day, whatever the clock does afterwards: the next
// interval counts from the later of today and the last day it was answered.
//
// Every entry is its own preference, written at once on each answer (the store makes every write
// durable). The keys start with "Review" and a tab and separate their parts by tabs; no key of the
// rest of the game holds a tab (the content's texts hold no control characters), so no key can be
// taken for another. A value that does not read as an entry is ignored with one warning and
// replaced at the next answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin {

struct QuizCategory;
struct QuizQuestion;

// The intervals in days, shortest first; the last one repeats.
inline constexpr int kReviewIntervals[] = {1, 3, 7, 16, 35, 90};
inline constexpr int kReviewIntervalCount = static_cast<int>(std::size(kReviewIntervals));

struct ReviewEntry {
  int level = 0;  // index into kReviewIntervals of the interval last set
  int due = 0;    // the day it comes back
  int last = 0;   // the latest day it was answered
  bool operator==(const ReviewEntry&) const = default;
};

// The entry after an answer on `today`; `before` is none for a structure never answered (or one
// whose stored value was unreadable).
ReviewEntry NextReviewEntry(const std::optional<ReviewEntry>& before, bool right, int today);
// Whether the entry is due on `today`, and by how many days it is overdue (0 on the due day).
bool IsDue(const ReviewEntry& entry, int today);

// The stored form: "1;LEVEL;DUE;LAST", decimal, and back; none for anything else.
std::string FormatReviewEntry(const ReviewEntry& entry);
std::optional<ReviewEntry> ParseReviewEntry(std::string_view text);

// What one answer did to a structure's schedule.
struct ReviewOutcome {
  const QuizQuestion* question = nullptr;
  std::string category;  // the category that holds the question
  bool right = false;
  int day = 0;  // of the answer
  std::optional<ReviewEntry> before;
  ReviewEntry after;
  // How many days after the answer it comes back.
  int daysUntilDue() const { return after.due - day; }
};

// A structure due for review.
struct DueStructure {
  const QuizCategory* category = nullptr;
  std::string classification;  // English
  ReviewEntry entry;
};

class ReviewSchedule {
 public:
  static constexpr std::string_view kKeyPrefix = "Review\t";

  static std::string Key(std::string_view category, std::string_view classification);
  // The stored entry of a key; none when absent or unreadable (then warned about once per key
  // and session).
  static std::optional<ReviewEntry> Read(const std::string& key);
  // Records an answer to `question` on `today` and returns what it did; the question's category
  // is looked up in the catalogue. Nothing is stored for a question the catalogue does not hold
  // or that has no classification.
  static std::optional<ReviewOutcome> Record(const QuizQuestion& question, bool right, int today);
  // Every structure of the catalogue due on `today`, most overdue first (in catalogue order when
  // equally overdue).
  static std::vector<DueStructure> Due(int today);
  static int DueCount(int today) { return static_cast<int>(Due(today).size()); }
  // The category of the catalogue that holds `question`, or none.
  static const QuizCategory* CategoryOf(const QuizQuestion& question);
};

}  // namespace Velorin
