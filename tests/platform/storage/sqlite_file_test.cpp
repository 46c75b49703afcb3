// The one opening of a SQLite store: what it does with a good file, a damaged one, one it
// cannot move aside, and one it cannot reach.
#include "platform/storage/sqlite_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/storage/temp_dir.h"

namespace Velorin::Sqlite {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

struct Db {
  DatabasePtr db;
};

std::unique_ptr<Db> Connect(const std::string& path, Failure& failure) {
  auto db = OpenChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0, failure);
  if (!db) return nullptr;
  return std::make_unique<Db>(Db{std::move(db)});
}

TEST(SqliteFile, ADamagedFileIsMovedAsideUnderOneNameAndAFreshStoreTakesItsPlace) {
  TempDir dir;
  const std::string path = dir.File("s.db");
  Testing::WriteBytes(path, std::string(4096, 'x'));
  OpenReport report;
  auto opened = OpenStore<Db>(path, Connect, {}, report);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(report.inMemory);
  EXPECT_TRUE(report.failure.unusable);
  ASSERT_NE(report.movedAsideTo, "");
  EXPECT_TRUE(IsMovedAside(fs::path(report.movedAsideTo).filename().string(), "s.db"));
  EXPECT_NE(report.movedAsideTo.find("s.db.corrupt-"), std::string::npos);
  EXPECT_EQ(Testing::ReadBytes(report.movedAsideTo), std::string(4096, 'x'));
  // Either name is known for what it is; other files are not.

  EXPECT_TRUE(IsMovedAside("s.db.damaged-20260101-000000", "s.db"));
  EXPECT_FALSE(IsMovedAside("s.db-wal", "s.db"));
  EXPECT_FALSE(IsMovedAside("other.db.corrupt-20260101-000000", "s.db"));
}

TEST(SqliteFile, WhatCannotBeUsedFallsBackToMemoryOnlyWhenAllowed) {
  TempDir dir;
  // A folder where the file should be: not a database, and nothing to move aside.
  const std::string folder = dir.File("f.db");
  fs::create_directories(folder);
  OpenReport report;
  auto opened = OpenStore<Db>(folder, Connect, {}, report);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(report.inMemory);
  EXPECT_EQ(report.movedAsideTo, "");
  EXPECT_TRUE(fs::is_directory(folder));

  EXPECT_FALSE(OpenStore<Db>(folder, Connect, {.fallBackToMemory = false}, report));
  EXPECT_FALSE(report.inMemory);

  // Not moving aside leaves a damaged file as it was.
  const std::string damaged = dir.File("d.db");
  Testing::WriteBytes(damaged, std::string(4096, 'y'));
  EXPECT_FALSE(OpenStore<Db>(damaged, Connect, {false, false}, report));
  EXPECT_TRUE(report.failure.unusable);
  EXPECT_EQ(Testing::ReadBytes(damaged), std::string(4096, 'y'));
}

}  // namespace
}  // namespace Velorin::Sqlite
