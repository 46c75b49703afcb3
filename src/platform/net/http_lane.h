#pragma once
// A lane of worker threads that send HTTP requests to one host, each worker with its own
// keep-alive connection. Requests wait in the order sent; each answer is handed to the main
// thread (MainThreadQueue), so callers never see a worker thread. Every connection has its
// timeouts set (the library's built-in connect timeout is five minutes). Destroying the lane
// cancels what is running, drops what waits, and joins the workers. A worker opens its
// connection at its first request (http_connection.h), so a lane that sends nothing loads no
// HTTP library.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/main_thread_queue.h"

namespace Velorin {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string path;            // with its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType = "application/json";
  std::size_t maxAnswerBytes = 0;  // 0: the lane's own cap
};

struct HttpResponse {
  int status = 0;  // 0: no answer came
  // When no answer came: "unreachable" or "timeout"; "answer_too_large" when the answer's body
  // went past the cap, its status kept and its body dropped.
  std::string transportError;
  std::string body;
  std::string contentType;
  int retryAfterSeconds = -1;  // the answer's Retry-After, when it gave one in seconds
};

struct HttpLaneOptions {
  int threads = 1;
  int connectTimeoutSeconds = 3;
  int readWriteTimeoutSeconds = 10;
  // The most of an answer's body that is read; beyond it the answer is dropped unread.
  std::size_t maxAnswerBytes = std::size_t{4} << 20;
};

// Everything but the unreserved characters of an address (letters, digits, "-", ".", "_", "~")
// as %XX: for a part of a path, a query value or a form value.
std::string PercentEncode(std::string_view text);

class HttpLane {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  // `baseUrl`: scheme, host and optional port, such as "http://127.0.0.1:8470".
  HttpLane(std::string baseUrl, HttpLaneOptions options = {});
  ~HttpLane();
  HttpLane(const HttpLane&) = delete;
  HttpLane& operator=(const HttpLane&) = delete;

  // Sends on a worker; `done` runs on the main thread with the answer.
  void Send(HttpRequest request, Done done);
  // A request sent and its answer not yet handed to the main thread's callback.
  bool Busy() const { return inFlight_.Any(); }

 private:
  struct Job {
    HttpRequest request;
    Done done;
    std::shared_ptr<void> mark;  // counts the request as in flight
  };
  struct Worker;

  void Run(Worker& worker);

  std::string baseUrl_;
  HttpLaneOptions options_;
  PendingWork inFlight_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace Velorin
