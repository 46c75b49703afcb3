// The velorin-server program itself: the port file, a clean stop on SIGTERM, and an event
// answered 200 that survives SIGKILL right after the answer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sqlite_store.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

namespace fs = std::filesystem;

// Runs the server binary as a child process on a database and port file inside the given folder.
// The constructor returns right after the fork, so a test calls WaitForPort before it connects.
// The destructor kills and reaps a child that is still running, which covers a test that leaves
// early on a failed ASSERT.
class ServerProcess {
 public:
  explicit ServerProcess(const fs::path& folder) : folder_(folder) {
    portFile_ = (folder / "port").string();
    db_ = (folder / "server.db").string();
    pid_ = fork();
    if (pid_ == 0) {
      // Port 0 lets the system pick a free port, so the real one is known only from the port file.
      execl(VELORIN_SERVER_BINARY, VELORIN_SERVER_BINARY, "--listen", "127.0.0.1:0", "--port-file",
            portFile_.c_str(), "--db", db_.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit ends the forked copy without running the test
      // program's exit handlers.
      _exit(127);
    }
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The port the server wrote once it listens; 0 when it did not within 10 s.
  int WaitForPort() {
    // The file is reopened on each round; while it is missing or empty the read fails and the loop
    // sleeps again.
    for (int i = 0; i < 1000; ++i) {
      std::ifstream file(portFile_);
      int port = 0;
      if (file >> port && port > 0) return port;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // Sends the signal and gives the exit status, or -1 when it ended by a signal.
  int SignalAndWait(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The child is reaped, so its pid may be reused; -1 keeps the destructor from signalling it.
    // Call this once per server, since kill with -1 reaches far beyond one process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& db() const { return db_; }

 private:
  fs::path folder_;
  std::string portFile_;
  std::string db_;
  pid_t pid_ = -1;
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velorin-process-" + NewRandomHex(6));
    fs::create_directories(folder_);
  }
  // Runs after the test body's locals are destroyed, so the server is gone before its folder is
  // removed.
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(ProcessTest, StopsCleanlyOnSigterm) {
  ServerProcess server(folder_);
  int port = server.WaitForPort();
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  auto health = client.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  // Exit status 0 needs a normal exit; dying from the signal itself would give -1.
  EXPECT_EQ(server.SignalAndWait(SIGTERM), 0);
}

// Slow clients hold no thread, so SIGTERM does not wait for them: the process ends within the
// bound of an answer's write timeout, not a read timeout per client.
TEST_F(ProcessTest, StopsWithinABoundWithSlowClientsConnected) {
  ServerProcess server(folder_);
  int port = server.WaitForPort();
  ASSERT_GT(port, 0);
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(send(fd, "G", 1, MSG_NOSIGNAL), 1);
    slow.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server.SignalAndWait(SIGTERM), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (int fd : slow) close(fd);
}

// Only the server's user may read its database: it holds session and token digests.
TEST_F(ProcessTest, TheDatabaseFilesAreTheServersAlone) {
  ServerProcess server(folder_);
  ASSERT_GT(server.WaitForPort(), 0);
  EXPECT_EQ(server.SignalAndWait(SIGTERM), 0);
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (!entry.path().string().starts_with(server.db())) continue;
    struct stat info {};
    ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
  }
}

TEST_F(ProcessTest, AnAnsweredEventSurvivesSigkill) {
  ServerProcess server(folder_);
  int port = server.WaitForPort();
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  auto auth = client.Post(
      "/v1/auth/device",
      R"({"deviceId":"00000000-0000-4000-8000-000000000001","deviceSecret":")" + NewSecretToken() + R"("})",
      "application/json");
  ASSERT_TRUE(auth);
  ASSERT_EQ(auth->status, 200);
  // Skips the 13 characters of the key and its opening quote, then takes a 43-character token.
  std::string token = auth->body.substr(auth->body.find("\"authToken\":\"") + 13, 43);
  auto event = client.Post("/v1/events", {{"Authorization", "Bearer " + token}},
                           R"({"eventKey":"SubmitScoreForCategory","eventId":")" + std::string(32, 'e') +
                               R"(","attributes":{"score":9,"totalScore":9,"category":"ECG"}})",
                           "application/json");
  ASSERT_TRUE(event);
  ASSERT_EQ(event->status, 200);
  // SIGKILL cannot be caught, so the server gets no chance to write anything more.
  EXPECT_EQ(server.SignalAndWait(SIGKILL), -1);

  SqliteStore store(server.db(), true);
  auto events = store.AllEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventId, std::string(32, 'e'));
  EXPECT_EQ(events[0].score, 9);
}

}  // namespace
}  // namespace Velorin::Server
