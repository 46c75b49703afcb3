#pragma once
// A throwaway database on the PostgreSQL server that VELORIN_TEST_POSTGRES names (a libpq
// connection string; scripts/test starts a throwaway cluster and sets it). Tests that need one
// skip themselves where it is not set:
//   auto server = TestPostgresServer();
//   if (!server) GTEST_SKIP() << kNoTestPostgres;
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tokens.h"

namespace Velorin::Server::Testing {

inline constexpr const char* kNoTestPostgres = "VELORIN_TEST_POSTGRES is not set (scripts/test sets it)";

inline std::optional<std::string> TestPostgresServer() {
  const char* server = std::getenv("VELORIN_TEST_POSTGRES");
  if (!server || !*server) return std::nullopt;
  return std::string(server);
}

// Runs one fixed statement of the test's own on a fresh connection; a failure fails the test.
inline void RunSql(const std::string& connection, const std::string& sql) {
  PGconn* db = PQconnectdb(connection.c_str());
  PGresult* result = PQexec(db, sql.c_str());
  EXPECT_TRUE(PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK)
      << sql << ": " << PQerrorMessage(db);
  PQclear(result);
  PQfinish(db);
}

// A database of its own made with a fresh name, and dropped, whoever is still connected, when
// this goes. The names are the test's own, never input, so they are written into the SQL.
class ThrowawayDatabase {
 public:
  ThrowawayDatabase(std::string server, const std::string& prefix)
      : server_(std::move(server)), name_(prefix + NewRandomHex(6)) {
    Admin("CREATE DATABASE " + name_);
  }
  ~ThrowawayDatabase() { Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }
  ThrowawayDatabase(const ThrowawayDatabase&) = delete;
  ThrowawayDatabase& operator=(const ThrowawayDatabase&) = delete;

  const std::string& name() const { return name_; }
  // In a libpq connection string the last value of a keyword wins.
  std::string Connection() const { return server_ + " dbname=" + name_; }
  // A statement in this database, the way an operator would run it.
  void Run(const std::string& sql) const { RunSql(Connection(), sql); }
  // A statement on the server's own database, outside this one.
  void Admin(const std::string& sql) const { RunSql(server_, sql); }

  // Ends every session connected to this database, as an administrator or a restart would.
  void EndSessions() const {
    Admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
  }
  void AllowConnections(bool on) const {
    Admin("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS " + (on ? "true" : "false"));
  }

 private:
  std::string server_;
  std::string name_;
};

}  // namespace Velorin::Server::Testing
