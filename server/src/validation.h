#pragma once
// The bounds every request value must keep before it may reach the store. Pure functions, so a
// table of cases checks each bound on both sides.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velorin::Server {

inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;
inline constexpr int kMaxNameCodePoints = 32;
inline constexpr std::int64_t kMaxQuizScore = 3000;
inline constexpr int kMaxEntryCount = 100;
inline constexpr int kMaxAroundCount = 25;
inline constexpr std::int64_t kMaxTotal = 2147483647;
inline constexpr std::string_view kTotalBoard = "quizRankingsTotal";
inline constexpr std::string_view kCategoryBoardPrefix = "CategoryLeaderboard.category.";
inline constexpr std::string_view kScoreEventKey = "SubmitScoreForCategory";

// A UUID as text: 8-4-4-4-12 hex digits, 36 characters.
bool IsDeviceId(std::string_view text);
// 43 base64url characters: the text form of a 256-bit secret.
bool IsSecretToken(std::string_view text);
// 32 lowercase hex digits.
bool IsEventId(std::string_view text);
// [A-Za-z0-9]{1,64}.
bool IsCategory(std::string_view text);
bool IsQuizScore(std::int64_t score);

// The name trimmed of surrounding spaces when it is valid UTF-8 of 1-32 code points with
// no control, line-separator or bidirectional-override characters; none otherwise. Such
// characters would let one player's name reorder or break other players' leaderboard lines.
// A name of nothing but spaces and invisible characters (zero-width spaces, U+FEFF, tag
// characters, fillers) is refused like a blank one.
std::optional<std::string> CleanDisplayName(std::string_view text);

// The text without the invisible characters that could make two names look the same
// (default-ignorable code points, except the refused direction controls, which stay so that
// the name is refused); invalid UTF-8 is kept as it is, for CleanDisplayName to refuse.
std::string WithoutInvisibles(std::string_view text);

// A leaderboard short code: the total board, or the category prefix and a valid category.
// Gives the category ("" for the total board), or none for anything else.
std::optional<std::string> BoardCategory(std::string_view shortCode);

// The board a category's best scores are kept on.
std::string CategoryBoard(std::string_view category);

// A whole decimal number in [low, high] with no sign, spaces or leading plus; none otherwise.
std::optional<int> ParseBoundedInt(std::string_view text, int low, int high);

// True when the JSON text's arrays and objects nest no deeper than `maxDepth`, counting the
// top-level one; brackets inside strings do not count.
bool NestsAtMost(std::string_view json, int maxDepth);

}  // namespace Velorin::Server
