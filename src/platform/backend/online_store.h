#pragma once
// What the online facilities keep on the device, in one SQLite file (online.db beside the
// preferences; ":memory:" in tests): the device credential, the backend session, the remembered
// social login and the outbox of durable events.
//
// The file holds secrets, so it is made readable by its owner only (mode 0600), and an existing
// file is tightened to that mode when it is opened. Every write is on disk before it returns (WAL
// with synchronous=FULL): an event the game was told is kept survives a killed process. A file
// SQLite finds damaged is moved aside, never deleted, and a fresh store starts in its place; when
// the file cannot be used at all the store lives in memory for the session and says so in the log.
//
// Main thread only. Every statement is prepared once with bound parameters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/social_login_memory.h"

namespace Velorin {

// The device's own account key: made from the kernel's random source and kept until a player
// logs out, when the device starts again as a new anonymous player.
struct DeviceCredential {
  std::string id;      // a UUID text of 36 characters
  std::string secret;  // 32 random bytes as 43 base64url characters
};

struct StoredSession {
  std::string playerId;
  std::string token;
  std::int64_t expiresAt = 0;  // seconds since the epoch, as the device's clock read it
};

struct OutboxRow {
  std::int64_t seq = 0;
  std::string eventId;
  std::string body;  // the request body as sent
  std::int64_t createdAtMs = 0;
  int attempts = 0;
  std::int64_t nextAttemptAtMs = 0;  // milliseconds since the epoch
  // The social identity (the provider's user id) of the player who earned the event; empty for
  // an event kept by an earlier version, which did not note it.
  std::string owner;
};

class OnlineStore {
 public:
  static constexpr const char* kMemory = ":memory:";

  explicit OnlineStore(std::string path = kMemory);
  ~OnlineStore();
  OnlineStore(const OnlineStore&) = delete;
  OnlineStore& operator=(const OnlineStore&) = delete;

  const DeviceCredential& Device() const { return device_; }
  // A new credential in place of the old one, and no session: the next sign-in makes a new
  // anonymous player. False (and logged) when it could not be kept on disk.
  bool RenewDevice();

  std::optional<StoredSession> Session() const;
  bool SaveSession(const StoredSession& session);
  bool DropSession();

  std::optional<RememberedSocialLogin> SocialLogin() const;
  bool SaveSocialLogin(const RememberedSocialLogin& login);
  bool ForgetSocialLogin();

  // Adds an event of `owner`; false (and logged) when it could not be kept.
  bool AddOutboxRow(std::string_view eventId, std::string_view body, std::int64_t nowMs,
                    std::string_view owner = {});
  std::optional<OutboxRow> OldestOutboxRow() const;
  // The row of `owner` (none: of nobody) or, with `orUnowned`, of no noted owner, that may be
  // sent soonest; the oldest of those due at the same time. A row waiting out a long back-off so
  // never holds the rows behind it.
  std::optional<OutboxRow> NextOutboxRowOf(const std::optional<std::string>& owner, bool orUnowned) const;
  bool DeleteOutboxRow(std::int64_t seq);
  // Counts a failed attempt and sets when the row may be sent again.
  bool PostponeOutboxRow(std::int64_t seq, int attempts, std::int64_t nextAttemptAtMs);
  int OutboxCount() const;

  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }

 private:
  struct Connection;

  void Open(const std::string& path);
  void LoadOrMakeDevice();

  std::string path_;
  bool inMemory_ = true;
  std::unique_ptr<Connection> db_;
  DeviceCredential device_;
};

// The social SDK's remembered login, kept in the social_login table of an online store.
class OnlineSocialLoginMemory : public SocialLoginMemory {
 public:
  explicit OnlineSocialLoginMemory(std::shared_ptr<OnlineStore> store) : store_(std::move(store)) {}
  std::optional<RememberedSocialLogin> Load() override { return store_->SocialLogin(); }
  bool Save(const RememberedSocialLogin& login) override { return store_->SaveSocialLogin(login); }
  void Forget() override { store_->ForgetSocialLogin(); }

 private:
  std::shared_ptr<OnlineStore> store_;
};

// Random texts from the kernel's random source (getrandom(2)).
std::string NewDeviceId();      // a version 4 UUID in lower case
std::string NewDeviceSecret();  // 43 base64url characters
std::string NewEventId();       // 32 lower-case hex digits

}  // namespace Velorin
