/*
 * Checks that program-wide values are kept per thread, each thread standing for one peer, and that
 * opening an address is both remembered and logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

TEST(Application, EachPeerHasItsOwnProgramValues) {
  Application::platform = RuntimePlatform::DedicatedServer;
  Application::version = "2.0.1";
  // The new thread must see the defaults, not the values just set here, and its own platform and
  // quit request must not leak back.
  std::thread phone([] {
    EXPECT_EQ(Application::version, "1.0.0");
    EXPECT_FALSE(Application::isDedicatedServer());
    Application::platform = RuntimePlatform::Phone;
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested);
  });
  phone.join();
  EXPECT_TRUE(Application::isDedicatedServer());
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::quitRequested);
  EXPECT_EQ(Application::version, "2.0.1");
  // Puts this thread's values back, since tests that run later on it would otherwise inherit them.
  Application::platform = RuntimePlatform::Desktop;
  Application::version = "1.0.0";
}

TEST(Application, OpeningAnAddressKeepsAndLogsIt) {
  std::string heard;
  const int id = Log::AddListener([&heard](LogLevel, const std::string& line) { heard = line; });
  Application::OpenURL("http://127.0.0.1/community");
  Log::RemoveListener(id);
  EXPECT_EQ(Application::lastOpenedURL, "http://127.0.0.1/community");
  EXPECT_EQ(heard, "[Application] open URL http://127.0.0.1/community");
}
