// The autoplay between real peers on the shipped match scene with Durareze: the class buttons
// answer only once their cool-down is over, so the autoplay presses the class it chose until
// one does, and deploys as that class.
#include <gtest/gtest.h>

#include <string>

#include "content/Autoplay.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "match/SharedTypes.h"
#include "tests/soldier/MatchSceneSession.h"

namespace {
bool BarUp() {
  const CanvasGroup* bar = GameManager::Instance->bottomBanner.get();
  return bar && bar->alpha >= 1.f;
}

// The class named in the autoplay's "chooses the ... class" line, or none yet.
std::string Chosen(const Peer& peer) {
  const std::string before = "chooses the ", after = " class";
  for (const std::string& line : peer.Logs())
    if (const size_t at = line.find(before); at != std::string::npos) {
      const size_t from = at + before.size();
      return line.substr(from, line.find(after, from) - from);
    }
  return "";
}

TEST(AutoplaySession, TheAutoplayPressesItsClassUntilTheButtonsAnswerAndDeploysAsIt) {
  MatchSceneSession session;
  session.JoinAll({&session.client1});
  ASSERT_TRUE(session.Until([&] { return session.client1.Run(BarUp); }));
  session.Until([] { return false; }, 90);
  // A press just made, as the player's or the map build's own: the buttons cool down for a
  // while, and the autoplay starts then.
  session.client1.Run([] {
    GameManager::Instance->SelectClass("assault");
    Random::InitState(3);
    Autoplay::Begin();
  });
  ASSERT_TRUE(session.Until([&] { return !Chosen(session.client1).empty(); }, 60));
  const std::string chosen = Chosen(session.client1);
  ASSERT_NE(chosen, "assault") << "the seed's choice differs from the class held";
  ASSERT_TRUE(session.Until([&] { return session.client1.Run([] { return PlayerControl::Local->ready; }); }, 600))
      << "deployed";
  EXPECT_EQ(session.client1.Run([] { return EnumName(PlayerControl::Local->myClass); }), chosen);
}
}  // namespace
