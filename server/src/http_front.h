#pragma once
// The server's front end: what stands between a client's socket and cpp-httplib's parser.
//
// The library reads a request on one of its pool threads, byte by byte, as slowly as the client
// sends it, with no bound on the number of header fields, on a chunked body or on the time a
// request may take, and it answers only the first of several pipelined requests. So connections
// wait in one thread of our own (epoll) until a whole request has arrived within bounds: head at
// most 64 KiB and 100 fields, body at most 16 KiB however it is framed, all of it within a
// deadline. Only then does a worker thread take it: the request is checked (framing, Host,
// header syntax, method), written again in one plain form (Content-Length, no chunking) and
// handed to the library, which routes it and writes the answer. A waiting or idle connection
// holds no worker thread, so slow clients and refused requests do not keep other players waiting.
#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin::Server {

struct FrontLimits {
  std::size_t maxHeadBytes = 64 * 1024;
  std::size_t maxFields = 100;
  std::size_t maxLineBytes = 8192;  // the request line and each field line
  std::size_t maxBodyBytes = 16 * 1024;
  std::chrono::milliseconds requestDeadline{10'000};  // from a request's first byte to its last
  std::chrono::milliseconds idleTimeout{1'000};       // between requests on a kept-alive connection
  int maxRequestsPerConnection = 100;
  int maxConnections = 8192;  // open at once, waiting or served
  int backlog = 1024;
};

// One request read from the bytes a connection has sent so far.
struct FrontRequest {
  enum class Kind { Incomplete, Complete, Refused };
  Kind kind = Kind::Incomplete;
  int status = 0;  // for Refused: 400, 405, 413, 415, 417, 431, 501, 505
  std::string code;
  std::string message;
  std::string method;  // as far as it could be read, for the access log
  std::string target;
  std::string plain;            // for Complete: the request again with Content-Length framing only
  std::size_t consumed = 0;     // for Complete: bytes of the input it took
  bool close = false;           // the client asked to close after it (or spoke HTTP/1.0 without keep-alive)
  bool expectContinue = false;  // the head is complete and good, the body is still to come
};

// Reads the first request from `input` under `limits`. Pure: the table tests drive it directly.
FrontRequest ReadFrontRequest(std::string_view input, const FrontLimits& limits);

// An access-log-safe form of a request target: bytes outside printable ASCII and the percent
// sign as %XX, so no line break, escape code or forged field reaches the log.
std::string EscapeForLog(std::string_view text);

// The proxies whose word on a client's address is taken: addresses or CIDR blocks, IPv4 or IPv6.
class TrustedProxies {
 public:
  // "10.0.0.7", "10.0.0.0/24", "fd00::/8".
  static bool IsBlock(std::string_view text);
  explicit TrustedProxies(const std::vector<std::string>& blocks = {});
  bool empty() const { return blocks_.empty(); }
  bool Contains(std::string_view address) const;
  // The peer itself unless it is trusted; then X-Forwarded-For (all its fields joined by
  // commas) read from the right, past every trusted hop, to the first address that is not
  // trusted. An entry that is not an address ends the walk at the hop that added it, so a
  // client can never name itself past an untrusted hop.
  std::string ClientAddress(const std::string& peer, std::string_view forwardedFor) const;

 private:
  struct Block {
    int family = 0;
    unsigned char bytes[16] = {};
    int bits = 0;
  };
  static bool Parse(std::string_view text, Block& out);
  std::vector<Block> blocks_;
};

class FrontServer : public httplib::Server {
 public:
  // With a certificate and key, connections speak TLS (is_valid tells whether they loaded).
  FrontServer(FrontLimits limits, int workers, const std::string& tlsCert = {},
              const std::string& tlsKey = {});
  ~FrontServer() override;

  bool is_valid() const override;

  // The routes are recorded as they are registered, so a path known for other methods gets
  // 405 with their Allow list instead of 404.
  FrontServer& Get(const std::string& pattern, Handler handler);
  FrontServer& Post(const std::string& pattern, Handler handler);
  FrontServer& Put(const std::string& pattern, Handler handler);
  FrontServer& Delete(const std::string& pattern, Handler handler);
  // "GET, HEAD", "POST", ...; empty when no route matches the path.
  std::string AllowedMethods(const std::string& path) const;

  // Raises the listen backlog of the bound socket (the library listens with 5).
  void WidenBacklog();
  // Called on the worker thread before the library reads each request.
  std::function<void()> beforeRequest;
  // Called once the library has read a request's head, before it is routed: may set the
  // client's address from a trusted proxy's header.
  std::function<void(httplib::Request&)> setupRequest;
  // Called for each request refused here, before the library saw it.
  std::function<void(const std::string& method, const std::string& target, int status)> logRefusal;

  // Stops accepting, closes waiting connections, lets requests in progress finish (their
  // answers close the connection) and joins every thread. Safe to call more than once.
  void Shutdown();

 private:
  struct Connection;
  class Room;

  bool process_and_close_socket(socket_t sock) override;
  void Serve(Connection& connection, FrontRequest request);

  FrontLimits limits_;
  SSL_CTX* tls_ = nullptr;
  bool tlsWanted_ = false;
  std::vector<std::pair<std::string, std::regex>> routes_;  // method, pattern
  std::unique_ptr<Room> room_;
};

}  // namespace Velorin::Server
