// Leaderboards, the player's own entries, around me, and the score event.
#include <charconv>
#include <map>
#include <mutex>

#include "server_routes.h"

namespace Velorin::Server {
namespace {

// Serves leaderboards and takes score events. Handlers check board codes and parameters first,
// then query the store, and BoardAnswer turns the store's lines into the JSON record. The general
// top list goes through a cache shared by all requests, while friends, around-me and own entries
// are read anew each time. The score event never touches that cache: a changed board version in
// the store is what makes a kept answer stale.
struct EventAttributes {
  // The -1 defaults lie outside the accepted 0 to 3000, so a score left at its default is refused
  // rather than counted as zero.
  std::int64_t score = -1;
  std::int64_t totalScore = -1;
  std::string category;
  static constexpr auto kFields = std::make_tuple(JsonField("score", &EventAttributes::score),
                                                  JsonField("totalScore", &EventAttributes::totalScore),
                                                  JsonField("category", &EventAttributes::category));
};

// The body names no player; the event is credited to the player of the session.
struct EventRequest {
  std::string eventKey;
  std::string eventId;
  EventAttributes attributes;
  static constexpr auto kFields = std::make_tuple(JsonField("eventKey", &EventRequest::eventKey),
                                                  JsonField("eventId", &EventRequest::eventId),
                                                  JsonField("attributes", &EventRequest::attributes));
};

Answers::Board BoardAnswer(const std::string& board, const std::vector<BoardLine>& lines) {
  // Picks the number column for the whole board: a line with 1200 gets totalScore 1200 on the
  // total board and score 1200 on a category board, the other staying empty.
  const bool total = board == kTotalBoard;
  Answers::Board answer{board, {}};
  for (const BoardLine& line : lines) {
    // Filled by position, so the order must match the members of Answers::BoardEntry. Swapping two
    // strings there would still compile and mix up the values.
    Answers::BoardEntry entry{line.player.id,
                              line.player.displayName,
                              Answers::ExternalIdsOf(line.player),
                              line.rank,
                              IsoTime(line.updatedAt),
                              "",
                              "",
                              std::nullopt,
                              std::nullopt};
    (total ? entry.totalScore : entry.score) = line.score;
    answer.data.push_back(std::move(entry));
  }
  return answer;
}

// A query parameter that must be a whole number in [low, high] when present.
bool QueryNumber(const httplib::Request& req, httplib::Response& res, const char* name, int low, int high,
                 int& out) {
  // An absent parameter leaves out untouched, so the value the caller put there beforehand is the
  // default.
  if (!req.has_param(name)) return true;
  auto value = ParseBoundedInt(req.get_param_value(name), low, high);
  if (!value) {
    SendError(res, 422, "out_of_bounds",
              std::string(name) + " must be from " + std::to_string(low) + " to " + std::to_string(high),
              name);
    return false;
  }
  out = *value;
  return true;
}

// Accepts exactly "true" or "false"; "1", "TRUE" and an empty value get a 400. As with
// QueryNumber, a false return means the error has been sent.
bool QueryFlag(const httplib::Request& req, httplib::Response& res, const char* name, bool& out) {
  if (!req.has_param(name)) return true;
  std::string value = req.get_param_value(name);
  if (value != "true" && value != "false") {
    SendError(res, 400, "malformed", std::string(name) + " must be true or false", name);
    return false;
  }
  out = value == "true";
  return true;
}

// A known board: the total, or the board of a category this server serves (any valid one
// without an allow-list).
bool KnownBoard(const ServerConfig& config, std::string_view code) {
  // Three results matter here: no value for a code that names no board, an empty category for the
  // total board, and otherwise the category, which must pass the allow-list if there is one.
  auto category = BoardCategory(code);
  if (!category) return false;
  return category->empty() || config.categories.empty() || config.categories.contains(*category);
}

bool ValidBoard(const ServerConfig& config, const std::string& code, httplib::Response& res) {
  if (KnownBoard(config, code)) return true;
  SendError(res, 422, "invalid_leaderboard", "no such leaderboard short code", "leaderboardShortCode");
  return false;
}

// What a dropped answer looks like to the client: the status line and headers arrive, then the
// connection closes before the body, so the client cannot know whether the event counted.
void DropAnswer(httplib::Response& res, std::size_t length) {
  // The full length is announced, but the provider returns false on its first call without writing
  // a byte, which makes httplib give up the connection.
  res.set_content_provider(length, "application/json",
                           [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

// Top answers as written, per board and line count, kept while the store's version of the
// board stays the same: a board read far more often than it changes is written once per change.
struct ServerApp::BoardAnswers {
  struct Kept {
    GameStore::BoardVersion version;
    std::string body;
  };
  // Guards kept, since httplib runs handlers on several threads. It is not held while the store is
  // read, so a slow query does not hold up answers for other boards.
  std::mutex mutex;
  std::map<std::pair<std::string, int>, Kept> kept;

  std::string Get(GameStore& store, const std::string& board, int count) {
    // The version must be read before the lines. In the other order, a score landing in between
    // could file an old list under the new version, and it would be served until the next change.
    auto version = store.VersionOf(board);
    // Without a version nothing could tell when a kept answer goes stale, so this one is written
    // anew and not stored.
    if (!version) return Json::Write(BoardAnswer(board, store.Top(board, count)));
    {
      std::lock_guard lock(mutex);
      auto it = kept.find({board, count});
      // The body is copied out while the lock is held, because another thread may clear or
      // overwrite the entry right after.
      if (it != kept.end() && it->second.version == *version) return it->second.body;
    }
    // Read after the version, so the answer is at least as new as the version it is kept under;
    // one made from an older version that lands last is simply made again on the next request.
    std::string body = Json::Write(BoardAnswer(board, store.Top(board, count)));
    std::lock_guard lock(mutex);
    // Boards and counts are bounded, and so is what is kept.
    if (kept.size() >= 512) kept.clear();
    // Two requests that miss together both build the answer, and the later one overwrites the
    // earlier.
    kept[{board, count}] = {*version, body};
    return body;
  }
};

void ServerApp::RouteBoards() {
  // Made before the routes are registered, because the top list handler dereferences it.
  boardAnswers_ = std::make_shared<BoardAnswers>();
  // The fixed routes come before the one that takes any code, since routes match in order.
  Serve("GET", "/v1/leaderboards/me", {Access::Session, &Limiters::boards},
        [this](const httplib::Request& req, httplib::Response& res, const Caller& caller) {
          const std::optional<std::string>& playerId = caller.player;
          std::vector<std::string> boards;
          std::string list =
              req.has_param("boards") ? req.get_param_value("boards") : std::string(kTotalBoard);
          // The <= lets a trailing comma yield a last, empty name: "a,b" gives "a" and "b", while
          // "a," gives "a" and "". Empty names go through KnownBoard like the others.
          for (std::size_t start = 0; start <= list.size();) {
            // Without a further comma find returns npos, and min turns it into the end of the
            // list. Left as npos, comma + 1 would wrap to 0 and the loop would never end.
            std::size_t comma = std::min(list.find(',', start), list.size());
            boards.push_back(list.substr(start, comma - start));
            start = comma + 1;
          }
          // The split yields at least one name, so only the upper limit needs a test.
          if (boards.size() > 4) {
            return SendError(res, 422, "out_of_bounds", "boards names 1 to 4 leaderboards", "boards");
          }
          // All names are checked before the store is read, so one bad name refuses the whole
          // request instead of giving a partial answer.
          for (const std::string& board : boards) {
            if (!KnownBoard(config_, board)) {
              return SendError(res, 422, "invalid_leaderboard", "no such leaderboard short code", "boards");
            }
          }
          Answers::OwnEntries answer;
          for (const std::string& board : boards) {
            auto line = gameStore_->OwnLine(board, *playerId);
            if (!line) continue;
            // The same score fills both number columns, by position as in OwnEntry. A board named
            // twice still gives one entry, as the answer is a map.
            answer[board] = {line->player.id, line->player.displayName, line->rank, line->score,
                             line->score,     IsoTime(line->updatedAt), "",         ""};
          }
          SendAnswer(res, answer);
        });

  Serve("GET", R"(/v1/leaderboards/([^/]+)/around-me)", {Access::Session, &Limiters::boards},
        [this](const httplib::Request& req, httplib::Response& res, const Caller& caller) {
          const std::optional<std::string>& playerId = caller.player;
          std::string board = req.matches[1];
          int count = 5;
          // The checks stop at the first failure, so only one error is written to the response.
          if (!ValidBoard(config_, board, res) || !QueryNumber(req, res, "count", 1, kMaxAroundCount, count))
            return;
          SendAnswer(res, BoardAnswer(board, gameStore_->AroundPlayer(board, *playerId, count)));
        });

  Serve("GET", R"(/v1/leaderboards/([^/]+))", {Access::Session, &Limiters::boards},
        [this](const httplib::Request& req, httplib::Response& res, const Caller& caller) {
          const std::optional<std::string>& playerId = caller.player;
          std::string board = req.matches[1];
          int count = kMaxEntryCount;
          bool social = false;
          bool dontErrorOnNotSocial = true;
          if (!ValidBoard(config_, board, res) ||
              !QueryNumber(req, res, "entryCount", 1, kMaxEntryCount, count) ||
              !QueryFlag(req, res, "social", social) ||
              !QueryFlag(req, res, "dontErrorOnNotSocial", dontErrorOnNotSocial)) {
            return;
          }
          // Only this list is cached, because it is the same for every caller; the friends list
          // below depends on the player.
          if (!social) return SendJson(res, boardAnswers_->Get(*gameStore_, board, count));
          auto player = gameStore_->Player(*playerId);
          // A missing player and one without a social identity are treated alike: an empty board
          // by default, or a 422 if the client set dontErrorOnNotSocial to false.
          if (!player || player->facebookId.empty()) {
            if (!dontErrorOnNotSocial) {
              return SendError(res, 422, "not_social", "the player has no social identity");
            }
            return SendAnswer(res, BoardAnswer(board, {}));
          }
          SendAnswer(res, BoardAnswer(board, gameStore_->FriendsTop(board, *playerId, count)));
        });

  Serve("POST", "/v1/events", {Access::Session, &Limiters::events},
        [this](const httplib::Request& req, httplib::Response& res, const Caller& caller) {
          const std::optional<std::string>& playerId = caller.player;
          EventRequest body;
          if (!ReadJsonBody(req, res, body)) return;
          if (body.eventKey != kScoreEventKey) {
            return SendError(res, 422, "unknown_event", "eventKey must be SubmitScoreForCategory",
                             "eventKey");
          }
          if (!IsEventId(body.eventId)) {
            return SendError(res, 422, "invalid_event_id", "eventId must be 32 lowercase hex digits",
                             "eventId");
          }
          const EventAttributes& a = body.attributes;
          if (!IsQuizScore(a.score)) {
            return SendError(res, 422, "invalid_score", "score must be from 0 to 3000", "attributes.score");
          }
          if (!IsQuizScore(a.totalScore)) {
            return SendError(res, 422, "invalid_score", "totalScore must be from 0 to 3000",
                             "attributes.totalScore");
          }
          if (!IsCategory(a.category)) {
            return SendError(res, 422, "invalid_category", "category must be 1 to 64 letters and digits",
                             "attributes.category");
          }
          // An empty allow-list means every well-formed category is accepted, the same rule
          // KnownBoard applies to reads.
          if (!config_.categories.empty() && !config_.categories.contains(a.category)) {
            return SendError(res, 422, "invalid_category", "this category is not served here",
                             "attributes.category");
          }
          bool counted = false;
          try {
            // The board limit travels with the event, and the store reports reaching it by
            // exception. A counted of false is not an error; it is passed on to the client in a
            // normal answer.
            counted = gameStore_->SubmitScore(
                ScoreEvent{*playerId, body.eventId, a.category, a.score, a.totalScore, config_.maxBoards},
                Now());
          } catch (const BoardLimitReached&) {
            return SendError(res, 422, "too_many_boards", "no more category boards are kept",
                             "attributes.category");
          }
          std::string answer = Json::Write(Answers::Event{counted, body.eventId});
          // The score has already been submitted here, so a dropped answer loses only the reply.
          // With a setting of 2, fetch_add returns 0 and 1 for the first two events, which are
          // dropped, and 2 for the third, which is answered. The count is shared by all players.
          if (config_.devDropEventAnswers > 0 &&
              droppedEventAnswers_.fetch_add(1) < config_.devDropEventAnswers) {
            return DropAnswer(res, answer.size());
          }
          SendJson(res, answer);
        });
}

}  // namespace Velorin::Server
