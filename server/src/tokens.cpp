/*
 * Hashes text of any length into a 32-byte SHA-256 digest with OpenSSL's one-shot call.
 */
#include "tokens.h"

#include <openssl/evp.h>

namespace Velorin::Server {

Sha256Digest Sha256(std::string_view text) {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace Velorin::Server
