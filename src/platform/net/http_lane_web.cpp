// The browser's form of the HTTP lane: requests go through the browser's fetch, which runs them
// beside the page's one thread; each answer is handed to the main-thread queue as the native
// lane's workers hand theirs, so callers see no difference. The browser keeps its own
// connections alive. A lane destroyed before an answer came drops that answer.
#include <emscripten/fetch.h>

#include <charconv>
#include <chrono>
#include <set>

#include "platform/net/http_lane.h"

namespace Velorin {

struct HttpLane::Worker {};

namespace {

struct Flight {
  HttpLane* lane;
  HttpLane::Done done;
  std::shared_ptr<void> mark;
  std::string url;
  std::string body;
  std::vector<std::string> headerText;  // name, value, name, value...
  std::vector<const char*> headers;     // the same, ending in a null
  std::chrono::steady_clock::time_point started;
  int timeoutMs = 0;
};

// Lanes alive now: an answer for a lane that is gone is dropped.
std::set<const HttpLane*>& LiveLanes() {
  static std::set<const HttpLane*> lanes;
  return lanes;
}

std::string Header(emscripten_fetch_t* fetch, std::string_view wanted) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return {};
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  text.resize(length);
  // "name: value\r\n" lines; the browser gives names in lower case.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(line.substr(0, colon));
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name != wanted) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    return std::string(value);
  }
  return {};
}

HttpResponse ToResponse(emscripten_fetch_t* fetch, const Flight& flight) {
  HttpResponse response;
  if (fetch->status == 0) {
    auto spent = std::chrono::steady_clock::now() - flight.started;
    response.transportError =
        spent >= std::chrono::milliseconds(flight.timeoutMs) ? "timeout" : "unreachable";
    return response;
  }
  response.status = fetch->status;
  response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  response.contentType = Header(fetch, "content-type");
  const std::string retry = Header(fetch, "retry-after");
  int seconds = 0;
  auto [end, ec] = std::from_chars(retry.data(), retry.data() + retry.size(), seconds);
  if (!retry.empty() && ec == std::errc() && end == retry.data() + retry.size() && seconds >= 0)
    response.retryAfterSeconds = seconds;
  return response;
}

void Finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Flight> flight(static_cast<Flight*>(fetch->userData));
  HttpResponse response = ToResponse(fetch, *flight);
  emscripten_fetch_close(fetch);
  if (!LiveLanes().contains(flight->lane)) return;
  MainThreadQueue::Post(
      [mark = std::move(flight->mark), done = std::move(flight->done), response = std::move(response)] {
        if (done) done(response);
      });
}

}  // namespace

HttpLane::HttpLane(std::string baseUrl, HttpLaneOptions options)
    : baseUrl_(std::move(baseUrl)), options_(options) {
  LiveLanes().insert(this);
}

HttpLane::~HttpLane() {
  stopping_ = true;
  LiveLanes().erase(this);
}

void HttpLane::Send(HttpRequest request, Done done) {
  auto flight = std::make_unique<Flight>();
  flight->lane = this;
  flight->done = std::move(done);
  // Counted from here to the end of its callback, as on the native lane.
  flight->mark = inFlight_.Mark();
  flight->url = baseUrl_ + request.path;
  flight->body = std::move(request.body);
  for (auto& [name, value] : request.headers) {
    flight->headerText.push_back(name);
    flight->headerText.push_back(value);
  }
  if (request.method == "POST") {
    flight->headerText.push_back("Content-Type");
    flight->headerText.push_back(request.contentType);
  }
  for (const std::string& text : flight->headerText) flight->headers.push_back(text.c_str());
  flight->headers.push_back(nullptr);
  // The browser has no separate connect timeout: the whole request gets both.
  flight->timeoutMs = (options_.connectTimeoutSeconds + options_.readWriteTimeoutSeconds) * 1000;
  flight->started = std::chrono::steady_clock::now();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s",
                request.method == "POST" ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = flight->headers.data();
  if (request.method == "POST") {
    attr.requestData = flight->body.data();
    attr.requestDataSize = flight->body.size();
  }
  attr.timeoutMSecs = static_cast<unsigned long>(flight->timeoutMs);
  attr.onsuccess = Finished;
  attr.onerror = Finished;
  attr.userData = flight.get();
  const std::string url = flight->url;
  flight.release();  // Finished takes it back
  emscripten_fetch(&attr, url.c_str());
}

void HttpLane::Run(Worker&) {}

}  // namespace Velorin
