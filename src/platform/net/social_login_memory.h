#pragma once
// Where the social SDK remembers a login between runs. The access token is a secret: whoever
// keeps it keeps it only on the device, never in a log.
#include <cstdint>
#include <optional>
#include <string>

namespace Velorin {

struct RememberedSocialLogin {
  std::string provider;  // the provider's address, so a login at another provider is not reused
  std::string accessToken;
  std::string userId;          // the provider's id of the player
  std::string name;            // the provider's display name of the player
  std::int64_t expiresAt = 0;  // seconds since the epoch
};

class SocialLoginMemory {
 public:
  virtual ~SocialLoginMemory() = default;
  virtual std::optional<RememberedSocialLogin> Load() = 0;
  // Durable before it returns; false (and logged) when it could not be kept.
  virtual bool Save(const RememberedSocialLogin& login) = 0;
  virtual void Forget() = 0;
};

// Keeps the login for the process only (tests, and a device where nothing can be written).
class MemorySocialLoginMemory : public SocialLoginMemory {
 public:
  std::optional<RememberedSocialLogin> Load() override { return login_; }
  bool Save(const RememberedSocialLogin& login) override {
    login_ = login;
    return true;
  }
  void Forget() override { login_.reset(); }

 private:
  std::optional<RememberedSocialLogin> login_;
};

}  // namespace Velorin
