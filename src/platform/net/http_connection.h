#pragma once
// One keep-alive connection of an HTTP lane to its host. The connections live in a module of
// their own (velorin-http.so, module/http_connection_module.cpp), loaded by the lane the first
// time a request is sent: the HTTP library brings TLS and compression with it, which a game that
// starts offline or sends nothing never loads.
#include <cstddef>

#include "platform/net/http_lane.h"

namespace Velorin {

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // Sends and waits for the answer, of which at most `maxAnswerBytes` of body are read.
  virtual HttpResponse Send(const HttpRequest& request, std::size_t maxAnswerBytes) = 0;
  // Cancels what Send is doing, from another thread.
  virtual void Stop() = 0;
};

// What the module exports under the name below: a connection to `baseUrl` with the lane's
// timeouts, or nullptr when that address cannot be used.
using OpenHttpConnectionFunction = HttpConnection* (*)(const char* baseUrl, const HttpLaneOptions& options);
inline constexpr const char kOpenHttpConnectionSymbol[] = "VelorinOpenHttpConnection";

}  // namespace Velorin
