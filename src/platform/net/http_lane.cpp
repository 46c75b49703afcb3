#include "platform/net/http_lane.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>

#include "platform/engine/main_thread_queue.h"

namespace Velorin {

struct HttpLane::Worker {
  std::unique_ptr<httplib::Client> client;
  std::thread thread;
};

namespace {

HttpResponse ToResponse(bool sent, httplib::Error error, httplib::Response& result, bool tooLarge) {
  HttpResponse response;
  if (tooLarge && result.status > 0) {
    response.status = result.status;
    response.transportError = "answer_too_large";
    return response;
  }
  if (!sent) {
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
  if (!retry.empty() && ec == std::errc() && end == retry.data() + retry.size() && seconds >= 0)
    response.retryAfterSeconds = seconds;
  return response;
}

}  // namespace

HttpLane::HttpLane(std::string baseUrl, HttpLaneOptions options)
    : baseUrl_(std::move(baseUrl)), options_(options) {
  const int threads = options_.threads < 1 ? 1 : options_.threads;
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->client = std::make_unique<httplib::Client>(baseUrl_);
    worker->client->set_connection_timeout(options_.connectTimeoutSeconds, 0);
    worker->client->set_read_timeout(options_.readWriteTimeoutSeconds, 0);
    worker->client->set_write_timeout(options_.readWriteTimeoutSeconds, 0);
    worker->client->set_keep_alive(true);
    workers_.push_back(std::move(worker));
  }
  for (auto& worker : workers_) worker->thread = std::thread([this, w = worker.get()] { Run(*w); });
}

HttpLane::~HttpLane() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker->client->stop();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

void HttpLane::Send(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // Counted from here to the end of its callback, so that Busy() never reads zero while a
    // request the caller has sent is on its way.
    jobs_.push_back({std::move(request), std::move(done), inFlight_.Mark()});
  }
  wake_.notify_one();
}

void HttpLane::Run(Worker& worker) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    httplib::Request request;
    request.method = job.request.method == "POST" ? "POST" : "GET";
    request.path = job.request.path;
    for (const auto& [name, value] : job.request.headers) request.headers.emplace(name, value);
    if (request.method == "POST") {
      request.body = job.request.body;
      request.headers.emplace("Content-Type", job.request.contentType);
    }
    // The body is read through a receiver that stops at the cap, so a huge answer is never
    // held whole.
    httplib::Response result;
    const std::size_t cap = job.request.maxAnswerBytes ? job.request.maxAnswerBytes : options_.maxAnswerBytes;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
      if (result.body.size() + size > cap) {
        tooLarge = true;
        return false;
      }
      result.body.append(data, size);
      return true;
    };
    httplib::Error error = httplib::Error::Success;
    const bool sent = worker.client->send(request, result, error);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    MainThreadQueue::Post([mark = std::move(job.mark), done = std::move(job.done),
                           response = ToResponse(sent, error, result, tooLarge)] {
      if (done) done(response);
    });
  }
}

}  // namespace Velorin
