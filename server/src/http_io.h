#pragma once
// Small pieces every route uses: JSON answers and error answers with their status,
// strict request reading over the project's JSON mapper, and times as ISO 8601.
#include <httplib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/json.h"
#include "validation.h"

namespace Velorin::Server {

// {"error":{"code","message"[,"field"]}} with the status.
void SendError(httplib::Response& res, int status, std::string_view code, std::string_view message,
               std::string_view field = {});
void SendJson(httplib::Response& res, std::string body);
// An answer record (answers.h), written by the JSON mapper.
template <class Record>
void SendAnswer(httplib::Response& res, const Record& answer) {
  SendJson(res, Json::Write(answer));
}

// Milliseconds since the epoch as 2025-01-31T12:34:56Z.
std::string IsoTime(std::int64_t millis);

// Refuses a body that is not JSON (415), nests deeper than four levels or does not read as T
// (400); on success `out` holds the record.
template <class T>
bool ReadJsonBody(const httplib::Request& req, httplib::Response& res, T& out) {
  const std::string type = req.get_header_value("Content-Type");
  if (!(type == "application/json" || type.starts_with("application/json;"))) {
    SendError(res, 415, "unsupported_media_type", "the body must be application/json");
    return false;
  }
  if (!NestsAtMost(req.body, 4)) {
    SendError(res, 400, "malformed", "the body nests deeper than four levels");
    return false;
  }
  auto read = Json::Read<T>(req.body);
  if (!read) {
    SendError(res, 400, "malformed", read.error());
    return false;
  }
  out = std::move(read.value());
  return true;
}

}  // namespace Velorin::Server
