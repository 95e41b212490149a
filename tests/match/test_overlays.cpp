/*
 * Drives the on-screen overlays and the delayed destroyer through a live engine. Components are
 * attached to freshly created objects and their visible state is checked. The loading bar answers
 * direct calls with no frame run, while the other two change only as the engine is advanced.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/DestroyTimer.h"
#include "match/LoadingUI.h"
#include "match/ScreenMessage.h"

namespace {
struct Overlays : ::testing::Test {
  Engine engine;
};

TEST_F(Overlays, TheLoadingBarCountsAMaxOfZeroAsOneAndAnEmptyStatusHides) {
  Object* panel = Object::Create("Panel");
  Object* bar = Object::Create("Bar");
  // LoadingUI is never given the panel, yet showing and hiding must reach it as the parent of the
  // bar.
  bar->transform().SetParent(&panel->transform());
  auto* loading = Object::Create("Loading")->AddComponent<LoadingUI>();
  loading->loadingBar = bar->AddComponent<Image>();
  loading->loadingStatus = Object::Create("Status")->AddComponent<Text>();
  EXPECT_EQ(LoadingUI::Instance, loading);

  // A max of 0 counts as 1, so 0.5 / 1 fills half the bar.
  loading->Loading("Loading terrain..", 0.5f, 0.f);
  EXPECT_TRUE(loading->IsShowing());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(loading->loadingBar->fillAmount(), 0.5f);
  EXPECT_EQ(loading->loadingStatus->text, "Loading terrain..");
  loading->Loading("", 1, 1);
  EXPECT_FALSE(loading->IsShowing());
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Overlays, AScreenMessageGrowsInWhilePausedAndFadesOnlyWhenTheGameRuns) {
  Object* object = Object::Create("Message");
  object->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  auto* message = object->AddComponent<ScreenMessage>();
  message->cg = object->AddComponent<CanvasGroup>();
  // The Ref turns false once the object is destroyed, which a raw pointer could not show.
  Ref<Object> alive = object;
  Time::timeScale = 0.f;
  // At time scale 0 the scale still grows from 0.5 to 1, so growth ignores the pause, while
  // fadeTimer keeps its 5.
  engine.Advance(1.f, 0.05f);
  EXPECT_NEAR(object->transform().localScale().x, 1.f, 1e-3f);
  EXPECT_FLOAT_EQ(message->fadeTimer, 5.f);
  EXPECT_FLOAT_EQ(message->cg->alpha, 1.f);
  Time::timeScale = 1.f;
  engine.Advance(0.9f, 0.05f);
  EXPECT_TRUE(alive);
  EXPECT_LT(message->cg->alpha, 1.f);
  EXPECT_GT(object->transform().localPosition().y, 0.f) << "it rises while it fades";
  engine.Advance(0.15f, 0.05f);
  EXPECT_FALSE(alive);
}

TEST_F(Overlays, ADestroyTimerWaitsForItsComponentThenTheDelay) {
  Object* watched = Object::Create("Corpse");
  auto* watchedComponent = watched->AddComponent<Image>();
  Ref<Object> timerObject = Object::Create("Timer");
  timerObject->AddComponent<DestroyTimer>()->Destroy(watchedComponent, 1.f);
  engine.Advance(2.f, 0.1f);
  EXPECT_TRUE(timerObject);
  Object::Destroy(watched);
  // The checks at 0.5 s and 1.2 s after the destruction straddle the 1 s delay.
  engine.Advance(0.5f, 0.1f);
  EXPECT_TRUE(timerObject);
  engine.Advance(0.7f, 0.1f);
  EXPECT_FALSE(timerObject);
}
}  // namespace
