#pragma once
// The operator's subcommands:
//   seed --players N [--db FILE]          N players with a device each and one quiz score
//   inspect players|board CODE|events [--db FILE]   read-only, one tab-separated line a record
//   provider befriend A B [--db FILE]     makes two local provider users friends
//   check [--db FILE]                     checks every page of the SQLite file, read-only
// Each prints its usage with --help.
#include <cstdio>
#include <string>
#include <vector>

namespace Velorin::Server {

// Runs `tool` with its arguments, writing records to `out` and complaints to `err`; gives the
// exit status (2 for a usage error).
int RunTool(const std::string& tool, const std::vector<std::string>& args, std::FILE* out = stdout,
            std::FILE* err = stderr);

// The device id and secret of seeded player `n`. Derived from n so that a load test can sign
// in as any of them; a seeded database is for loopback measurements only.
std::string SeedDeviceId(int n);
std::string SeedDeviceSecret(int n);

}  // namespace Velorin::Server
