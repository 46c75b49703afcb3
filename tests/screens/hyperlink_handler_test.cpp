/*
 * Checks which address reaches the platform's opener when a link is handled, and how a query
 * parameter is joined to an address. A recording opener takes the place of the real one, so no
 * browser starts and the tests compare the recorded addresses.
 */
#include <gtest/gtest.h>

#include "platform/services/url_opener.h"
#include "screens/hyperlink_handler.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class HyperlinkHandlerTest : public Testing::TestWorld {
 protected:
  HyperlinkHandlerTest() {
    auto recorder = std::make_unique<RecordingUrlOpener>();
    // The raw pointer is taken before the move, since ownership then passes to UrlOpener and the
    // tests still need to read the recorder.
    opened = recorder.get();
    UrlOpener::Use(std::move(recorder));
    handler = GameObject::Create("Label")->AddComponent<HyperlinkHandler>();
  }
  RecordingUrlOpener* opened = nullptr;
  HyperlinkHandler* handler = nullptr;
};

TEST_F(HyperlinkHandlerTest, StorePagesOpenOnTheirReviewFormAndOtherLinksAsTheyAre) {
  handler->iosStoreLink = "https://apps.example/app/id42?mt=8";
  const struct {
    std::string link;
    std::string opens;
  } cases[] = {
      {kAndroidStoreLink, std::string(kAndroidStoreLink) + "?action=write-review"},
      {"https://apps.example/app/id42?mt=8", "https://apps.example/app/id42?mt=8&action=write-review"},
      {"https://velorin.example/feedback", "https://velorin.example/feedback"},
      {"https://velorin.example/store/android/",
       "https://velorin.example/store/android/"},  // exact match only
      // The network's app link opens nothing on a desktop: the profile opens as the web page.
      {kProfileWebLink, kProfileWebLink},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the comparison also proves that a link opens exactly one address.
    opened->opened.clear();
    handler->HandleLink(c.link);
    EXPECT_EQ(opened->opened, std::vector<std::string>{c.opens}) << c.link;
  }
  // Five links and two store announcements make seven messages.
  EXPECT_EQ(log.Messages(LogLevel::Info).size(), 2u + std::size(cases)) << "two store pages, each announced";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing Rate App on App Store page"));
}

TEST_F(HyperlinkHandlerTest, EmptyAndRefusedLinksOpenNothing) {
  handler->HandleLink("");
  handler->HandleLink("file:///etc/passwd");
  EXPECT_TRUE(opened->opened.empty());
  // Two calls but one error: the empty link and the refused one are not both reported.
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

TEST(QueryParameterTest, JoinsWithQuestionMarkOrAmpersandBeforeAnyFragment) {
  EXPECT_EQ(WithQueryParameter("https://a.example/p", "x=1"), "https://a.example/p?x=1");
  EXPECT_EQ(WithQueryParameter("https://a.example/p?id=2", "x=1"), "https://a.example/p?id=2&x=1");
  // Anything after "#" belongs to the fragment, so a parameter appended at the very end would not
  // be part of the query.
  EXPECT_EQ(WithQueryParameter("https://a.example/p#top", "x=1"), "https://a.example/p?x=1#top");
}

}  // namespace
}  // namespace Velorin
