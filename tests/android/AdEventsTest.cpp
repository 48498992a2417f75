/*
 * Checks how ad event codes in a message are turned into log lines. The first test goes through
 * every event of a table written out here and compares the whole line; the second feeds in
 * messages with several codes, embedded codes or none, to fix which event is chosen. Both read the
 * log's capture, which is emptied before each case so that the line counts belong to that case
 * alone.
 */
#include <gtest/gtest.h>

#include "android/AdEvents.h"
#include "platform/core/Log.h"

namespace grel {
namespace {

class AdEventsTest : public ::testing::Test {
 protected:
  // The echo is turned off because the tests log errors on purpose; TearDown turns it on again for
  // the tests that follow.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override { Log::SetEcho(true); }
};

// The events as the Android side defines them, written out here once more so that a slip in
// the game's table shows.
struct Expected {
  const char* code;
  const char* description;
};
constexpr Expected kEvents[] = {
    {"10001", "banner loaded"},
    {"10002", "banner failed"},
    {"10003", "banner clicked"},
    {"10004", "banner shown"},
    {"10005", "banner closed"},
    {"10006", "banner auto-refreshed"},
    {"10007", "banner auto-refresh failed"},
    {"20001", "interstitial loaded"},
    {"20002", "interstitial failed to load"},
    {"20003", "interstitial clicked"},
    {"20004", "interstitial shown"},
    {"20005", "interstitial closed"},
    {"20006", "interstitial started"},
    {"20007", "interstitial ended"},
    {"20008", "interstitial error"},
    {"30001", "rewarded video loaded"},
    {"30002", "rewarded video failed"},
    {"30003", "rewarded video started playing"},
    {"30004", "rewarded video finished playing"},
    {"30005", "rewarded video playback failed"},
    {"30006", "rewarded video closed"},
    {"30007", "rewarded video reward earned (the video has completed; the reward may be granted)"},
    {"30008", "rewarded video clicked"},
    {"40001", "full-screen loaded"},
    {"40002", "full-screen failed to load"},
    {"40003", "full-screen clicked"},
    {"40004", "full-screen shown"},
    {"40005", "full-screen closed"},
    {"40006", "full-screen started"},
    {"40007", "full-screen ended"},
    {"40008", "full-screen error"},
};

TEST_F(AdEventsTest, EveryCodeWritesOneErrorLineWithItsEventAndTheMessage) {
  // Equal sizes mean that an event added to the game's table alone also fails here, which the loop
  // below could not notice.
  ASSERT_EQ(AdEvents::Table().size(), std::size(kEvents));
  for (const Expected& e : kEvents) {
    SCOPED_TRACE(e.code);
    Log::ClearCapture();
    const std::string message = std::string("{\"code\":") + e.code + "}";
    AdEvents::Report(message);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    // For 10001 the full line is: vemmessage callback: banner loaded:{"code":10001}. The message
    // is repeated unchanged after the description.
    EXPECT_EQ(Log::Captured()[0].text, std::string("vemmessage callback: ") + e.description + ":" + message);
  }
}

TEST_F(AdEventsTest, TheFirstCodeOfTheTableFoundInTheMessageDecides) {
  struct Case {
    const char* message;
    const char* event;  // null: no event
  };
  // Table order wins over the order in the text: in "30001 then 20001" the code 20001 stands
  // earlier in the table. "100010" matches because it begins with 10001, while "1000 1" and "4000"
  // contain no complete code.
  const Case cases[] = {
      {"30001 then 20001", "interstitial loaded"},
      {"20001 then 30001", "interstitial loaded"},
      {"40008|10007", "banner auto-refresh failed"},
      {"100010", "banner loaded"},  // substrings, not whole numbers
      {"x20002x", "interstitial failed to load"},
      {"no code here", nullptr},
      {"", nullptr},
      {"1000 1", nullptr},
      {"50001", nullptr},
      {"4000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Log::ClearCapture();
    const AdEvent* found = AdEvents::Find(c.message);
    // Find and Report get the same message, so the event looked up and the line written are
    // checked against each other.
    AdEvents::Report(c.message);
    if (!c.event) {
      EXPECT_EQ(found, nullptr);
      EXPECT_TRUE(Log::Captured().empty());
      // A message without an event must leave no line at all, and there is no description left to
      // compare.
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->description, c.event);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].text, std::string("vemmessage callback: ") + c.event + ":" + c.message);
  }
}

}  // namespace
}  // namespace grel
