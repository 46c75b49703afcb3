/*
 * Builds JSON answers for routes: SendError fills an error record and hands it through SendAnswer
 * to SendJson, which sets the body and the headers.
 */
#include "http_io.h"

#include <ctime>

#include "answers.h"

namespace Velorin::Server {

void SendJson(httplib::Response& res, std::string body) {
  res.set_content(std::move(body), "application/json");
  res.set_header("Cache-Control", "no-store");
}

void SendError(httplib::Response& res, int status, std::string_view code, std::string_view message,
               std::string_view field) {
  res.status = status;
  Answers::Error answer{{std::string(code), std::string(message), std::nullopt}};
  if (!field.empty()) answer.error.field = std::string(field);
  SendAnswer(res, answer);
}

std::string IsoTime(std::int64_t millis) {
  // Whole division drops the milliseconds: 1999 becomes second 1 and is written as
  // 1970-01-01T00:00:01Z.
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace Velorin::Server
