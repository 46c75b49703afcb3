// Hostile and unusual HTTP/1.1 through raw sockets against an in-process server: framing, head
// bounds, slow clients, pipelining and methods, each as a client would send it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "http_front.h"
#include "test_server.h"

namespace Velorin::Server::Testing {
namespace {

using namespace std::string_literals;

// Opens a blocking IPv4 connection to the loopback address and hands the descriptor to the caller,
// who must close it; -1 means the connection was refused or failed.
int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// send may take only part of the data, so the loop drops what went and sends the rest.
// MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE would
// end the whole test program.
void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // the server may close on a refused request before all of it went
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Everything the server sends until it closes, or until nothing came for `quiet`.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds quiet, bool* closed = nullptr) {
  std::string out;
  char buffer[65536];
  if (closed) *closed = false;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The wait starts afresh before each recv, so `quiet` bounds the gap between two pieces and
    // not the whole read. A timeout returns what has come so far and leaves *closed false.
    if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return out;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // Zero is an orderly close and a negative result an error such as a reset; both count as
    // closed, since a server that closes with input still unread may reset the connection.
    if (n <= 0) {
      if (closed) *closed = true;
      return out;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// One connection: send, then read every answer until the server closes or goes quiet.
struct Exchange {
  std::string answer;
  bool closed = false;
  // The status of each answer in turn, skipping their bodies by their Content-Length.
  std::vector<int> Statuses() const {
    std::vector<int> statuses;
    std::size_t at = 0;
    // The text "HTTP/1.1 " is nine characters long, so the three digits after it are the status.
    // When `at` reaches the end of the answer the comparison is with an empty rest, which ends the
    // loop.
    while (answer.compare(at, 9, "HTTP/1.1 ") == 0) {
      statuses.push_back(std::stoi(answer.substr(at + 9, 3)));
      std::size_t end = answer.find("\r\n\r\n", at);
      if (end == std::string::npos) break;
      std::string head = answer.substr(at, end - at);
      std::size_t length = 0;
      // An answer without Content-Length counts as having no body, so the next status line is
      // looked for right after its blank line. The search is case-sensitive and confined to this
      // answer's head.
      if (std::size_t cl = head.find("Content-Length: "); cl != std::string::npos) {
        length = std::stoul(head.substr(cl + 16));
      }
      // `end` is where the blank line's four bytes begin, so a head ending at 100 with a body of
      // 20 puts the next answer at 124.
      at = end + 4 + length;
    }
    return statuses;
  }
};

// A connection the server keeps open costs the full `quiet` before this returns, while a closed
// one returns at once; callers that expect it to stay open therefore pass a shorter wait.
Exchange Send(int port, std::string_view request,
              std::chrono::milliseconds quiet = std::chrono::milliseconds(1500)) {
  int fd = Connect(port);
  Exchange e;
  SendAll(fd, request);
  e.answer = ReadUntilClosed(fd, quiet, &e.closed);
  close(fd);
  return e;
}

constexpr const char* kHealth = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Case {
  const char* name;
  // A std::string and not a C string, because one row carries a NUL byte that would otherwise cut
  // the request short.
  std::string request;
  int status;
  bool closes;  // the server closes the connection after answering
};

// The rows of the framing table: every request below is answered with the status, and the
// refused ones close their connection.
TEST(HttpFront, FramingTable) {
  TestServer server;
  const int port = server.app->port();
  // Ends after a header line and without the blank line, so each row adds its own framing fields,
  // the blank line and the body.
  const std::string post = "POST /v1/auth/device HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n";
  const std::vector<Case> cases = {
      {"a plain request", kHealth, 200, false},
      {"no Host", "GET /v1/health HTTP/1.1\r\n\r\n", 400, true},
      {"two Hosts", "GET /v1/health HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400, true},
      {"an invalid Host", "GET /v1/health HTTP/1.1\r\nHost: a b@c\r\n\r\n", 400, true},
      {"a Host with a path", "GET /v1/health HTTP/1.1\r\nHost: a/b\r\n\r\n", 400, true},
      {"Content-Length with Transfer-Encoding",
       post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, true},
      {"two different Content-Lengths", post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}x", 400,
       true},
      {"Content-Length +2", post + "Content-Length: +2\r\n\r\n{}", 400, true},
      {"chunked, identity", post + "Transfer-Encoding: chunked, identity\r\n\r\n0\r\n\r\n", 400, true},
      {"an unknown transfer coding", post + "Transfer-Encoding: foo\r\n\r\n", 501, true},
      {"gzip under chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501, true},
      {"a bad character in a name", "GET /v1/health HTTP/1.1\r\nHost: h\r\nFo(o: x\r\n\r\n", 400, true},
      {"space before the colon", "GET /v1/health HTTP/1.1\r\nHost: h\r\nFoo : x\r\n\r\n", 400, true},
      {"obs-fold", "GET /v1/health HTTP/1.1\r\nHost: h\r\nFoo: x\r\n y\r\n\r\n", 400, true},
      {"a line without a colon", "GET /v1/health HTTP/1.1\r\nHost: h\r\nFoo\r\n\r\n", 400, true},
      {"NUL in a value", "GET /v1/health HTTP/1.1\r\nHost: h\r\nFoo: a"s + '\0' + "b\r\n\r\n", 400, true},
      {"an unknown method", "BREW /v1/health HTTP/1.1\r\nHost: h\r\n\r\n", 501, true},
      {"a known path, the wrong method", "DELETE /v1/health HTTP/1.1\r\nHost: h\r\n\r\n", 405, false},
      {"GET on a POST route", "GET /v1/events HTTP/1.1\r\nHost: h\r\n\r\n", 405, false},
      {"no such path", "GET /v1/nothing HTTP/1.1\r\nHost: h\r\n\r\n", 404, false},
      {"HTTP/2.0 in the request line", "GET /v1/health HTTP/2.0\r\nHost: h\r\n\r\n", 505, true},
      {"a gzip body", post + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}", 415, true},
      {"an unknown expectation", post + "Expect: tea\r\nContent-Length: 2\r\n\r\n{}", 417, true},
  };
  for (const Case& c : cases) {
    // For a row that closes, 1500 ms is only an upper bound, as the read ends with the close; the
    // others always wait out their 300 ms.
    Exchange e = Send(port, c.request, std::chrono::milliseconds(c.closes ? 1500 : 300));
    SCOPED_TRACE(c.name);
    auto statuses = e.Statuses();
    ASSERT_FALSE(statuses.empty()) << c.name;
    EXPECT_EQ(statuses.front(), c.status) << c.name << "\n" << e.answer;
    // Only closing is checked: a row with `closes` false says nothing about whether the connection
    // stayed open.
    if (c.closes) {
      EXPECT_TRUE(e.closed) << c.name;
    }
  }
  // A 405 has to name the methods the path does take. The explicit zero length keeps the framing
  // valid, so the method is the only thing wrong with this request.
  Exchange wrong = Send(port, "POST /v1/health HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n",
                        std::chrono::milliseconds(300));
  EXPECT_NE(wrong.answer.find("Allow: GET, HEAD\r\n"), std::string::npos) << wrong.answer;
}

// The rows of the memory table: bodies and heads past their bounds are refused without being
// read whole, whatever the framing.
TEST(HttpFront, BoundsTable) {
  TestServer server;
  const int port = server.app->port();
  const std::string post = "POST /v1/auth/device HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n";
  std::string chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
  // Chunk sizes are hexadecimal: 400 is 1024 bytes, and 64 of them make 65536. No single chunk
  // passes 16 KiB, so the bound has to hold for their sum.
  for (int i = 0; i < 64; ++i) chunked += "400\r\n" + std::string(1024, 'x') + "\r\n";  // 64 KiB
  chunked += "0\r\n\r\n";
  std::string manyFields = "GET /v1/health HTTP/1.1\r\nHost: h\r\n";
  // These lines are ten bytes at most, about 1 KB together, so the refusal comes from the number
  // of fields and not from the size of the head.
  for (int i = 0; i < 101; ++i) manyFields += "X-" + std::to_string(i) + ": v\r\n";
  std::string millionFields = "GET /v1/health HTTP/1.1\r\nHost: h\r\n";
  for (int i = 0; i < 1'000'000; ++i) millionFields += "X: v\r\n";
  std::string bigHead = "GET /v1/health HTTP/1.1\r\nHost: h\r\n";
  // The opposite case: about 80,000 bytes in only ten added fields, each line of 8007 bytes still
  // below 8 KiB, so it is the total that passes 64 KiB.
  for (int i = 0; i < 10; ++i) bigHead += "X-" + std::to_string(i) + ": " + std::string(8000, 'v') + "\r\n";
  std::string tinyChunks = post + "Transfer-Encoding: chunked\r\n\r\n";
  // Each chunk takes 17 bytes on the wire to carry one byte of body, about 340,000 bytes in all.
  // No final zero chunk follows, so the refusal cannot wait for the end of the body.
  for (int i = 0; i < 20000; ++i) tinyChunks += "1;" + std::string(10, 'e') + "\r\nx\r\n";
  // The rows with a huge Content-Length or chunk size send almost no body, so their 413 must come
  // from the announced size alone.
  const std::vector<Case> cases = {
      {"a chunked body over 16 KiB", chunked, 413, true},
      {"a Content-Length over 16 KiB", post + "Content-Length: 1073741824\r\n\r\n", 413, true},
      {"a chunk size beyond any bound", post + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\nx", 413, true},
      {"chunk extensions standing in for a body", tinyChunks, 413, true},
      {"101 header fields", manyFields + "\r\n", 431, true},
      {"1,000,000 header fields", millionFields + "\r\n", 431, true},
      {"a head over 64 KiB", bigHead + "\r\n", 431, true},
      {"a request line over 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", 414,
       true},
  };
  for (const Case& c : cases) {
    // The refusal may arrive while the request is still being sent; SendAll then stops quietly and
    // the answer is read as usual.
    Exchange e = Send(port, c.request);
    auto statuses = e.Statuses();
    ASSERT_FALSE(statuses.empty()) << c.name;
    EXPECT_EQ(statuses.front(), c.status) << c.name;
    EXPECT_TRUE(e.closed) << c.name;
  }
  // A chunked body within the bound is taken, decoded, as the route's JSON.
  std::string body = R"({"deviceId":"00000000-0000-4000-8000-000000000001","deviceSecret":"x"})";
  char size[16];
  // The body is 70 bytes, so the first chunk is 60 long, written 3c, and the second is the last
  // ten bytes, written a. The cut falls inside the word deviceSecret, so an answer naming that
  // field shows the pieces were joined without any framing between them.
  std::snprintf(size, sizeof size, "%zx", body.size() - 10);
  std::string good = post + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" +
                     body.substr(0, body.size() - 10) + "\r\na\r\n" + body.substr(body.size() - 10) +
                     "\r\n0\r\n\r\n";
  Exchange taken = Send(port, good, std::chrono::milliseconds(300));
  EXPECT_EQ(taken.Statuses(), std::vector<int>{422}) << taken.answer;  // read: the secret is too short
  EXPECT_NE(taken.answer.find("deviceSecret"), std::string::npos) << taken.answer;
}

TEST(HttpFront, PipelinedRequestsAreAllAnsweredInOrder) {
  TestServer server;
  // The 404 in the middle makes the order visible; three equal statuses would not show a swap.
  std::string three = std::string(kHealth) + "GET /v1/nothing HTTP/1.1\r\nHost: h\r\n\r\n" + kHealth;
  Exchange e = Send(server.app->port(), three, std::chrono::milliseconds(500));
  EXPECT_EQ(e.Statuses(), (std::vector<int>{200, 404, 200})) << e.answer;
  // The same with the client closing its side after the last one.
  int fd = Connect(server.app->port());
  SendAll(fd, three + "GET /v1/health HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
  // Closes only the sending side: the server sees the end of input but can still write, and must
  // answer the requests it already has. Send cannot do this, so the exchange is put together by
  // hand.
  shutdown(fd, SHUT_WR);
  Exchange half;
  half.answer = ReadUntilClosed(fd, std::chrono::milliseconds(1500), &half.closed);
  close(fd);
  EXPECT_EQ(half.Statuses(), (std::vector<int>{200, 404, 200, 200}));
  EXPECT_TRUE(half.closed);
}

TEST(HttpFront, APostWithoutALengthHasAnEmptyBodyAtOnce) {
  TestServer server;
  int fd = Connect(server.app->port());
  SendAll(fd, "POST /v1/auth/device HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n\r\n");
  // Answered without waiting for a body that was never announced: well before any timeout.
  std::string answer = ReadUntilClosed(fd, std::chrono::milliseconds(1000));
  close(fd);
  // The empty body gets 400, while the two bytes {} in the next test get 422, so the status also
  // tells that the server did not take a body from somewhere.
  ASSERT_TRUE(answer.starts_with("HTTP/1.1 400")) << answer;
}

TEST(HttpFront, ExpectContinueGetsTheInterimAnswer) {
  TestServer server;
  int fd = Connect(server.app->port());
  SendAll(fd,
          "POST /v1/auth/device HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
          "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n");
  std::string interim = ReadUntilClosed(fd, std::chrono::milliseconds(500));
  // The body is held back until here, and the connection stays open, so the read ends by its quiet
  // time. Equality also rules out a final answer sent before the body came.
  EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
  SendAll(fd, "{}");
  std::string answer = ReadUntilClosed(fd, std::chrono::milliseconds(500));
  close(fd);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 422")) << answer;
}

// Slow clients hold no worker: with 4 workers, 32 connections sending a byte now and then do
// not keep another player waiting, and each slow one gets 408 at its deadline.
TEST(HttpFront, SlowClientsHoldNoWorkerAndMeetTheirDeadline) {
  ServerConfig config = TestServer::Generous();
  // Eight slow connections for each worker, so a server that gave a worker to every open
  // connection would have none left for the other player.
  config.threads = 4;
  config.requestDeadlineMs = 1500;
  TestServer server(config);
  const int port = server.app->port();
  std::vector<int> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(Connect(port));
    SendAll(slow.back(), "GET /v1/health HTTP/1.1\r\nHost");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // One more byte shows each client as still active, yet the head remains unfinished, so none of
  // these requests can be answered yet.
  for (int fd : slow) SendAll(fd, ":");
  // Another player is answered while all of them wait (the client gives up after 1 s).
  httplib::Client other("127.0.0.1", port);
  other.set_read_timeout(1, 0);
  auto res = other.Get("/v1/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  for (int fd : slow) {
    bool closed = false;
    // Twice the 1500 ms deadline. The deadlines run side by side while the sockets are read in
    // turn, so the later ones usually have their answer waiting already.
    std::string answer = ReadUntilClosed(fd, std::chrono::milliseconds(3000), &closed);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
    EXPECT_TRUE(closed);
    close(fd);
  }
}

TEST(HttpFront, TheListenBacklogFitsABurst) {
  TestServer server;
  // A listening socket's send queue column is its backlog.
  std::string command = "ss -ltnH 'sport = :" + std::to_string(server.app->port()) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char line[512] = "";
  // popen succeeds even when the shell cannot find the command; a missing ss shows up here, as no
  // line to read.
  ASSERT_TRUE(fgets(line, sizeof line, pipe));
  pclose(pipe);
  char state[32];
  int recvQ = 0, sendQ = 0;
  // The columns are state, receive queue and send queue; %31s leaves room for the terminator in
  // the 32 bytes of `state`.
  ASSERT_EQ(std::sscanf(line, "%31s %d %d", state, &recvQ, &sendQ), 3) << line;
  // The kernel cuts a backlog down to net.core.somaxconn, so this also needs a host where that is
  // at least 1024.
  EXPECT_EQ(sendQ, 1024) << line;
}

// The access log: one line per request, its path escaped, and the player of that request only.
TEST(HttpFront, TheAccessLogCannotBeForged) {
  TestServer server;
  const int port = server.app->port();
  auto signIn = server.client->Post("/v1/auth/device",
                                    R"({"deviceId":"00000000-0000-4000-8000-000000000001","deviceSecret":")" +
                                        NewSecretToken() + R"(","displayName":"Anonymous"})",
                                    "application/json");
  ASSERT_TRUE(signIn);
  // The marker is 12 characters long, and the test counts on a token of exactly 43 characters
  // after it.
  std::string token = signIn->body.substr(signIn->body.find("authToken\":\"") + 12, 43);
  // The library writes a line once its answer has gone, so the test waits for the lines.
  auto waitForLines = [&server](std::size_t count) {
    for (int i = 0; i < 200 && server.Log().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  // The sign-in has a line of its own, which must be in before `before` is taken, or it would be
  // counted among the three below.
  waitForLines(1);
  std::size_t before = server.Log().size();
  std::string authed = "GET /v1/account HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  // All three share one connection: a signed-in request, a path holding encoded line breaks and an
  // escape code, and a request without Host, whose refusal closes the connection and ends the
  // read.
  Exchange e = Send(port,
                    authed + "GET /x%0D%0AGET%20/forged%20200%1B[31m HTTP/1.1\r\nHost: h\r\n\r\n" +
                        "GET /v1/health HTTP/1.1\r\n\r\n",
                    std::chrono::milliseconds(1500));
  EXPECT_EQ(e.Statuses(), (std::vector<int>{200, 404, 400}));
  waitForLines(before + 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // and for any line too many
  auto log = server.Log();
  ASSERT_EQ(log.size(), before + 3);
  EXPECT_NE(log[before].find(" player="), std::string::npos) << log[before];
  // Comparing the whole line also shows that the player of the request before it on the same
  // connection was not carried over.
  EXPECT_EQ(log[before + 1], "GET /x%0D%0AGET%20/forged%20200%1B[31m 404") << log[before + 1];
  EXPECT_EQ(log[before + 2], "GET /v1/health 400") << log[before + 2];
  for (const std::string& line : log) EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
}

TEST(HttpFront, ReadFrontRequestWritesOnePlainForm) {
  FrontLimits limits;
  FrontRequest r = ReadFrontRequest(
      "\r\nPOST /a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1;x=y\r\nc\r\n0\r\nT: "
      "1\r\n\r\n"
      "GET /next",
      limits);
  ASSERT_EQ(r.kind, FrontRequest::Kind::Complete) << r.message;
  // Chunks of 2 and 1 bytes become one body of 3 with a Content-Length. The leading empty line,
  // the chunk extension x=y and the trailer T are all gone from the plain form.
  EXPECT_EQ(r.plain, "POST /a HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc");
  // Counts the raw bytes, the leading empty line and the trailer included, and stops before GET
  // /next, so the caller knows where the following request begins.
  EXPECT_EQ(r.consumed,
            std::string_view("\r\nPOST /a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "2\r\nab\r\n1;x=y\r\nc\r\n0\r\nT: 1\r\n\r\n")
                .size());
  // Incomplete covers both a head without its blank line and, in the next check, a body with 2 of
  // its 5 announced bytes.
  EXPECT_EQ(ReadFrontRequest("GET / HTTP/1.1\r\nHost: h\r\n", limits).kind, FrontRequest::Kind::Incomplete);
  EXPECT_EQ(ReadFrontRequest("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nab", limits).kind,
            FrontRequest::Kind::Incomplete);
  EXPECT_TRUE(ReadFrontRequest("GET / HTTP/1.0\r\n\r\n", limits).close);
  // The percent sign is itself escaped, so an escape in the log cannot be confused with the same
  // characters in the input.
  EXPECT_EQ(EscapeForLog("/a b%\r\n\x1b\xff"), "/a%20b%25%0D%0A%1B%FF");
}

}  // namespace
}  // namespace Velorin::Server::Testing
