#pragma once
// What every SQLite store of the game does with a file that SQLite finds damaged: move it
// aside, never delete it, so that nothing the player had is lost for good.
#include <string>

#include "platform/engine/result.h"

namespace Velorin {

// SQLite keeps a write-ahead log and its index (or a rollback journal) next to the file. They
// belong to the damaged file: left behind, they could be replayed into a fresh one.
inline constexpr const char* kSqliteSiblings[] = {"-wal", "-shm", "-journal"};

// Renames the damaged file, and whatever SQLite kept beside it, to "<path>.corrupt-<UTC time>"
// (with a number added when that name is taken); gives the new name, or why it failed.
Result<std::string> MoveDamagedFileAside(const std::string& path);

}  // namespace Velorin
