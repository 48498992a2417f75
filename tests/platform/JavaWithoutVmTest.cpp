// The bridge in a process with no Java VM (the desktop game, and this test program).
#include <gtest/gtest.h>

#include "android/AdSDKManager.h"
#include "platform/core/Log.h"
#include "platform/java/Java.h"

namespace grel {
namespace {

TEST(JavaWithoutVmTest, EveryOperationFailsWithAnErrorLine) {
  Log::SetEcho(false);
  Log::ClearCapture();
  EXPECT_FALSE(Java::IsAvailable());
  EXPECT_FALSE(Java::FindClass("android/content/Intent"));
  EXPECT_FALSE(Java::PlayerClass());
  EXPECT_FALSE(Java::CallVoid(JavaRef(), "tdinit", {JavaArg::String("a"), JavaArg::String("b")}));
  EXPECT_FALSE(Java::GetStaticStringField(JavaRef(), "ACTION_SEND"));
  EXPECT_EQ(Log::Captured().size(), 4u);
  for (const LogEntry& e : Log::Captured()) EXPECT_NE(e.text.find("no Java VM"), std::string::npos) << e.text;
  Log::ClearCapture();
  EXPECT_FALSE(AdSDKManager::ToJavaStringArray({"a"}));
  EXPECT_TRUE(Log::Captured().empty());
  Log::SetEcho(true);
}

}  // namespace
}  // namespace grel
