/*
 * Takes over connections accepted by the HTTP library, reads and checks each request itself, and
 * lets the library see only whole requests in a plain form. An accepted socket becomes a
 * Connection held by the Room, whose one epoll thread reads bytes and runs the request reader over
 * them. A refused request is answered there; a complete one is queued for a worker, which runs the
 * library over memory, sends the answer and gives the connection back. The busy flag says which
 * side owns a connection. The last part matches addresses against listed blocks to find the client
 * behind proxies.
 */
#include "http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

namespace Velorin::Server {
namespace {

using Clock = std::chrono::steady_clock;

// The unsigned parameter matters: isalnum is undefined for the negative values a signed char gives
// for bytes above 0x7f.
bool IsTchar(unsigned char c) { return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr; }

bool IsToken(std::string_view text) {
  // Without the empty test, all_of would accept an empty name.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTchar(c); });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips only space and tab. A stray CR or LF stays in, so the control-byte check in
// ReadFrontRequest still sees it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The comma-separated elements of a field value, trimmed, empty ones left out.
std::vector<std::string> Elements(std::string_view value) {
  std::vector<std::string> out;
  while (!value.empty()) {
    // With no comma left, find gives npos and the min turns that into the rest of the text. "a,
    // ,b" gives "a" and "b".
    std::size_t comma = std::min(value.find(','), value.size());
    std::string_view element = Trim(value.substr(0, comma));
    if (!element.empty()) out.emplace_back(element);
    // The min keeps the cut in bounds when no comma follows the last element.
    value.remove_prefix(std::min(comma + 1, value.size()));
  }
  return out;
}

// host = reg-name / IPv4 / "[" IPv6 "]", then an optional port.
bool IsHostValue(std::string_view value) {
  if (value.empty()) return false;
  std::string_view host = value;
  std::string_view port;
  if (value.front() == '[') {
    std::size_t close = value.find(']');
    // At least two characters must stand between the brackets: "[::]" closes at 3 and passes,
    // "[:]" closes at 2 and does not. The inside is checked by character, not parsed as an
    // address.
    if (close == std::string_view::npos || close < 3) return false;
    for (char c : value.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    std::string_view rest = value.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    port = rest.empty() ? rest : rest.substr(1);
    // Already checked, so the character loop below has nothing to do.
    host = {};
  } else if (std::size_t colon = value.find(':'); colon != std::string_view::npos) {
    host = value.substr(0, colon);
    port = value.substr(colon + 1);
    // A name followed by a bare colon is refused. A second colon ends up in the port, where the
    // digit check refuses it.
    if (port.empty()) return false;
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("-._~!$&'()*+,;=%", c)) return false;
  }
  if (value.front() != '[' && host.empty()) return false;
  if (port.size() > 5) return false;
  // An absent port is empty and passes, since all_of holds for no characters.
  return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Case-sensitive, so "get" is a well-formed token that still ends in a 501.
bool IsKnownMethod(std::string_view method) {
  for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
    if (method == known) return true;
  }
  return false;
}

// Covers the statuses ReadFrontRequest refuses with and the 408 of the deadline sweep. A new
// refusal status needs a case here, or its status line reads "Error".
const char* Reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 417:
      return "Expectation Failed";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

}  // namespace

// Reads one request from the front of the input and keeps nothing between calls, so callers run it
// again over the old bytes plus the new ones. The result is Incomplete while bytes are missing,
// Refused with a status, code and message, or Complete with the request rewritten in `plain` and
// the bytes to cut from the input in `consumed`. The checks run in a fixed order and the first to
// fail decides the answer.
FrontRequest ReadFrontRequest(std::string_view input, const FrontLimits& limits) {
  FrontRequest r;
  auto refuse = [&r](int status, const char* code, const char* message) {
    r.kind = FrontRequest::Kind::Refused;
    r.status = status;
    r.code = code;
    r.message = message;
    return r;
  };
  std::size_t start = 0;
  while (input.substr(start).starts_with("\r\n")) start += 2;  // empty lines before a request
  // The head keeps the CRLF of its last line but not the empty line after it, hence headEnd + 2.
  // Every line in a whole head thus ends in CRLF, which the field loop relies on.
  std::size_t headEnd = input.find("\r\n\r\n", start);
  std::string_view head =
      headEnd == std::string_view::npos ? input.substr(start) : input.substr(start, headEnd + 2 - start);

  std::size_t lineEnd = head.find("\r\n");
  std::string_view requestLine = head.substr(0, lineEnd);
  // Taken before the checks, so a refusal can be logged with whatever method and target have
  // arrived, even from an unfinished line.
  if (std::size_t space = requestLine.find(' '); space != std::string_view::npos) {
    r.method = std::string(requestLine.substr(0, space));
    std::size_t second = requestLine.find(' ', space + 1);
    r.target = std::string(requestLine.substr(
        space + 1, second == std::string_view::npos ? std::string_view::npos : second - space - 1));
  }
  // The limits are applied to an unfinished head too, so an endless line or field list is refused
  // without waiting for its end.
  if (headEnd == std::string_view::npos) {
    if (lineEnd == std::string_view::npos && head.size() > limits.maxLineBytes) {
      return refuse(414, "uri_too_long", "the request line is too long");
    }
    if (head.size() > limits.maxHeadBytes)
      return refuse(431, "head_too_large", "the request head is too large");
    // One CRLF ends the request line and one ends each field, hence the + 1 below: with maxFields
    // at 100, the 102nd CRLF is too many.
    std::size_t lines = 0;
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
      ++lines;
    }
    if (lines > limits.maxFields + 1)
      return refuse(431, "too_many_fields", "the request has too many fields");
    return r;
  }
  // The 2 is the CRLF of the empty line, which `head` leaves out.
  if (head.size() + 2 > limits.maxHeadBytes)
    return refuse(431, "head_too_large", "the request head is too large");

  // The request line: method SP target SP version, each part well formed.
  if (requestLine.size() > limits.maxLineBytes)
    return refuse(414, "uri_too_long", "the request line is too long");
  std::size_t firstSpace = requestLine.find(' ');
  std::size_t secondSpace =
      firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
  // Exactly two spaces pass. A doubled space either makes a third one or leaves the target empty,
  // and both are refused.
  if (secondSpace == std::string_view::npos ||
      requestLine.find(' ', secondSpace + 1) != std::string_view::npos) {
    return refuse(400, "malformed", "the request line is malformed");
  }
  std::string_view method = requestLine.substr(0, firstSpace);
  std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::string_view version = requestLine.substr(secondSpace + 1);
  if (!IsToken(method)) return refuse(400, "malformed", "the method is malformed");
  // Bytes from 0x80 up fail whether char is signed or not. The target has to be a path, or "*"
  // with OPTIONS; a full URL is refused.
  if (target.empty() ||
      !std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; }) ||
      !(target.front() == '/' || (target == "*" && method == "OPTIONS"))) {
    return refuse(400, "malformed", "the request target is malformed");
  }
  const bool http11 = version == "HTTP/1.1";
  if (!http11 && version != "HTTP/1.0") {
    // "HTTP/2.0" has the right shape and gets 505; "HTTP/1.15" and "http/1.1" do not and get 400.
    if (version.size() == 8 && version.starts_with("HTTP/") &&
        std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.' &&
        std::isdigit(static_cast<unsigned char>(version[7]))) {
      return refuse(505, "http_version", "only HTTP/1.1 and HTTP/1.0 are served");
    }
    return refuse(400, "malformed", "the protocol version is malformed");
  }
  // Tested after the rest of the line, so an unknown method in a malformed line gets 400, not 501.
  if (!IsKnownMethod(method)) return refuse(501, "not_implemented", "the method is not implemented");

  // The field lines.
  std::string kept;
  // Accepted fields are copied to `kept` as they came. Content-Length, Transfer-Encoding and
  // Expect skip the copy through `continue`, because the body is decoded here and its length
  // written anew at the end.
  std::size_t fields = 0;
  int hosts = 0;
  bool hostValid = true;
  std::vector<std::string> lengths;
  std::vector<std::string> codings;
  bool transferEncoding = false;
  bool keepAlive = false;
  // A request without fields starts at head.size(), so the loop does not run.
  for (std::size_t at = lineEnd + 2; at < head.size();) {
    std::size_t end = head.find("\r\n", at);
    std::string_view line = head.substr(at, end - at);
    at = end + 2;
    if (++fields > limits.maxFields) return refuse(431, "too_many_fields", "the request has too many fields");
    if (line.size() > limits.maxLineBytes)
      return refuse(431, "field_too_large", "a header field is too large");
    // front() is defined here: the first empty line ends the head, so no line in it is empty.
    if (line.front() == ' ' || line.front() == '\t') {
      return refuse(400, "malformed", "folded header lines are not accepted");
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return refuse(400, "malformed", "a header line has no colon");
    std::string_view name = line.substr(0, colon);
    std::string_view value = Trim(line.substr(colon + 1));
    // The name runs right up to the colon, so "Host : x" is refused for its space.
    if (!IsToken(name)) return refuse(400, "malformed", "a header name is malformed");
    // Refuses control bytes, a bare CR or LF among them; tab and bytes from 0x80 up pass.
    for (char c : value) {
      unsigned char u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\t') || u == 0x7f)
        return refuse(400, "malformed", "a header value is malformed");
    }
    std::string lower = Lower(name);
    if (lower == "host") {
      ++hosts;
      // One bad Host spoils the flag for good; the verdict waits until the loop has counted them
      // all.
      hostValid = hostValid && IsHostValue(value);
    } else if (lower == "content-length") {
      for (std::string& element : Elements(value)) lengths.push_back(std::move(element));
      // An empty Content-Length leaves an empty entry, so it is refused below instead of passing
      // as no length at all.
      if (Elements(value).empty()) lengths.emplace_back();
      continue;
    } else if (lower == "transfer-encoding") {
      // Kept apart from `codings`, so a field with an empty value still counts as present and is
      // refused below.
      transferEncoding = true;
      for (std::string& element : Elements(value)) codings.push_back(Lower(element));
      continue;
    } else if (lower == "content-encoding") {
      for (const std::string& coding : Elements(value)) {
        if (Lower(coding) != "identity")
          return refuse(415, "unsupported_encoding", "bodies are taken unencoded");
      }
    } else if (lower == "expect") {
      if (Lower(value) != "100-continue")
        return refuse(417, "expectation_failed", "only 100-continue is known");
      r.expectContinue = true;
      continue;
    } else if (lower == "connection") {
      for (const std::string& option : Elements(value)) {
        std::string o = Lower(option);
        if (o == "close") r.close = true;
        if (o == "keep-alive") keepAlive = true;
      }
    }
    kept.append(line.data(), line.size());
    kept += "\r\n";
  }
  // HTTP/1.0 closes unless asked to stay, HTTP/1.1 stays unless asked to close. When both options
  // are given, close wins.
  if (!http11 && !keepAlive) r.close = true;
  // HTTP/1.0 may leave Host out, but one that it sends must be valid.
  if (hosts > 1 || !hostValid || (http11 && hosts == 0))
    return refuse(400, "bad_host", "one valid Host is needed");

  // The body's framing: one Content-Length, or chunked alone, never both.
  std::size_t bodyStart = headEnd + 4;
  std::string body;
  std::size_t consumed = bodyStart;
  bool needBody = false;
  if (transferEncoding) {
    if (!lengths.empty()) return refuse(400, "bad_framing", "Content-Length and Transfer-Encoding together");
    if (!http11) return refuse(400, "bad_framing", "Transfer-Encoding needs HTTP/1.1");
    // The order of the tests picks the status. An unknown coding gets 501; "chunked, gzip" gets
    // 400, since chunked must come last and once; "gzip, chunked" is well formed but gets 501 as
    // more than chunked alone.
    for (const std::string& coding : codings) {
      if (coding != "chunked" && coding != "identity" && coding != "gzip" && coding != "deflate" &&
          coding != "compress" && coding != "x-gzip") {
        return refuse(501, "unsupported_transfer_coding", "the transfer coding is not implemented");
      }
    }
    if (codings.empty() || codings.back() != "chunked" ||
        std::count(codings.begin(), codings.end(), "chunked") != 1 ||
        std::count(codings.begin(), codings.end(), "identity") != 0) {
      return refuse(400, "bad_framing", "the transfer codings are malformed");
    }
    if (codings.size() != 1) return refuse(501, "unsupported_transfer_coding", "only chunked is taken");
    // Chunks: size in hex [; extensions] CRLF data CRLF ... 0 CRLF [trailers] CRLF. The raw
    // form is bounded too, so extensions and trailers cannot stand in for a body.
    const std::size_t rawLimit = limits.maxBodyBytes * 2 + 8192;
    // For "4 CRLF Wiki CRLF 0 CRLF CRLF", counted from bodyStart: the size line ends at 1, the
    // data runs from 3 to 7, the next size line starts at 9, and the empty line moves `at` from 12
    // to 14, which becomes `consumed`.
    std::size_t at = bodyStart;
    for (;;) {
      std::size_t end = input.find("\r\n", at);
      // The size line is unfinished or ends past the bound. It is refused once that many bytes
      // have come, and awaited before that.
      if (end == std::string_view::npos || end - bodyStart > rawLimit) {
        if (input.size() - bodyStart > rawLimit)
          return refuse(413, "body_too_large", "the body is too large");
        needBody = true;
        break;
      }
      std::string_view sizeLine = input.substr(at, end - at);
      // Cuts off extensions: "1a;x=y" leaves "1a", which is 26.
      std::string_view digits = sizeLine.substr(0, sizeLine.find_first_of("; \t"));
      // Eight hex digits reach 0xffffffff at most, which fits the unsigned long that stoul
      // returns.
      if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
          })) {
        return refuse(400, "bad_framing", "a chunk size is malformed");
      }
      for (char c : sizeLine) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
          return refuse(400, "bad_framing", "a chunk line is malformed");
      }
      std::size_t size = std::stoul(std::string(digits), nullptr, 16);
      // Tested before the data is here, so an oversized chunk is refused on its size line alone.
      if (body.size() + size > limits.maxBodyBytes)
        return refuse(413, "body_too_large", "the body is too large");
      at = end + 2;
      if (size == 0) {
        // Trailer fields, ignored, up to the empty line.
        bool done = false;
        // Steps over one trailer line a turn and stops at the empty line or when no CRLF is left.
        // Only the raw bound limits trailers.
        while (!done) {
          std::size_t trailerEnd = input.find("\r\n", at);
          if (trailerEnd == std::string_view::npos) break;
          if (trailerEnd == at) done = true;
          at = trailerEnd + 2;
        }
        if (!done) {
          if (input.size() - bodyStart > rawLimit)
            return refuse(413, "body_too_large", "the body is too large");
          needBody = true;
        }
        break;
      }
      // The data and its CRLF must both be here. What was decoded so far is thrown away, and the
      // next call starts again at the first chunk.
      if (input.size() < at + size + 2) {
        needBody = true;
        break;
      }
      if (input.substr(at + size, 2) != "\r\n")
        return refuse(400, "bad_framing", "a chunk does not end its line");
      body.append(input.substr(at, size));
      at += size + 2;
    }
    consumed = at;
  } else if (!lengths.empty()) {
    // Repeats are accepted only as identical text: "5, 5" passes, while "5, 6" and "5, 05" are
    // refused.
    for (const std::string& length : lengths) {
      if (length.empty() || length != lengths.front() ||
          !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return refuse(400, "bad_framing", "Content-Length is malformed or given twice");
      }
    }
    const std::string& length = lengths.front();
    // Nine digits give at most 999999999, so stoul cannot overflow.
    if (length.size() > 9 || std::stoul(length) > limits.maxBodyBytes) {
      return refuse(413, "body_too_large", "the body is too large");
    }
    std::size_t size = std::stoul(length);
    if (input.size() < bodyStart + size) {
      needBody = true;
    } else {
      body = std::string(input.substr(bodyStart, size));
      consumed = bodyStart + size;
    }
  }
  if (needBody) return r;  // Incomplete; the head was good, so 100-continue may be sent
  r.expectContinue = false;

  r.kind = FrontRequest::Kind::Complete;
  // Counted from the start of the input, leading empty lines included. Bytes after it belong to
  // the next pipelined request.
  r.consumed = consumed;
  r.plain.reserve(requestLine.size() + kept.size() + body.size() + 40);
  r.plain.append(requestLine.data(), requestLine.size());
  r.plain += "\r\n";
  r.plain += kept;
  // These methods get a length even when the body is empty, so the library reads an explicit 0. A
  // chunked body shows up here as a plain one with its decoded size.
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    r.plain += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  r.plain += "\r\n";
  r.plain += body;
  return r;
}

// Leaves visible ASCII as it is and writes the rest as %XX, so the text holds no space, quote or
// line break that could split a log line. The percent sign is escaped too, which keeps the result
// reversible: "a b%" becomes "a%20b%25".
std::string EscapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7f && u != '%' && u != '"' && u != '\\') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// One client connection: its socket, its TLS session when there is one, and what it has sent
// that no request has taken yet.
struct FrontServer::Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  // True from the start on a plain connection; with TLS, Receive sets it once the handshake is
  // done.
  bool handshaken = false;
  std::string input;
  bool started = false;           // a request (or the TLS handshake) has begun: its deadline runs
  bool closing = false;           // refused: the answer is sent, what still arrives is read and dropped
  std::atomic<bool> busy{false};  // a worker answers it; the room leaves it alone
  std::size_t dropped = 0;        // bytes read and dropped since it was refused
  bool sentContinue = false;
  // What it bounds depends on the state: a handshake or request under way, the idle wait, or the
  // half second after a refusal.
  Clock::time_point deadline;
  // Requests answered here, held against maxRequestsPerConnection.
  int served = 0;
  std::string ip;
  int port = 0;
  std::string localIp;
  int localPort = 0;
  // The session goes before the descriptor it uses. SSL_set_fd leaves closing the descriptor to
  // its owner, hence the separate close.
  ~Connection() {
    if (ssl) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
  }
  // The room reads without blocking, while a worker sends with blocking on. Only the side that
  // owns the connection at the time may switch it.
  void Blocking(bool on) const {
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, on ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
  }
  // Sends all of `data` on a blocking socket (bounded by its send timeout); false on failure.
  bool SendAll(std::string_view data) const {
    // One call may take only part of the data, hence the loop; the send timeout applies to each
    // call, not to the whole answer. On a plain socket MSG_NOSIGNAL turns writing to a closed peer
    // into an error instead of SIGPIPE.
    while (!data.empty()) {
      long n = ssl ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                   : ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
};

namespace {

// For another address family the ip comes back empty and the port unchanged.
void Address(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// A stream over one request already read whole: the library reads the plain form from memory
// and writes its answer here, which goes out in one piece once the library is done with it
// (and has written its access-log line, so the log is in the order the answers were given).
class RequestStream final : public httplib::Stream {
 public:
  // Holds the request by reference: the string must outlive the stream and stay unchanged while
  // the library reads. Serve replaces it only after the answer has been sent.
  RequestStream(const std::string& request, const std::string& ip, int port, const std::string& localIp,
                int localPort, int fd)
      : request_(request), ip_(ip), port_(port), localIp_(localIp), localPort_(localPort), fd_(fd) {}
  using httplib::Stream::write;
  bool is_readable() const override { return at_ < request_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    // At the end of the request n is 0, which reads as the end of the stream.
    std::size_t n = std::min(size, request_.size() - at_);
    std::memcpy(ptr, request_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    // Reports full success whatever the client does; a failed send shows only later, in SendAll.
    answer_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = ip_;
    port = port_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = localIp_;
    port = localPort_;
  }
  socket_t socket() const override { return fd_; }
  const std::string& answer() const { return answer_; }

 private:
  const std::string& request_;
  std::size_t at_ = 0;
  std::string ip_;
  int port_;
  std::string localIp_;
  int localPort_;
  int fd_;
  std::string answer_;
};

// The library hands each accepted socket to its task queue; this one passes it on at once, on
// the accepting thread, to the waiting room.
class InlineQueue final : public httplib::TaskQueue {
 public:
  // The task holds up accepting while it runs, so process_and_close_socket has to stay short: it
  // sets the socket up and hands it over.
  void enqueue(std::function<void()> fn) override { fn(); }
  // No threads are held here; Room::Stop ends the workers.
  void shutdown() override {}
};

}  // namespace

// The waiting room: one epoll thread that reads every connection while no worker answers it,
// and the worker threads that answer whole requests. Each connection stays registered
// (one-shot), so a worker done with a kept-alive connection re-arms it itself.
class FrontServer::Room {
 public:
  // The threads start last because they use the epoll descriptor and the eventfd at once.
  Room(FrontServer& server, int workers) : server_(server) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    // Not one-shot, unlike the connections, so it needs no re-arming after a wake-up.
    event.events = EPOLLIN;
    event.data.fd = wake_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { Run(); });
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Room() { Stop(); }

  // From the accepting thread: a new connection.
  void Admit(std::unique_ptr<Connection> c) {
    {
      // Stop sets stopping_ under this lock too. A connection is therefore either queued in time
      // for the clean-up at the end of Run, or closed right here, and the open count drops once in
      // both cases.
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        incoming_.push_back(std::move(c));
        c = nullptr;
      }
    }
    if (c) {
      c.reset();
      Closed();
      return;
    }
    Wake();
  }
  // From a worker: the connection waits for its next request (re-armed here, no hand-back).
  void Rearm(Connection& c) {
    // These fields are written before the release store on `busy`, whose acquire load lets the
    // room see them. Left-over input means a request has begun, so it gets the request deadline
    // rather than the idle one.
    c.started = !c.input.empty();
    c.deadline = Clock::now() + (c.started ? server_.limits_.requestDeadline : server_.limits_.idleTimeout);
    c.sentContinue = false;
    c.busy.store(false, std::memory_order_release);
    // Epoll reports only what is still in the socket. Bytes already moved to `input` would wait
    // unnoticed, so that case goes through the returned list.
    if (c.input.empty()) {
      Arm(c.fd, EPOLL_CTL_MOD);
    } else {
      Hand(returned_, c.fd);  // a part of a pipelined request: the room looks at it at once
    }
  }
  // From a worker: the connection is done with.
  void Finish(Connection& c) { Hand(finished_, c.fd); }

  // Counts from Opened to Closed, so connections still waiting in incoming_ are included.
  bool Full() const { return open_.load() >= server_.limits_.maxConnections; }
  // Only a hint, read without the lock: a stale value costs Serve a short wait or a needless
  // hand-back.
  bool NoneWaiting() const { return queued_.load(std::memory_order_relaxed) == 0; }
  void Opened() { ++open_; }
  bool stopping() const { return stopping_.load(); }

  // Joins the room's thread, then the workers, and only then frees connections and descriptors,
  // because a worker finishing a request still uses its Connection and writes to wake_. Later
  // calls return at once, so the destructor can follow an earlier Shutdown.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
      stopping_ = true;
    }
    Wake();
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (auto& worker : workers_) worker.join();
    for (auto& entry : connections_) {
      entry.second.reset();
      Closed();
    }
    connections_.clear();
    close(epoll_);
    close(wake_);
  }

 private:
  // Open means nothing more to read for now, PeerDone that the client has ended its side, and
  // Failed that the connection is to be dropped.
  enum class Received { Open, PeerDone, Failed };

  void Closed() { --open_; }
  void Wake() {
    // The eventfd adds writes up, so several wake-ups before one read cost a single round of the
    // loop.
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
  }
  void Arm(int fd, int op) {
    epoll_event event{};
    // After one event a one-shot descriptor stays silent until it is armed again with MOD. That
    // keeps epoll off a connection while a worker has it.
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.fd = fd;
    epoll_ctl(epoll_, op, fd, &event);
  }
  void Hand(std::vector<int>& list, int fd) {
    {
      std::lock_guard lock(mutex_);
      list.push_back(fd);
    }
    Wake();
  }

  // The room's loop: wait for events, take what other threads have handed over, read the ready
  // connections, then sweep the deadlines. It alone adds and removes connections while it runs.
  void Run() {
    std::array<epoll_event, 256> events;
    auto lastSweep = Clock::now();
    while (!stopping_) {
      // Waits at most 100 ms, so deadlines are checked even when nothing arrives. On an error n is
      // -1 and the event loop below does nothing.
      int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
      std::vector<std::unique_ptr<Connection>> arrived;
      std::vector<int> returned, finished;
      {
        // The lists are swapped out and worked on without the lock. Examine takes the same mutex,
        // so holding it here would deadlock.
        std::lock_guard lock(mutex_);
        arrived.swap(incoming_);
        returned.swap(returned_);
        finished.swap(finished_);
      }
      for (int fd : finished) Drop(fd);
      for (auto& c : arrived) Enter(std::move(c));
      for (int fd : returned) {
        // Examine indexes the map, which would insert an empty entry for a descriptor that has
        // gone.
        if (connections_.contains(fd)) Examine(fd);
      }
      for (int i = 0; i < n; ++i) {
        int fd = events[static_cast<std::size_t>(i)].data.fd;
        if (fd == wake_) {
          // Reading sets the counter back to 0; otherwise epoll_wait would keep returning at once.
          std::uint64_t count;
          [[maybe_unused]] auto r = ::read(wake_, &count, sizeof count);
          continue;
        }
        // The events were collected before the drops above, so a connection named here may already
        // be gone.
        auto found = connections_.find(fd);
        if (found == connections_.end() || found->second->busy.load(std::memory_order_acquire)) continue;
        Connection& c = *found->second;
        Received got = Receive(c);
        if (got == Received::Failed) {
          Drop(fd);
          continue;
        }
        // A client that sent its request and closed its side still gets the answer.
        if (got == Received::PeerDone && c.closing) {
          Drop(fd);
          continue;
        }
        if (!c.closing) {
          Examine(fd);
        } else {
          Arm(fd, EPOLL_CTL_MOD);
        }
        // No more bytes can come, so a request still incomplete will stay so. A busy connection is
        // left for its worker to answer and finish.
        if (got == Received::PeerDone && !c.busy.load(std::memory_order_acquire)) Drop(fd);
      }
      auto now = Clock::now();
      if (now - lastSweep >= std::chrono::milliseconds(100)) {
        lastSweep = now;
        // Collected first, because Drop erases from the map being walked.
        std::vector<int> late;
        for (auto& [fd, c] : connections_) {
          if (!c->busy.load(std::memory_order_acquire) && now >= c->deadline) late.push_back(fd);
        }
        for (int fd : late) {
          Connection& c = *connections_[fd];
          // Only a request under way gets the 408. Idle connections, unfinished handshakes and
          // refused ones whose wait is over close without an answer. The connection is still armed
          // from its last wait, so no Arm follows Refuse here.
          if (c.started && !c.closing && c.handshaken) {
            Refuse(fd, 408, "timeout", "the request took too long", {}, {});
          } else {
            Drop(fd);
          }
        }
      }
    }
    // Connections waiting or idle have nothing in progress: they are closed. The ones a worker
    // holds are closed once it has answered.
    std::vector<int> idle;
    for (auto& [fd, c] : connections_) {
      if (!c->busy.load(std::memory_order_acquire)) idle.push_back(fd);
    }
    for (int fd : idle) Drop(fd);
    // These were admitted but never entered the map. With stopping_ set, Admit adds no more.
    std::lock_guard lock(mutex_);
    for (auto& c : incoming_) {
      c.reset();
      Closed();
    }
    incoming_.clear();
  }

  void Enter(std::unique_ptr<Connection> c) {
    int fd = c->fd;
    // A TLS handshake counts as started, so the request deadline bounds it; a plain connection has
    // the idle timeout until its first byte.
    c->started = c->ssl && !c->handshaken;
    c->deadline = Clock::now() + (c->started ? server_.limits_.requestDeadline : server_.limits_.idleTimeout);
    connections_[fd] = std::move(c);
    Arm(fd, EPOLL_CTL_ADD);
  }

  // Reads what the socket has.
  Received Receive(Connection& c) {
    // Once the handshake is done, reading goes on in the same call: the first request may already
    // sit in OpenSSL's buffer, where epoll cannot see it.
    if (c.ssl && !c.handshaken) {
      int done = SSL_do_handshake(c.ssl);
      if (done == 1) {
        c.handshaken = true;
        c.started = false;
        c.deadline = Clock::now() + server_.limits_.idleTimeout;
      } else {
        int error = SSL_get_error(c.ssl, done);
        // Wanting to read or write only means the handshake needs another round; it resumes at the
        // next event.
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? Received::Open
                                                                             : Received::Failed;
      }
    }
    // Larger than the head limit plus the raw bound for chunked bodies (twice the body limit plus
    // 8192), so an oversized request reaches the reader's refusal before reading stops here.
    const std::size_t cap = server_.limits_.maxHeadBytes + server_.limits_.maxBodyBytes * 2 + 16384;
    char buffer[16384];
    for (;;) {
      long n;
      if (c.ssl) {
        n = SSL_read(c.ssl, buffer, sizeof buffer);
        if (n <= 0) {
          int error = SSL_get_error(c.ssl, static_cast<int>(n));
          if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return Received::Open;
          // SSL_ERROR_ZERO_RETURN is the client's orderly TLS close, the counterpart of recv
          // giving 0 below.
          return error == SSL_ERROR_ZERO_RETURN ? Received::PeerDone : Received::Failed;
        }
      } else {
        n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) return Received::PeerDone;
        if (n < 0) {
          return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Received::Open
                                                                           : Received::Failed;
        }
      }
      if (c.closing) {
        // Read and dropped, for a while and up to a bound.
        c.dropped += static_cast<std::size_t>(n);
        // Past 262144 dropped bytes the connection goes at once, even before its half second is
        // over.
        if (c.dropped > 256 * 1024) return Received::Failed;
        continue;
      }
      // The clock starts at the first byte, and later bytes do not move it, so sending slowly wins
      // no extra time.
      if (c.input.empty() && !c.started) {
        c.started = true;
        c.deadline = Clock::now() + server_.limits_.requestDeadline;
      }
      c.input.append(buffer, static_cast<std::size_t>(n));
      if (c.input.size() > cap) return Received::Open;  // enough to refuse it; the rest waits
    }
  }

  // Looks at what a connection has sent: waits for more (re-armed), refuses, or hands a whole
  // request to a worker (left disarmed until the worker re-arms it).
  void Examine(int fd) {
    Connection& c = *connections_[fd];
    FrontRequest request = ReadFrontRequest(c.input, server_.limits_);
    switch (request.kind) {
      case FrontRequest::Kind::Incomplete:
        // The same head is read again at each arrival; the flag keeps this to one interim answer
        // for each request, and Rearm clears it.
        if (request.expectContinue && !c.sentContinue) {
          c.sentContinue = true;
          SendSome(c, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        Arm(fd, EPOLL_CTL_MOD);
        return;
      case FrontRequest::Kind::Refused:
        Refuse(fd, request.status, request.code, request.message, request.method, request.target);
        // Armed again so that what the client still sends can be read and dropped.
        Arm(fd, EPOLL_CTL_MOD);
        return;
      case FrontRequest::Kind::Complete: {
        // The input is cut and `busy` set before the job is queued, because a worker may take it
        // at once and then owns the connection; nothing here touches it afterwards. The raw
        // pointer holds because the room does not drop a busy connection.
        c.input.erase(0, request.consumed);
        c.busy.store(true, std::memory_order_release);
        {
          std::lock_guard lock(mutex_);
          jobs_.emplace_back(&c, std::move(request));
          ++queued_;
        }
        work_.notify_one();
        return;
      }
    }
  }

  // Best effort on a non-blocking socket: an error answer is small enough for its buffer.
  static void SendSome(Connection& c, std::string_view data) {
    if (c.ssl) {
      SSL_write(c.ssl, data.data(), static_cast<int>(data.size()));
    } else {
      [[maybe_unused]] auto n = ::send(c.fd, data.data(), data.size(), MSG_NOSIGNAL);
    }
  }

  // Answers with the error and closes after a short wait that drops what the client still
  // sends, so the answer is not lost to a reset.
  void Refuse(int fd, int status, const std::string& code, const std::string& message,
              const std::string& method, const std::string& target) {
    Connection& c = *connections_[fd];
    // Put together without JSON escaping, so code and message must stay fixed texts. The method
    // and target come from the client and go only to logRefusal.
    std::string body = "{\"error\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
    std::string answer =
        "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
        "\r\nContent-Type: application/json\r\nCache-Control: no-store\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    if (server_.logRefusal) server_.logRefusal(method, target, status);
    SendSome(c, answer);
    // Ends the sending side only: the client gets the answer and then the end of the stream, while
    // the room can go on reading.
    if (c.ssl) SSL_shutdown(c.ssl);
    ::shutdown(fd, SHUT_WR);
    c.closing = true;
    c.input.clear();
    c.deadline = Clock::now() + std::chrono::milliseconds(500);
  }

  void Drop(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end()) return;
    // Done before the erase, which closes the descriptor and lets the system give its number to a
    // new socket.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(found);
    Closed();
  }

  void Work() {
    for (;;) {
      std::pair<Connection*, FrontRequest> job;
      {
        std::unique_lock lock(mutex_);
        // stopping_ changes under this mutex, so a worker cannot miss Stop's wake-up between its
        // test and its wait.
        work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every request taken has been answered
        job = std::move(jobs_.front());
        jobs_.pop_front();
        --queued_;
      }
      // Runs without the lock, so workers can answer different connections at the same time.
      server_.Serve(*job.first, std::move(job.second));
    }
  }

  FrontServer& server_;
  int epoll_ = -1;
  int wake_ = -1;
  std::thread thread_;
  std::vector<std::thread> workers_;
  // Every open connection; only the room's thread changes the map. A connection a worker holds
  // is marked busy and left alone until the worker re-arms it or finishes it.
  std::map<int, std::unique_ptr<Connection>> connections_;
  // Guards the three lists and jobs_ below, which the accepting thread, the room and the workers
  // share.
  std::mutex mutex_;
  std::condition_variable work_;
  std::vector<std::unique_ptr<Connection>> incoming_;
  // Descriptors rather than pointers: the room looks each one up and passes over those that have
  // gone.
  std::vector<int> returned_;
  std::vector<int> finished_;
  std::deque<std::pair<Connection*, FrontRequest>> jobs_;
  // Raised by Opened before Admit and lowered once for each connection by Closed.
  std::atomic<int> open_{0};
  std::atomic<int> queued_{0};
  std::atomic<bool> stopping_{false};
  // Makes Stop run once; stopping_ is what the threads watch.
  bool stopped_ = false;
};

FrontServer::FrontServer(FrontLimits limits, int workers, const std::string& tlsCert,
                         const std::string& tlsKey)
    : limits_(limits), tlsWanted_(!tlsCert.empty()) {
  if (tlsWanted_) {
    // If a step fails tls_ ends up null while tlsWanted_ stays true. is_valid then answers false,
    // and accepted sockets are closed instead of being served in plain text.
    tls_ = SSL_CTX_new(TLS_server_method());
    bool ok = tls_ && SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION) == 1 &&
              SSL_CTX_use_certificate_chain_file(tls_, tlsCert.c_str()) == 1 &&
              SSL_CTX_use_PrivateKey_file(tls_, tlsKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
              SSL_CTX_check_private_key(tls_) == 1;
    if (tls_) SSL_CTX_set_options(tls_, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (!ok && tls_) {
      SSL_CTX_free(tls_);
      tls_ = nullptr;
    }
  }
  new_task_queue = [] { return new InlineQueue; };
  // Built last: its threads start at once and use limits_ and this server.
  room_ = std::make_unique<Room>(*this, workers);
}

FrontServer::~FrontServer() {
  // The room's threads call back into this object, so they are joined before its parts go.
  Shutdown();
  if (tls_) SSL_CTX_free(tls_);
}

bool FrontServer::is_valid() const { return !tlsWanted_ || tls_ != nullptr; }

FrontServer& FrontServer::Get(const std::string& pattern, Handler handler) {
  // A second record of the route, for AllowedMethods. The qualified call below reaches the
  // library's own Get; an unqualified one would call this method again.
  routes_.emplace_back("GET", std::regex(pattern));
  httplib::Server::Get(pattern, std::move(handler));
  return *this;
}
FrontServer& FrontServer::Post(const std::string& pattern, Handler handler) {
  routes_.emplace_back("POST", std::regex(pattern));
  httplib::Server::Post(pattern, std::move(handler));
  return *this;
}
FrontServer& FrontServer::Put(const std::string& pattern, Handler handler) {
  routes_.emplace_back("PUT", std::regex(pattern));
  httplib::Server::Put(pattern, std::move(handler));
  return *this;
}
FrontServer& FrontServer::Delete(const std::string& pattern, Handler handler) {
  routes_.emplace_back("DELETE", std::regex(pattern));
  httplib::Server::Delete(pattern, std::move(handler));
  return *this;
}

// Lists each method whose pattern matches the whole path once, in the order of registration, with
// HEAD added after GET. Routes for GET and POST give "GET, HEAD, POST"; an unknown path gives an
// empty string.
std::string FrontServer::AllowedMethods(const std::string& path) const {
  std::vector<std::string> methods;
  for (const auto& [method, pattern] : routes_) {
    if (!std::regex_match(path, pattern)) continue;
    if (std::find(methods.begin(), methods.end(), method) != methods.end()) continue;
    methods.push_back(method);
    if (method == "GET") methods.emplace_back("HEAD");
  }
  std::string allow;
  for (const std::string& method : methods) allow += (allow.empty() ? "" : ", ") + method;
  return allow;
}

void FrontServer::WidenBacklog() {
  // Calling listen again on a listening socket changes its backlog. Before the library has opened
  // the socket this does nothing.
  socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, limits_.backlog);
}

void FrontServer::Shutdown() {
  if (room_) room_->Stop();
}

// Runs on the accepting thread and takes over the socket: either it is closed here, or the
// Connection owns it from now on.
bool FrontServer::process_and_close_socket(socket_t sock) {
  if (room_->stopping() || room_->Full() || (tlsWanted_ && !tls_)) {
    // With TLS wanted the socket closes without a word, since a client expecting a handshake could
    // not read a plain 503.
    if (!room_->stopping() && !tlsWanted_) {
      static constexpr char kBusy[] =
          "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: "
          "0\r\n\r\n";
      [[maybe_unused]] auto n = ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
    }
    ::close(sock);
    return false;
  }
  auto c = std::make_unique<Connection>();
  c->fd = sock;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    Address(address, c->ip, c->port);
  // getpeername overwrote the length, so it is set again before the next call.
  length = sizeof address;
  if (getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    Address(address, c->localIp, c->localPort);
  }
  // Answers go out in one piece, so holding back small segments would only delay them.
  int one = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Limits a blocking send to five seconds, so a client that stops reading cannot hold a worker in
  // one call for good.
  timeval timeout{5, 0};
  setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // The room's reads must not block, as one thread serves every waiting connection.
  c->Blocking(false);
  if (tls_) {
    c->ssl = SSL_new(tls_);
    SSL_set_fd(c->ssl, sock);
    SSL_set_accept_state(c->ssl);
  } else {
    c->handshaken = true;
  }
  // Counted before Admit, which may close the connection and count it down at once.
  room_->Opened();
  room_->Admit(std::move(c));
  return true;
}

// Answers a request on a worker's thread, then stays with the connection while further requests
// are at hand. It ends by handing the connection back with Rearm or giving it up with Finish, and
// must not touch it after either.
void FrontServer::Serve(Connection& c, FrontRequest request) {
  c.Blocking(true);
  for (int turn = 1;; ++turn) {
    // With a limit of 100, the request that finds `served` at 99 is the last one, and the library
    // is told to close.
    const bool close = request.close || c.served + 1 >= limits_.maxRequestsPerConnection || room_->stopping();
    Connection* raw = &c;
    RequestStream stream(request.plain, c.ip, c.port, c.localIp, c.localPort, c.fd);
    if (beforeRequest) beforeRequest();
    bool closed = false;
    bool answered = process_request(stream, close, closed, [this, raw](httplib::Request& req) {
      if (raw->ssl) req.ssl = raw->ssl;
      if (setupRequest) setupRequest(req);
    });
    // The library has finished by now and the whole answer is in memory, so a slow client holds up
    // only the sending.
    bool sent = c.SendAll(stream.answer());
    ++c.served;
    if (closed || close || !answered || !sent || room_->stopping()) {
      // The TLS close notice is sent only after a successful send. Finish leaves `busy` set, so
      // the room does not read the connection before dropping it.
      if (c.ssl && sent) SSL_shutdown(c.ssl);
      ::shutdown(c.fd, SHUT_RDWR);
      room_->Finish(c);
      return;
    }
    // A pipelined request already here whole is answered at once, in order. While no other
    // request waits for a worker, the next one on this connection is awaited for a moment
    // here, which spares it two thread wake-ups; otherwise the connection goes back to the room.
    FrontRequest next = ReadFrontRequest(c.input, limits_);
    // The wait is skipped with TLS, where bytes must go through the session, and after seven
    // turns, so one client cannot keep a worker waiting on it. Requests already here whole are
    // still answered beyond that.
    if (next.kind != FrontRequest::Kind::Complete && !c.ssl && turn < 8 && room_->NoneWaiting()) {
      pollfd p{c.fd, POLLIN, 0};
      if (poll(&p, 1, 2) > 0) {
        char buffer[16384];
        // The socket is blocking at this point, so this one read asks not to wait.
        ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // The client has closed or the connection failed, so a part still in the input can never
        // become whole.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          room_->Finish(c);
          return;
        }
        if (n > 0) {
          c.input.append(buffer, static_cast<std::size_t>(n));
          next = ReadFrontRequest(c.input, limits_);
        }
      }
    }
    // A malformed next request leaves here as well: its bytes stay in the input, Rearm hands it to
    // the room, and Examine refuses it there.
    if (next.kind != FrontRequest::Kind::Complete) break;
    c.input.erase(0, next.consumed);
    request = std::move(next);
  }
  // Has to come before Rearm, after which the room may read the socket at any moment.
  c.Blocking(false);
  room_->Rearm(c);
}

// Reads an address with an optional prefix length; without one, the block is the single address.
// `out` is meaningful only when the result is true, since a bad prefix leaves it partly filled.
bool TrustedProxies::Parse(std::string_view text, Block& out) {
  std::size_t slash = text.find('/');
  std::string address(text.substr(0, slash));
  out = Block{};
  if (inet_pton(AF_INET, address.c_str(), out.bytes) == 1) {
    out.family = AF_INET;
    out.bits = 32;
  } else if (inet_pton(AF_INET6, address.c_str(), out.bytes) == 1) {
    out.family = AF_INET6;
    out.bits = 128;
    // An IPv4 peer on an IPv6 socket (::ffff:a.b.c.d) is that IPv4 address.
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // Only a mapped address without a prefix becomes IPv4, with its last four bytes moved to the
    // front and the rest cleared. With a prefix it stays an IPv6 block.
    if (slash == std::string_view::npos && std::memcmp(out.bytes, kMapped, 12) == 0) {
      std::memmove(out.bytes, out.bytes + 12, 4);
      std::memset(out.bytes + 4, 0, 12);
      out.family = AF_INET;
      out.bits = 32;
    }
  } else {
    return false;
  }
  if (slash == std::string_view::npos) return true;
  std::string_view bits = text.substr(slash + 1);
  // Three digits at most, so stoi cannot overflow; a sign or a space is refused.
  if (bits.empty() || bits.size() > 3 || bits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  int n = std::stoi(std::string(bits));
  // A prefix may not exceed its family: 33 is refused for IPv4 and accepted for IPv6. 0 is allowed
  // and matches the whole family.
  if (n > out.bits) return false;
  out.bits = n;
  return true;
}

bool TrustedProxies::IsBlock(std::string_view text) {
  Block block;
  return Parse(text, block);
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& blocks) {
  for (const std::string& text : blocks) {
    Block block;
    // Text that does not parse is left out without a word; IsBlock lets a caller test it
    // beforehand.
    if (Parse(text, block)) blocks_.push_back(block);
  }
}

bool TrustedProxies::Contains(std::string_view address) const {
  Block a;
  // Parse would read a slash as the start of a prefix, but a single address is wanted here.
  if (address.find('/') != std::string_view::npos || !Parse(address, a)) return false;
  for (const Block& b : blocks_) {
    if (b.family != a.family) continue;
    // Whole bytes are compared first, then the remaining bits under a mask. A /12 block gives 1
    // whole byte, 4 bits and the mask 0xf0, so against 0x10 a second byte of 0x1f matches and 0x20
    // does not.
    int whole = b.bits / 8;
    int rest = b.bits % 8;
    if (std::memcmp(a.bytes, b.bytes, static_cast<std::size_t>(whole)) != 0) continue;
    if (rest != 0) {
      auto mask = static_cast<unsigned char>(0xff << (8 - rest));
      if ((a.bytes[whole] & mask) != (b.bytes[whole] & mask)) continue;
    }
    return true;
  }
  return false;
}

// Walks the forwarded list from right to left, the nearest hop first, for as long as the address
// in hand lies in a listed block. With the peer and p listed and b not, "a, b, p" gives b, and a
// is never looked at. A peer outside the blocks is returned at once and the list ignored.
std::string TrustedProxies::ClientAddress(const std::string& peer, std::string_view forwardedFor) const {
  std::string current = peer;
  if (!Contains(current)) return current;
  while (!forwardedFor.empty()) {
    std::size_t comma = forwardedFor.rfind(',');
    std::string_view entry = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    forwardedFor = comma == std::string_view::npos ? std::string_view{} : forwardedFor.substr(0, comma);
    std::size_t begin = entry.find_first_not_of(" \t");
    std::size_t end = entry.find_last_not_of(" \t");
    // An empty or unreadable entry ends the walk, and the last address accepted stands.
    if (begin == std::string_view::npos) return current;
    entry = entry.substr(begin, end + 1 - begin);
    Block block;
    if (entry.find('/') != std::string_view::npos || !Parse(entry, block)) return current;
    char text[INET6_ADDRSTRLEN] = {};
    // Written back from the parsed bytes, so different spellings of one address come out the same.
    inet_ntop(block.family, block.bytes, text, sizeof text);
    current = text;
    if (!Contains(current)) return current;
  }
  // Every hop was in a listed block, so the leftmost entry, or the peer when the list is empty, is
  // the answer.
  return current;
}

}  // namespace Velorin::Server
