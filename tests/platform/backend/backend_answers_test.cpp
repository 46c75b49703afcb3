/*
 * Feeds literal JSON and hand-built HTTP responses to the functions that turn server answers into
 * typed results, and one request to the function that writes an event's body. No connection is
 * opened and no state passes between tests. The readers return either a value or an error: an
 * unusable field is left out, while text that is not JSON, or a device answer without its token,
 * fails the whole read.
 */
#include "platform/backend/backend_answers.h"

#include <gtest/gtest.h>

namespace Velorin::BackendAnswers {
namespace {

TEST(BackendAnswers, LeaderboardLinesKeep64BitNumbersAndLeaveOutWhatIsMissing) {
  auto answer = ReadLeaderboardData(
      R"({"leaderboardShortCode":"quizRankingsTotal","data":[)"
      R"({"userId":"p1","userName":"Ann","externalIds":{"FB":"f1","other":3},"rank":4294967296,"when":"w",)"
      R"("city":"","country":"","totalScore":9007199254740993},)"
      R"({"userId":"p2","userName":"Bob","rank":"2","score":1.5},)"
      R"(7]})");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->shortCode, "quizRankingsTotal");
  // Three elements come in, but the bare 7 is no object and yields no line.
  ASSERT_EQ(answer->lines.size(), 2u);
  const auto& first = answer->lines[0];
  // 4294967296 is 2^32, one more than an unsigned 32-bit field holds. 9007199254740993 is 2^53 +
  // 1, which a double cannot hold, so whole numbers must not pass through floating point.
  EXPECT_EQ(first.rank, 4294967296);
  EXPECT_EQ(first.numbers.at("totalScore"), 9007199254740993);
  EXPECT_EQ(first.externalIds.size(), 1u);
  EXPECT_EQ(first.externalIds.at("FB"), "f1");
  const auto& second = answer->lines[1];
  EXPECT_FALSE(second.rank) << "a rank that is no whole number counts as missing";
  // 1.5 is no whole number, so the score is left out of the map rather than rounded.
  EXPECT_TRUE(second.numbers.empty());
  EXPECT_EQ(answer->dataJson.front(), '[');
  EXPECT_NE(answer->dataJson.find("\"Bob\""), std::string::npos);
}

TEST(BackendAnswers, AccountDetailsWithAndWithoutALocation) {
  auto bare = ReadAccountDetails(R"({"userId":"p1","displayName":"Ann","externalIds":{}})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->userId, "p1");
  EXPECT_FALSE(bare->location);
  auto placed = ReadAccountDetails(R"({"userId":"p1","location":{"city":"Oslo","latitude":59.9}})");
  ASSERT_TRUE(placed);
  ASSERT_TRUE(placed->location);
  EXPECT_EQ(placed->location->city, "Oslo");
  EXPECT_EQ(placed->location->latitude, 59.9);
  EXPECT_FALSE(placed->location->longitude);
  EXPECT_FALSE(ReadAccountDetails("not json"));
}

TEST(BackendAnswers, DeviceAnswerIsRedactedWhole) {
  auto session = ReadDeviceAuthentication(
      R"({"authToken":"s3cr3t","expiresIn":60,"userId":"p1","displayName":"A \"q\"","newPlayer":true})");
  ASSERT_TRUE(session) << session.error();
  EXPECT_EQ(session->authToken, "s3cr3t");
  EXPECT_EQ(session->newPlayer, true);
  EXPECT_EQ(
      session->redactedJson,
      R"({"authToken":"<redacted>","expiresIn":60,"userId":"p1","displayName":"A \"q\"","newPlayer":true})");
  EXPECT_FALSE(ReadDeviceAuthentication(R"({"userId":"p1"})"));
}

TEST(BackendAnswers, ErrorsAreTheServersErrorObjectOrAPlainCode) {
  HttpResponse refused{422, "", R"({"error":{"code":"invalid_category","field":"attributes.category"}})", "",
                       -1};
  EXPECT_EQ(ErrorsJson(refused), R"({"code":"invalid_category","field":"attributes.category"})");
  EXPECT_EQ(ErrorCode(refused.body), "invalid_category");
  // Status 0 with an error text gives that text as the code; a 502 whose body is not JSON gets a
  // code built from the status.
  EXPECT_EQ(ErrorsJson(HttpResponse{0, "timeout", "", "", -1}), R"({"code":"timeout"})");
  EXPECT_EQ(ErrorsJson(HttpResponse{502, "", "<html>", "", -1}), R"({"code":"http_502","status":502})");
}

TEST(BackendAnswers, EventBodyKeepsTheAttributesInOrder) {
  LogEventRequest request{
      "SubmitScoreForCategory", {{"score", std::int64_t{12}}, {"category", std::string("Th\"x")}}, true};
  EXPECT_EQ(EventBody(request, "00ff"), R"({"eventKey":"SubmitScoreForCategory","eventId":"00ff",)"
                                        R"("attributes":{"score":12,"category":"Th\"x"}})");
}

}  // namespace
}  // namespace Velorin::BackendAnswers
