/*
 * Checks how messages posted by the host, from whatever thread, reach methods of scene components.
 * Post puts them into a static queue, and the delivery system added to the world hands them out as
 * a frame begins, before the frame hooks, finding the object and the method by name. The queue
 * outlives a test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/java/HostMessageDelivery.h"
#include "platform/java/HostMessages.h"

namespace grel {
namespace {

// Notes each message with the frame it came in and whether that frame's hooks had run yet.
class MessageProbe : public Behaviour {
 public:
  void OnFrame() override { lastFrameHook = Time::FrameCount(); }
  void Receive(std::string text) {
    // The hook stores the current frame number, so equality here means that OnFrame has already
    // run in this frame.
    got.push_back(text + " @" + std::to_string(Time::FrameCount()) +
                  (lastFrameHook == Time::FrameCount() ? " after hooks" : " before hooks"));
    if (text == "post more") HostMessages::Post(GetSceneObject().Name(), "Receive", "posted by a handler");
  }
  // Registered by name but without a string parameter, so a message for it has to be dropped.
  void NoArgument() {}
  std::vector<std::string> got;
  // Zero matches no delivery, since the first frame is numbered 1.
  std::uint64_t lastFrameHook = 0;
};

// Posts during its frame hook, as a plugin callback on another thread could at any time.
class FramePoster : public Behaviour {
 public:
  void OnFrame() override {
    // Frame 2 has made its deliveries by the time hooks run, so this arrives in frame 3.
    if (Time::FrameCount() == 2) HostMessages::Post("Target", "Receive", "posted in frame 2");
  }
};

class HostMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Register<MessageProbe>("MessageProbe")
        .Method("Receive", &MessageProbe::Receive)
        .Method("NoArgument", &MessageProbe::NoArgument);
    TypeRegistry::Register<FramePoster>("FramePoster");
    Log::SetEcho(false);
    Log::ClearCapture();
    HostMessages::Clear();
    world.AddSystem(&delivery);
    probe = world.CreateObject("Target")->AddComponent<MessageProbe>();
  }
  void TearDown() override {
    HostMessages::Clear();
    Log::SetEcho(true);
  }
  // Declared before the world, which is given its address, so that it is destroyed after the
  // world.
  HostMessageDelivery delivery;
  World world;
  MessageProbe* probe = nullptr;
};

TEST_F(HostMessagesTest, MessagesFromAnotherThreadArriveInOrderAsTheNextFrameBegins) {
  std::thread host([] {
    for (const char* text : {"one", "two", "three"}) HostMessages::Post("Target", "Receive", text);
  });
  // Joining first guarantees that all three posts are queued before they are counted.
  host.join();
  EXPECT_EQ(HostMessages::Pending(), 3u);
  EXPECT_TRUE(probe->got.empty());
  world.Frame(1.0 / 60);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"one @1 before hooks", "two @1 before hooks", "three @1 before hooks"}));
  EXPECT_EQ(HostMessages::Pending(), 0u);
}

TEST_F(HostMessagesTest, AMessagePostedDuringAFrameOrByAHandlerWaitsForTheNextFrame) {
  world.CreateObject("Poster")->AddComponent<FramePoster>();
  // The handler answers this with another post during delivery. That one must wait for frame 2, or
  // a handler that keeps posting could hold a frame forever.
  HostMessages::Post("Target", "Receive", "post more");
  for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"post more @1 before hooks", "posted by a handler @2 before hooks",
                                                  "posted in frame 2 @3 before hooks"}));
}

TEST_F(HostMessagesTest, EveryComponentOfTheObjectWithTheMethodGetsTheMessage) {
  auto* second = probe->GetSceneObject().AddComponent<MessageProbe>();
  HostMessages::Post("Target", "Receive", "both");
  world.Frame(1.0 / 60);
  EXPECT_EQ(probe->got.size(), 1u);
  EXPECT_EQ(second->got.size(), 1u);
}

TEST_F(HostMessagesTest, AMessageForNoSuchObjectOrMethodIsLoggedAndDropped) {
  // The component has the right method, so only the inactive state can make this object
  // unreachable.
  world.CreateObject("Hidden")->AddComponent<MessageProbe>()->GetSceneObject().SetActive(false);
  struct Case {
    const char* object;
    const char* method;
    const char* why;
  };
  const Case cases[] = {
      {"Nobody", "Receive", "no active scene object has that name"},
      {"Hidden", "Receive", "no active scene object has that name"},
      {"Target", "Missing", "it has no method of that name that takes a string"},
      {"Target", "NoArgument", "it has no method of that name that takes a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.method);
    // Without this, the warning of an earlier case would remain in the capture.
    Log::ClearCapture();
    HostMessages::Post(c.object, c.method, "10001");
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Log::Contains(std::string("Message \"10001\" for ") + c.method + " of \"" + c.object +
                                  "\" dropped: " + c.why,
                              LogLevel::Warning));
    EXPECT_EQ(HostMessages::Pending(), 0u);
  }
  EXPECT_TRUE(probe->got.empty());
  // One more frame shows that dropped messages are not tried again.
  world.Frame(1.0 / 60);
  EXPECT_TRUE(probe->got.empty());
}

}  // namespace
}  // namespace grel
