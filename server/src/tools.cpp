/*
 * Runs one operator subcommand, from its argument words to its exit status. RunTool has ReadArgs
 * turn the words into a ToolArgs and settles help and argument errors before any database is
 * touched, then hands over to the subcommand's function. Those check their own words first and
 * open the store through OpenStore, except Check, which reads the SQLite file directly. A
 * StoreError from any of them ends as one message and status 1.
 */
#include "tools.h"

#include <climits>
#include <memory>

#include "postgres_store.h"
#include "sqlite_store.h"
#include "tokens.h"
#include "validation.h"

namespace Velorin::Server {
namespace {

constexpr const char* kSeedUsage = "usage: velorin-server seed --players N [--db FILE | --postgres URI]\n";
constexpr const char* kInspectUsage =
    "usage: velorin-server inspect players|board CODE|events [--db FILE | --postgres URI]\n";
constexpr const char* kCheckUsage = "usage: velorin-server check [--db FILE]\n";
constexpr const char* kProviderUsage =
    "usage: velorin-server provider befriend NAME_A NAME_B [--db FILE | --postgres URI]\n";

// The categories the shipped content pack gives.
constexpr const char* kCategories[] = {"HeadandNeck", "Thorax",  "Abdomen", "Pelvis",  "Brain",
                                       "WholeBody",   "Muscles", "ECG",     "Medicine"};

struct ToolArgs {
  std::string db = "velorin-server.db";
  std::string postgres;
  std::vector<std::string> words;
  // Negative means not given: the parser lets only 1 and above through, so RunTool can tell a seed
  // without --players.
  int players = -1;
  bool help = false;
  std::string error;
};

ToolArgs ReadArgs(const std::vector<std::string>& args) {
  ToolArgs t;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      t.help = true;
    } else if (args[i] == "--db") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        t.error = "--db needs a file name";
      else
        t.db = args[++i];
    } else if (args[i] == "--postgres") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        t.error = "--postgres needs a connection URI";
      else
        t.postgres = args[++i];
    } else if (args[i] == "--players") {
      // The value is consumed even when it is no valid number, so in `--players 0` the 0 does not
      // turn up among the words as well.
      auto n = i + 1 < args.size() ? ParseBoundedInt(args[++i], 1, 10'000'000) : std::nullopt;
      if (!n)
        t.error = "--players needs a number from 1 to 10000000";
      else
        t.players = *n;
    } else if (args[i].starts_with("--")) {
      t.error = "unknown option " + args[i];
    } else {
      t.words.push_back(args[i]);
    }
  }
  return t;
}

// The store the options name. PostgreSQL has no read-only opening of its own here: inspect
// only reads through it, and an operator wanting more gives a read-only database role.
std::unique_ptr<Store> OpenStore(const ToolArgs& t, bool readOnly) {
  // The URI decides, because db has a default and so cannot show whether a file was asked for.
  if (!t.postgres.empty()) return std::make_unique<PostgresStore>(t.postgres);
  return std::make_unique<SqliteStore>(t.db, readOnly);
}

// Device ids, secrets, names, scores and categories come from n and a fixed generator, so they
// repeat from run to run. The event ids are random, so a second run's scores do not count as
// repeats of the first.
int Seed(const ToolArgs& t, std::FILE* out) {
  std::unique_ptr<Store> opened = OpenStore(t, false);
  Store& store = *opened;
  store.SyncEachCommit(false);
  // A xorshift generator: its state must start nonzero, since zero shifted and xored stays zero
  // for good.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int n = 0; n < t.players; ++n) {
    DeviceLogin login =
        store.AuthenticateDevice(SeedDeviceId(n), Sha256(SeedDeviceSecret(n)), "Anonymous", 0);
    // A provider user of the local provider, so the seeded players have pictures and can be
    // befriended by name.
    ProviderUser user = store.ProviderUserByName("Player " + std::to_string(n), true);
    store.ConnectIdentity(login.player.id, user, true, 0);
    // The + 1 makes the top score reachable: the remainders run from 0 to 3000.
    std::int64_t score = static_cast<std::int64_t>(next() % (kMaxQuizScore + 1));
    const char* category = kCategories[next() % std::size(kCategories)];
    // Each player gets one event here, so its score is also the total. The category board bound
    // stays at its default 0, no bound, and 1000 + n gives each player a distinct time.
    store.SubmitScore({login.player.id, NewRandomHex(16), category, score, score}, 1000 + n);
  }
  store.SyncEachCommit(true);
  std::fprintf(out, "seeded %d players\n", t.players);
  return 0;
}

int Inspect(const ToolArgs& t, std::FILE* out, std::FILE* err) {
  // Without words this is empty, matches none of the three forms below and ends in the usage text.
  const std::string what = t.words.empty() ? "" : t.words[0];
  if (!(what == "players" && t.words.size() == 1) && !(what == "events" && t.words.size() == 1) &&
      !(what == "board" && t.words.size() == 2)) {
    std::fprintf(err, "%s", kInspectUsage);
    return 2;
  }
  // Checked before the store is opened, so a mistyped code is a usage error and not an empty
  // listing. The total board passes: its category is an empty string, but the optional holding it
  // is set.
  if (what == "board" && !BoardCategory(t.words[1])) {
    std::fprintf(err, "velorin-server: no such leaderboard short code\n");
    return 2;
  }
  std::unique_ptr<Store> opened = OpenStore(t, true);
  Store& store = *opened;
  if (what == "players") {
    std::fprintf(out, "id\tdisplayName\texternalIds\n");
    for (const PlayerRecord& p : store.AllPlayers()) {
      // The joined "FB:" string is a temporary that lives until the whole fprintf call is done, so
      // its c_str() stays valid there.
      std::fprintf(out, "%s\t%s\t%s\n", p.id.c_str(), p.displayName.c_str(),
                   p.facebookId.empty() ? "" : ("FB:" + p.facebookId).c_str());
    }
  } else if (what == "board") {
    std::fprintf(out, "rank\tuserName\tscore\n");
    // Top wants a count; INT_MAX asks for the whole board.
    for (const BoardLine& line : store.Top(t.words[1], INT_MAX)) {
      std::fprintf(out, "%lld\t%s\t%lld\n", static_cast<long long>(line.rank),
                   line.player.displayName.c_str(), static_cast<long long>(line.score));
    }
  } else {
    std::fprintf(out, "playerId\teventId\tcategory\tscore\n");
    for (const EventRecord& e : store.AllEvents()) {
      std::fprintf(out, "%s\t%s\t%s\t%lld\n", e.playerId.c_str(), e.eventId.c_str(), e.category.c_str(),
                   static_cast<long long>(e.score));
    }
  }
  return 0;
}

int Provider(const ToolArgs& t, std::FILE* out, std::FILE* err) {
  if (t.words.size() != 3 || t.words[0] != "befriend") {
    std::fprintf(err, "%s", kProviderUsage);
    return 2;
  }
  // Cleaning comes before the lookup, so " Ann " and "Ann" name the same user.
  auto a = CleanDisplayName(t.words[1]);
  auto b = CleanDisplayName(t.words[2]);
  if (!a || !b) {
    std::fprintf(err, "velorin-server: a name has 1 to 32 characters and no control characters\n");
    return 2;
  }
  std::unique_ptr<Store> opened = OpenStore(t, false);
  Store& store = *opened;
  ProviderUser userA = store.ProviderUserByName(*a, true);
  ProviderUser userB = store.ProviderUserByName(*b, true);
  // Ids are compared and not the typed names, so the refusal holds for whatever names the store
  // resolves to one user.
  if (userA.id == userB.id) {
    std::fprintf(err, "velorin-server: a user cannot befriend themselves\n");
    return 2;
  }
  store.Befriend(userA.id, userB.id);
  std::fprintf(out, "%s and %s are friends\n", userA.name.c_str(), userB.name.c_str());
  return 0;
}

// Every page of the SQLite file, read-only, so it can run beside a serving server. The server
// checks this much by itself only after an unclean stop.
int Check(const ToolArgs& t, std::FILE* out, std::FILE* err) {
  if (!t.words.empty()) {
    std::fprintf(err, "%s", kCheckUsage);
    return 2;
  }
  // Refused and not ignored: db has a default, so going on would check that file instead of the
  // database the operator named.
  if (!t.postgres.empty()) {
    std::fprintf(err, "velorin-server: check reads a SQLite file; PostgreSQL checks its own (amcheck)\n");
    return 2;
  }
  std::vector<std::string> problems = SqliteStore::FullCheck(t.db);
  if (problems.empty()) {
    std::fprintf(out, "%s: ok\n", t.db.c_str());
    return 0;
  }
  // The findings are the result asked for, so they go to `out`; status 1 keeps them apart from a
  // usage error's 2.
  for (const std::string& problem : problems) std::fprintf(out, "%s: %s\n", t.db.c_str(), problem.c_str());
  return 1;
}

}  // namespace

// The prefix has 24 characters and the number is padded to 12, which makes the 36 that IsDeviceId
// wants; n = 7 ends in 000000000007.
std::string SeedDeviceId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "5eed0000-0000-4000-8000-%012d", n);
  return text;
}

// 32 digest bytes fill 43 base64url characters at 6 bits each, the length IsSecretToken wants.
// This text is the secret itself; Seed hashes it once more for the store.
std::string SeedDeviceSecret(int n) {
  Sha256Digest digest = Sha256("velorin-seed-" + std::to_string(n));
  return Base64Url(digest.data(), digest.size()).substr(0, 43);
}

// Any name other than seed, inspect and check is run as provider, so the caller has to settle the
// name first.
int RunTool(const std::string& tool, const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ToolArgs t = ReadArgs(args);
  const char* usage = tool == "seed"      ? kSeedUsage
                      : tool == "inspect" ? kInspectUsage
                      : tool == "check"   ? kCheckUsage
                                          : kProviderUsage;
  // Help goes before the error test, so it answers with status 0 even beside a bad option.
  if (t.help) {
    std::fprintf(out, "%s", usage);
    return 0;
  }
  if (!t.error.empty() || (tool == "seed" && (t.players < 0 || !t.words.empty()))) {
    std::fprintf(err, "velorin-server: %s\n%s", t.error.empty() ? "seed needs --players N" : t.error.c_str(),
                 usage);
    return 2;
  }
  // Only StoreError becomes a message and a status here; other exceptions pass on to the caller.
  try {
    if (tool == "seed") return Seed(t, out);
    if (tool == "inspect") return Inspect(t, out, err);
    if (tool == "check") return Check(t, out, err);
    return Provider(t, out, err);
  } catch (const StoreError& error) {
    std::fprintf(err, "velorin-server: %s\n", error.what());
    return 1;
  }
}

}  // namespace Velorin::Server
