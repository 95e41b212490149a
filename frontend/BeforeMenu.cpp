/*
 * Holds the player at the start-up scene until the menu may load. Start launches StartUp, which
 * waits on the terms panel, pauses half a second and then loads the menu scene. AcceptTerms ends
 * that wait by storing the answer and hiding the panel, while Update keeps the loading label
 * pulsing.
 */
#include "frontend/BeforeMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"

namespace {
constexpr int kMenuScene = 1;
}

void BeforeMenu::ShowPolicy() { Application::OpenURL(policyAddress); }

void BeforeMenu::AcceptTerms() {
  GameSettings::AcceptTerms.Write("true");
  if (Object* panel = acceptTerm.get()) panel->SetActive(false);
}

void BeforeMenu::QuitGame() { Application::Quit(); }

void BeforeMenu::Start() {
  Time::timeScale = 1.f;
  StartRoutine(StartUp());
}

Routine BeforeMenu::StartUp() {
  if (Application::isDedicatedServer()) {
    GameSettings::AcceptTerms.Write("true");
    Log::Info("[BeforeMenu] accepted terms automatically.");
  }
  if (!GameSettings::AcceptTerms.Stored()) {
    if (Object* panel = acceptTerm.get()) panel->SetActive(true);
    // Also ends when the panel reference is empty, so a scene without a panel does not wait
    // forever.
    co_await WaitWhile([this] { return acceptTerm && acceptTerm->activeSelf(); });
  }
  co_await Wait(0.5f);
  if (Application::isDedicatedServer()) {
    Log::Info("[BeforeMenu][Linux] loading to main menu.");
    SceneManager::LoadScene(kMenuScene);
    co_return;
  }
  const auto load = SceneManager::LoadSceneAsync(kMenuScene);
  if (!load) co_return;
  // Keeps the loaded scene from taking over until the counter below is full. Progress 0.5 shows
  // 50; from 0.89 on the counter climbs by one per frame, and at 100 the scene is let in.
  load->allowSceneActivation = false;
  while (!load->isDone) {
    if (load->progress < 0.89f) {
      loadProgress = static_cast<int>(load->progress * 100.f);
    } else {
      loadProgress = std::clamp(loadProgress + 1, 0, 100);
      if (loadProgress == 100) {
        load->allowSceneActivation = true;
        Log::Info("[BeforeMenu] loading to main menu.");
      }
    }
    co_await NextFrame();
  }
}

void BeforeMenu::Update() {
  if (Text* label = loadingText.get()) {
    const float t = Time::time * 2.f;
    // Swings between 1 and 0.5 twice a second: a fraction of 0 gives 1, 0.5 gives 0.5 and 0.75
    // gives 0.75.
    const float pulse = 0.5f + std::abs(t - std::floor(t) - 0.5f);
    label->color = Color(pulse, pulse, pulse, pulse);
  }
}
