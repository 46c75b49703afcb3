#include "platform/net/http_lane.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/net/http_connection.h"

namespace Velorin {

struct HttpLane::Worker {
  std::unique_ptr<HttpConnection> connection;  // made at the worker's first request
  std::thread thread;
};

namespace {

// Where the connection module is: in the install, under the prefix the game runs from
// (bin/velorin beside lib/...); else where the build made it.
std::filesystem::path ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path installed = program.parent_path().parent_path() / VELORIN_HTTP_MODULE_INSTALLED;
    if (std::filesystem::is_regular_file(installed, error)) return installed;
  }
  return VELORIN_HTTP_MODULE_BUILT;
}

// Loaded once, by the first worker that sends; nullptr (logged) when it cannot be, and every
// request then ends unreachable.
OpenHttpConnectionFunction OpenFunction() {
  static const OpenHttpConnectionFunction open = []() -> OpenHttpConnectionFunction {
    const std::filesystem::path path = ModulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = module ? dlsym(module, kOpenHttpConnectionSymbol) : nullptr;
    if (!symbol) {
      const char* why = dlerror();
      Log::Error("Could not load the network module " + path.string() + ": " +
                 (why ? why : "no entry point"));
      return nullptr;
    }
    return reinterpret_cast<OpenHttpConnectionFunction>(symbol);
  }();
  return open;
}

}  // namespace

HttpLane::HttpLane(std::string baseUrl, HttpLaneOptions options)
    : baseUrl_(std::move(baseUrl)), options_(options) {
  const int threads = options_.threads < 1 ? 1 : options_.threads;
  for (int i = 0; i < threads; ++i) workers_.push_back(std::make_unique<Worker>());
  for (auto& worker : workers_) worker->thread = std::thread([this, w = worker.get()] { Run(*w); });
}

HttpLane::~HttpLane() {
  {
    // A connection a worker makes from here on is dropped unused (Run looks at stopping_ before
    // it keeps one), so these are all that can be sending.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    for (auto& worker : workers_)
      if (worker->connection) worker->connection->Stop();
  }
  wake_.notify_all();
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
    if (!worker.connection) {
      // Outside the lock: the first one loads the module.
      std::unique_ptr<HttpConnection> made;
      if (OpenHttpConnectionFunction open = OpenFunction()) made.reset(open(baseUrl_.c_str(), options_));
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      worker.connection = std::move(made);
    }
    const std::size_t cap = job.request.maxAnswerBytes ? job.request.maxAnswerBytes : options_.maxAnswerBytes;
    HttpResponse response;
    if (worker.connection)
      response = worker.connection->Send(job.request, cap);
    else
      response.transportError = "unreachable";
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    MainThreadQueue::Post(
        [mark = std::move(job.mark), done = std::move(job.done), response = std::move(response)] {
          if (done) done(response);
        });
  }
}

}  // namespace Velorin
