/*
 * Computes and stores the next review day of a structure: Record finds the category, reads the
 * stored entry, lets NextReviewEntry work out its successor and writes that under the structure's
 * key. Due walks the catalogue, not the stored keys, so a preference whose structure is no longer
 * in the catalogue is not listed. Both go through Read, which treats a damaged value as no entry;
 * such a structure is not due until it is answered again, and then starts at the first interval.
 */
#include "review/review_schedule.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "content/game_manager.h"
#include "content/quiz_data.h"
#include "platform/engine/log.h"
#include "platform/engine/statics.h"
#include "platform/storage/player_prefs.h"

namespace Velorin {

namespace {

constexpr std::string_view kFormatVersion = "1";

// The keys whose unreadable value has been warned about in this session.
StaticValue<std::set<std::string>> warnedKeys;

// from_chars stops at the first character it can't use and still reports success, so the end check
// is what rejects "3x". A number too large for int fails through ec.
bool ReadNumber(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ReviewEntry NextReviewEntry(const std::optional<ReviewEntry>& before, bool right, int today) {
  // A structure answered on a day never comes back on or before that day.
  const int from = before ? std::max(today, before->last) : today;
  ReviewEntry next;
  next.last = from;
  if (!right) {
    next.level = 0;
  } else if (!before) {
    next.level = 0;
  } else if (!IsDue(*before, today)) {
    // Even last stays as it was, so Record sees an equal entry and skips the write.
    return *before;  // remembered before it was due: its schedule stands
  } else {
    // For example, level 1 answered right on its due day 50 becomes level 2, due on day 57. The
    // cap keeps the index inside kReviewIntervals once the longest interval is reached.
    next.level = std::min(before->level + 1, kReviewIntervalCount - 1);
  }
  next.due = from + kReviewIntervals[next.level];
  return next;
}

bool IsDue(const ReviewEntry& entry, int today) { return today >= entry.due; }

std::string FormatReviewEntry(const ReviewEntry& entry) {
  return std::string(kFormatVersion) + ";" + std::to_string(entry.level) + ";" + std::to_string(entry.due) +
         ";" + std::to_string(entry.last);
}

std::optional<ReviewEntry> ParseReviewEntry(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t cut = text.find(';');; cut = text.find(';')) {
    parts.push_back(text.substr(0, cut));
    // Stopping at a fifth part bounds the work on a long stray value and is enough for the count
    // check to reject it; a trailing semicolon also makes a fifth, empty part.
    if (cut == std::string_view::npos || parts.size() > 4) break;
    text.remove_prefix(cut + 1);
  }
  if (parts.size() != 4 || parts[0] != kFormatVersion) return std::nullopt;
  ReviewEntry entry;
  if (!ReadNumber(parts[1], entry.level) || !ReadNumber(parts[2], entry.due) ||
      !ReadNumber(parts[3], entry.last))
    return std::nullopt;
  // Only what an answer can write: a known interval, counted from the last answer.
  if (entry.level < 0 || entry.level >= kReviewIntervalCount || entry.last < 0 ||
      entry.due - entry.last != kReviewIntervals[entry.level])
    return std::nullopt;
  return entry;
}

std::string ReviewSchedule::Key(std::string_view category, std::string_view classification) {
  std::string key(kKeyPrefix);
  key.append(category).append("\t").append(classification);
  return key;
}

std::optional<ReviewEntry> ReviewSchedule::Read(const std::string& key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  // An integer under the key reads as the default here, and fails to parse like any other stray.
  std::optional<ReviewEntry> entry = ParseReviewEntry(PlayerPrefs::GetString(key, ""));
  // The insert runs only for an unreadable value, and its second is true only the first time,
  // which limits the warning to one per key.
  if (!entry && warnedKeys->insert(key).second)
    Log::Warning("Ignoring an unreadable review schedule under \"" + key + "\"; the next answer replaces it");
  return entry;
}

const QuizCategory* ReviewSchedule::CategoryOf(const QuizQuestion& question) {
  if (!GameManager::Instance || !GameManager::Instance->gameData) return nullptr;
  for (const QuizCategory& category : GameManager::Instance->gameData->categories) {
    // Questions are compared by identity: the question is one of this category's own.
    const std::less<const QuizQuestion*> before;
    const QuizQuestion* first = category.questions.data();
    if (!before(&question, first) && before(&question, first + category.questions.size())) return &category;
  }
  return nullptr;
}

std::optional<ReviewOutcome> ReviewSchedule::Record(const QuizQuestion& question, bool right, int today) {
  const QuizCategory* category = CategoryOf(question);
  if (!category || question.classification.empty()) return std::nullopt;
  const std::string key = Key(category->name, question.classification);
  ReviewOutcome outcome;
  outcome.question = &question;
  outcome.category = category->name;
  outcome.right = right;
  outcome.day = today;
  outcome.before = Read(key);
  outcome.after = NextReviewEntry(outcome.before, right, today);
  // An unreadable value counts as no entry here, so it is overwritten.
  if (!outcome.before || outcome.after != *outcome.before) {
    PlayerPrefs::SetString(key, FormatReviewEntry(outcome.after));
    // The key now holds a good value, so a later unreadable one may warn again.
    warnedKeys->erase(key);
  }
  return outcome;
}

std::vector<DueStructure> ReviewSchedule::Due(int today) {
  std::vector<DueStructure> due;
  if (!GameManager::Instance || !GameManager::Instance->gameData) return due;
  for (const QuizCategory& category : GameManager::Instance->gameData->categories) {
    std::set<std::string_view> seen;
    for (const QuizQuestion& question : category.questions) {
      // Pictures of one structure share a key; without the set, the structure would be listed once
      // per picture.
      if (question.classification.empty() || !seen.insert(question.classification).second) continue;
      std::optional<ReviewEntry> entry = Read(Key(category.name, question.classification));
      if (entry && IsDue(*entry, today)) due.push_back({&category, question.classification, *entry});
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const DueStructure& a, const DueStructure& b) { return a.entry.due < b.entry.due; });
  return due;
}

}  // namespace Velorin
