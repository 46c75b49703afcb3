// The module behind HttpConnection: cpp-httplib's client, with what it brings (OpenSSL, zlib,
// brotli), loaded only when a lane first sends.
#include <httplib.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/net/http_connection.h"

namespace Velorin {
namespace {

// A cut-off answer is looked at first: the receiver in Send that returns false also makes the
// library's send fail, so testing `sent` first would report it as unreachable. The status had
// arrived by then and is kept beside the error.
HttpResponse ToResponse(bool sent, httplib::Error error, httplib::Response& result, bool tooLarge) {
  HttpResponse response;
  if (tooLarge && result.status > 0) {
    response.status = result.status;
    response.transportError = "answer_too_large";
    return response;
  }
  if (!sent) {
    // A failed read counts as a timeout, whatever made it fail; other failures, a failed write
    // among them, become unreachable.
    response.transportError = error == httplib::Error::ConnectionTimeout || error == httplib::Error::Read
                                  ? "timeout"
                                  : "unreachable";
    return response;
  }
  response.status = result.status;
  response.body = std::move(result.body);
  response.contentType = result.get_header_value("Content-Type");
  const std::string retry = result.get_header_value("Retry-After");
  int seconds = 0;
  auto [end, ec] = std::from_chars(retry.data(), retry.data() + retry.size(), seconds);
  // The whole text must be a number: "120" gives 120, while a date, "12x" or "-5" leaves the field
  // at its default.
  if (!retry.empty() && ec == std::errc() && end == retry.data() + retry.size() && seconds >= 0)
    response.retryAfterSeconds = seconds;
  return response;
}

class LibraryConnection final : public HttpConnection {
 public:
  LibraryConnection(const std::string& baseUrl, const HttpLaneOptions& options) : client_(baseUrl) {
    client_.set_connection_timeout(options.connectTimeoutSeconds, 0);
    client_.set_read_timeout(options.readWriteTimeoutSeconds, 0);
    client_.set_write_timeout(options.readWriteTimeoutSeconds, 0);
    client_.set_keep_alive(true);
  }

  HttpResponse Send(const HttpRequest& job, std::size_t cap) override {
    httplib::Request request;
    request.method = job.method == "POST" ? "POST" : "GET";
    request.path = job.path;
    for (const auto& [name, value] : job.headers) request.headers.emplace(name, value);
    if (request.method == "POST") {
      request.body = job.body;
      request.headers.emplace("Content-Type", job.contentType);
    }
    // The body is read through a receiver that stops at the cap, so a huge answer is never
    // held whole.
    httplib::Response result;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
      // Checked before the append, so the body never grows past the cap: with a cap of 100 and 90
      // bytes held, a piece of 10 is kept and one of 11 ends the transfer.
      if (result.body.size() + size > cap) {
        tooLarge = true;
        return false;
      }
      result.body.append(data, size);
      return true;
    };
    httplib::Error error = httplib::Error::Success;
    const bool sent = client_.send(request, result, error);
    return ToResponse(sent, error, result, tooLarge);
  }

  void Stop() override { client_.stop(); }

 private:
  httplib::Client client_;
};

}  // namespace
}  // namespace Velorin

extern "C" __attribute__((visibility("default"))) Velorin::HttpConnection* VelorinOpenHttpConnection(
    const char* baseUrl, const Velorin::HttpLaneOptions& options) {
  // An exception must not leave through the C interface, so a failed construction becomes null.
  // Otherwise the new connection belongs to the caller.
  try {
    return new Velorin::LibraryConnection(baseUrl, options);
  } catch (...) {
    return nullptr;
  }
}

// A symbol with C linkage carries no parameter types, so a changed signature is caught here.
static_assert(std::is_same_v<decltype(&VelorinOpenHttpConnection), Velorin::OpenHttpConnectionFunction>);
