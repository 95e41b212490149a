/*
 * Works the deploy bar by invoking the click handlers of its buttons from a per-frame poll. Begin
 * hangs the component on an object that outlives scene loads, and Update looks up the match and
 * local player afresh each frame. Between frames it keeps just two flags, and a frame presses at
 * most one button.
 */
#include "apps/client/Autoplay.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"

namespace {
constexpr std::array<std::string_view, 4> ON_FOOT = {"assault", "medic", "support", "scout"};

// Reached by way of the stats image, whose parent carries the button; null when a link of that
// chain is absent.
Button* DeployButton(const GameManager& match) {
  const Image* fill = match.respawnButtStats.get();
  const Transform* button = fill ? fill->transform().parent() : nullptr;
  return button ? button->gameObject().GetComponent<Button>() : nullptr;
}

void PressClassButton(const GameManager& match, std::string_view role) {
  for (const Ref<Button>& button : match.classSelectionButts)
    if (button && StringUtil::Contains(StringUtil::ToLower(button->gameObject().name), role)) {
      button->onClick.Invoke();
      return;
    }
}
}  // namespace

void Autoplay::Begin() {
  Object* player = Object::Create("Autoplay");
  Object::DontDestroyOnLoad(player);
  player->AddComponent<Autoplay>();
}

void Autoplay::Update() {
  const GameManager* match = GameManager::Instance;
  const PlayerControl* local = PlayerControl::Local;
  if (!match || !local) {
    // Both flags start over here, so the next match picks a class again and logs its first deploy.
    classPicked_ = wasReady_ = false;
    return;
  }
  if (local->ready != wasReady_) {
    wasReady_ = local->ready;
    Log::Info("[autoplay] " + local->_playerID +
              (wasReady_ ? " deployed at " + GameUtility::GetVectorString(local->transform().position(), 0)
                         : std::string(" is out of play")));
  }
  const CanvasGroup* bar = match->bottomBanner.get();
  if (!local->doneLoadingMap || !bar || bar->alpha < 1.f) return;
  if (!classPicked_) {
    classPicked_ = true;
    PressClassButton(*match, ON_FOOT[static_cast<size_t>(Random::Range(0, static_cast<int>(ON_FOOT.size())))]);
    return;
  }
  Button* deploy = DeployButton(*match);
  // Polled each frame, so a press after a death waits until the button is interactable and
  // respawnTimer has run down.
  if (deploy && deploy->interactable && local->respawnTimer <= 0.f) deploy->onClick.Invoke();
}
