/*
 * Runs the server list routine against an HTTP service on this machine and checks the forms it
 * posts, their order and how the routine ends. In the fixture, Answer must set the replies before
 * Run starts the routine on an owner component and steps the engine; Forms then gives back what
 * arrived. Game time moves by frames while requests need real time, so the loops do both: step a
 * frame, then sleep briefly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SettingsStore.h"
#include "match/ServerListEntry.h"
#include "tests/support/LocalHttpService.h"

namespace {
using Reply = LocalHttpService::Reply;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Has no behaviour of its own; it is there because a routine is started on a component.
struct Owner : Component {};

struct ServerListTest : ::testing::Test {
  Engine engine;
  // Must be declared before the entry, whose initializer asks it for its address.
  LocalHttpService service;
  std::vector<std::string> warnings;
  // The callback holds this fixture, so the destructor has to remove it before later log lines
  // reach a dead object. The warnings list is declared first so that it exists by the time a line
  // can arrive.
  int listener = Log::AddListener([this](LogLevel level, const std::string& line) {
    if (level != LogLevel::Info) warnings.push_back(line);
  });
  ~ServerListTest() override { Log::RemoveListener(listener); }

  // The service answers by the form's first field, as the real one does.
  void Answer(std::string publicIp, std::string create, int refreshStatus = 200) {
    // Captures by copy, because the handler is called after Answer has returned and its parameters
    // are gone.
    service.Respond("POST", "/list", [=](const LocalHttpService::Request& request) {
      // The first field tells three requests apart: publicip asks for the address, create with 0
      // asks for a new entry, and create with another value refreshes that entry.
      const auto& first = request.form->fields.front();
      if (first.first == "publicip") return Reply{200, publicIp};
      if (first.second == "0") return Reply{200, create};
      return Reply{refreshStatus, "refreshed"};
    });
  }

  // The callbacks give 20 and 16, and the forms say 16/16, so the player count is cut to the
  // limit.
  ServerListEntry entry{{service.Url("/list"), [] { return 7777; }, [] { return 20; }, [] { return 16; },
                         [] { return std::string("Test server"); }}};

  // Runs the routine until `done` holds, stepping frames of 0.1 s of game time.
  bool Run(const std::function<bool()>& done) {
    Owner* owner = Object::Create("owner")->AddComponent<Owner>();
    RoutineHandle handle = owner->StartRoutine(entry.Share());
    // At most 400 frames, or 40 s of game time, so a routine that never gets there fails the test
    // instead of hanging it.
    for (int i = 0; i < 400 && !done(); ++i) {
      engine.Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken before returning, so a test can tell whether the routine was still alive when the
    // condition was met.
    running = handle.running();
    return done();
  }
  bool running = false;

  std::vector<Fields> Forms() const {
    std::vector<Fields> forms;
    for (const auto& request : service.Received()) forms.push_back(request.form->fields);
    return forms;
  }
};

TEST_F(ServerListTest, CreatesItsEntryThenRefreshesItWithFormsInOrder) {
  // The space and newline after the address must be trimmed, or they would end up before the port
  // in the ip field.
  Answer("203.0.113.5 \n", "x:17");
  // An ASSERT, because the checks below index four forms and would read past the end with fewer.
  ASSERT_TRUE(Run([&] { return service.Received().size() >= 4; }));
  const auto forms = Forms();
  EXPECT_EQ(forms[0], (Fields{{"publicip", "ok"}}));
  EXPECT_EQ(forms[1], (Fields{{"create", "0"},
                              {"region", "Unknown"},
                              {"ip", "203.0.113.5:7777"},
                              {"password", "none"},
                              {"name", "Test server"},
                              {"players", "16/16"},
                              {"version", "1.0.0"}}));
  // A refresh carries the id from the reply, 17, where the create form had 0.
  EXPECT_EQ(forms[2], (Fields{{"create", "17"}, {"players", "16/16"}}));
  EXPECT_EQ(forms[3], forms[2]);
  EXPECT_EQ(entry.sharedSvId(), 17);
  EXPECT_TRUE(running);
}

TEST_F(ServerListTest, StoredRegionAndPlatformsGoIntoTheCreateForm) {
  SettingsStore::SetString("Region", "EU");
  SettingsStore::SetString("Platforms", "Linux");
  // The id is the part between the colons; what follows the second one is ignored.
  Answer("1.2.3.4", "x:17:y");
  ASSERT_TRUE(Run([&] { return service.Received().size() >= 3; }));
  const auto create = Forms()[1];
  EXPECT_EQ(create[1], (std::pair<std::string, std::string>{"region", "EU"}));
  // The platform takes index 6, which held the version when no platforms were stored.
  EXPECT_EQ(create[6], (std::pair<std::string, std::string>{"platform", "Linux"}));
  EXPECT_EQ(entry.sharedSvId(), 17);
}

TEST_F(ServerListTest, FailuresEndTheRoutineForTheRestOfTheMatch) {
  struct Case {
    std::string create;
    int refreshStatus;
    // Two requests mean the routine stopped after the create reply; three mean one refresh failed
    // and was not tried again.
    size_t requests;
    std::string logged;
  } cases[] = {
      {"nocolon", 200, 2, "[GameManager] invalid response: nocolon"},
      {"x:abc", 200, 2, "[GameManager] the server list replied with an entry id that is not a number: x:abc"},
      {"x:9", 500, 3, ""},
  };
  for (const auto& c : cases) {
    // A new service for each case starts its request count at zero.
    LocalHttpService fresh;
    fresh.Respond("POST", "/list", [&](const LocalHttpService::Request& request) {
      const auto& first = request.form->fields.front();
      if (first.first == "publicip") return Reply{200, "1.2.3.4"};
      if (first.second == "0") return Reply{200, c.create};
      return Reply{c.refreshStatus, "down"};
    });
    ServerListEntry one{{fresh.Url("/list"), [] { return 7777; }, [] { return 1; }, [] { return 16; },
                         [] { return std::string("s"); }}};
    // The fixture's listener gathers lines across the cases, so the list is emptied before each
    // one.
    warnings.clear();
    Owner* owner = Object::Create("owner")->AddComponent<Owner>();
    RoutineHandle handle = owner->StartRoutine(one.Share());
    for (int i = 0; i < 400 && handle.running(); ++i) {
      engine.Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(handle.running()) << c.create;
    EXPECT_EQ(fresh.Received().size(), c.requests) << c.create;
    if (c.logged.empty())
      EXPECT_TRUE(warnings.empty()) << c.create;
    else
      EXPECT_EQ(warnings, std::vector<std::string>{c.logged});
  }
}

TEST_F(ServerListTest, AnUnreachableServiceEndsWithOneQuietLine) {
  ServerListEntry nowhere{{"http://127.0.0.1:1/list", [] { return 7777; }, [] { return 1; }, [] { return 16; },
                           [] { return std::string("s"); }}};
  std::vector<std::string> lines;
  // This listener also keeps Info lines, which the fixture's own drops. The one expected line thus
  // appears here while warnings stays empty.
  const int all = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Owner* owner = Object::Create("owner")->AddComponent<Owner>();
  RoutineHandle handle = owner->StartRoutine(nowhere.Share());
  for (int i = 0; i < 400 && handle.running(); ++i) {
    engine.Frame(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The callback refers to a local list, so it is removed before that list goes away.
  Log::RemoveListener(all);
  EXPECT_FALSE(handle.running());
  EXPECT_TRUE(warnings.empty()) << "a server without a list is no fault";
  EXPECT_EQ(lines, std::vector<std::string>{
                       "[GameManager] no server list answers at http://127.0.0.1:1/list; this server is not listed."});
}
}  // namespace
