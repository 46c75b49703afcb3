// HTTPS with --tls-cert and --tls-key, on a certificate the test makes for itself.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>

#include "server_app.h"
#include "sqlite_store.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1, valid for a day, written as PEM files.
void WriteSelfSigned(const fs::path& cert, const fs::path& key) {
  // A throwaway P-256 key serves both as the certificate's public key and as the key that signs
  // it.
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  X509* x509 = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
  X509_gmtime_adj(X509_getm_notBefore(x509), 0);
  // Offsets are seconds from now, so 86400 gives 24 × 60 × 60, one day from the start set above.
  X509_gmtime_adj(X509_getm_notAfter(x509), 86400);
  X509_set_pubkey(x509, pkey);
  X509_NAME* name = X509_get_subject_name(x509);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  // An issuer equal to the subject makes the certificate self-signed. Signing comes last because
  // the signature covers the fields set before it.
  X509_set_issuer_name(x509, name);
  X509_sign(x509, pkey, EVP_sha256());
  std::FILE* certFile = std::fopen(cert.c_str(), "w");
  PEM_write_X509(certFile, x509);
  std::fclose(certFile);
  std::FILE* keyFile = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(keyFile);
  X509_free(x509);
  EVP_PKEY_free(pkey);
}

TEST(Tls, ServesHttpsWithTheGivenCertificateAndRefusesAMissingOne) {
  fs::path folder = fs::temp_directory_path() / ("velorin-tls-" + NewRandomHex(6));
  fs::create_directories(folder);
  WriteSelfSigned(folder / "cert.pem", folder / "key.pem");

  ServerConfig config;
  // Port 0 lets the system pick a free port; the clients below use the one Start returns.
  config.port = 0;
  config.log = [](const std::string&) {};
  config.tlsCert = (folder / "cert.pem").string();
  config.tlsKey = (folder / "key.pem").string();
  ServerApp app(config, std::make_unique<SqliteStore>(SqliteStore::kMemory));
  auto port = app.Start();
  ASSERT_TRUE(port) << port.error();
  httplib::SSLClient client("127.0.0.1", port.value());
  // No authority vouches for a self-signed certificate, so verification would end the handshake
  // before the request.
  client.enable_server_certificate_verification(false);
  auto health = client.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  httplib::Client plain("127.0.0.1", port.value());
  plain.set_read_timeout(2, 0);
  auto refused = plain.Get("/v1/health");
  // Plain HTTP on the TLS port may get no response at all or an error status; either passes. The
  // read timeout keeps a silent server from stalling the test.
  EXPECT_TRUE(!refused || refused->status != 200);
  app.Stop();

  // Only the certificate path differs from the working settings, so a failed start comes from that
  // path.
  ServerConfig missing = config;
  missing.tlsCert = (folder / "nothing.pem").string();
  ServerApp broken(missing, std::make_unique<SqliteStore>(SqliteStore::kMemory));
  EXPECT_FALSE(broken.Start());
  fs::remove_all(folder);
}

}  // namespace
}  // namespace Velorin::Server
