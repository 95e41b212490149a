/*
 * Restores the match options from the settings store, shows them on their labels and changes them
 * as the player steps through them. LoadMatchSettings fills the fields, and ApplyMatchSettings
 * redraws the labels from those fields; a setter for a stepped or switched option changes its
 * field, stores it at once and redraws. The map takes its own path, with SetMatchMap walking the
 * folders and SelectMap checking the choice and showing its thumbnail. The NPC count has no field
 * here: the slider holds it.
 */
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuPanelRules.h"
#include "frontend/MenuRules.h"
#include "world/MapFolder.h"
#include "world/MapPictureDecoder.h"

namespace {
void Show(const Ref<Text>& label, const std::string& text) {
  if (Text* shown = label.get()) shown->text = text;
}

// A key that was never stored leaves the field at the value it already has.
void ReadIfStored(const IntSetting& setting, int& field) {
  if (setting.Stored()) field = setting.Read();
}
}  // namespace

void MenuControl::LoadMatchSettings() {
  if (GameSettings::MatchMap.Stored()) {
    const std::string name = GameSettings::MatchMap.Read();
    // The name is shown before SelectMap runs, because SelectMap replaces it with "Map Not Found"
    // when the folder is no longer usable.
    Show(matchMapStats, name);
    SelectMap(name);
  } else {
    // A step of 0 picks the folder at the current index and stores it, so a first run ends up with
    // a map chosen if there is one.
    SetMatchMap(0);
  }
  ReadIfStored(GameSettings::MatchType, matchType);
  ReadIfStored(GameSettings::TimeLimit, timeLimit);
  ReadIfStored(GameSettings::MaxScore, maxScore);
  ReadIfStored(GameSettings::MaxVehicle, maxVehicle);
  ReadIfStored(GameSettings::DamageFactor, damageFactor);
  if (GameSettings::MaxNpc.Stored()) {
    // The store holds the NPC count and the slider holds steps of NPC_SLIDER_STEP. The division is
    // between integers, so a count that is not a whole multiple loses its remainder. The slider is
    // set without notifying, which is why the tint is refreshed by hand.
    if (Slider* slider = maxNpc.get())
      slider->SetValueWithoutNotify(static_cast<float>(GameSettings::MaxNpc.Read() / MenuPanelRules::NPC_SLIDER_STEP));
    TintNpcSlider();
  }
  ReadIfStored(GameSettings::MapDestruction, destruction);
  ReadIfStored(GameSettings::FriendlyFire, friendlyFire);
  ReadIfStored(GameSettings::NPCDifficulty, npcDiff);
  ApplyMatchSettings();
}

void MenuControl::ApplyMatchSettings() {
  // A match type without a label gives null here, and the text on show is then left as it is.
  if (const char* type = MenuPanelRules::MatchTypeLabel(matchType)) Show(matchTypeStats, type);
  Show(timeLimitStats, MenuPanelRules::TimeLimitLabel(timeLimit));
  Show(maxScoreStats, std::to_string(maxScore));
  Show(damageFactorStats, MenuPanelRules::DamageFactorLabel(damageFactor));
  Show(maxVehicleStats, MenuPanelRules::MaxVehicleLabel(maxVehicle));
  Show(destructionStats, MenuPanelRules::OnOffLabel(destruction));
  Show(friendlyFireStats, MenuPanelRules::OnOffLabel(friendlyFire));
  Show(npcDiffStats, MenuRules::DifficultyLabel(npcDiff));
}

// The folders are listed again on each call, so the index is checked against the present count.
// With 3 folders, index 2 stepped by 1 becomes 3 and wraps to 0, and index 0 stepped by -1 wraps
// to 2. An index left too high by deleted folders also falls back to 0.
void MenuControl::SetMatchMap(int step) {
  std::error_code error;
  std::filesystem::create_directories(MapFolder::MapsFolder(), error);
  const std::vector<MapFolder> folders = MapFolder::List();
  if (folders.empty()) return;
  const int count = static_cast<int>(folders.size());
  matchMapCurrDir += step;
  if (matchMapCurrDir >= count) matchMapCurrDir = 0;
  if (matchMapCurrDir < 0) matchMapCurrDir = count - 1;
  const std::string& name = folders[static_cast<size_t>(matchMapCurrDir)].name();
  Show(matchMapStats, name);
  // Stored only once SelectMap accepts the folder; on a refusal SelectMap has already deleted the
  // key.
  if (SelectMap(name)) GameSettings::MatchMap.Write(name);
}

// True means the map can be chosen, not that its picture was shown: a missing image control or a
// thumbnail that does not decode still returns true. A folder without a thumbnail file is refused.
bool MenuControl::SelectMap(const std::string& name) {
  const std::optional<MapFolder> folder = MapFolder::Named(name);
  if (!folder || !folder->Has(MapFolder::File::thumbnail)) {
    Show(matchMapStats, "Map Not Found");
    GameSettings::MatchMap.Delete();
    return false;
  }
  RawImage* thumbnail = matchMapThumbnail.get();
  if (!thumbnail) return true;
  const auto bytes = folder->Read(MapFolder::File::thumbnail);
  const auto picture = bytes ? MapPictureDecoder::Decode(*bytes) : std::nullopt;
  if (!picture) {
    Log::Warning("[menu] the thumbnail of (" + name + ") could not be read.");
    return true;
  }
  auto texture = std::make_shared<Texture2D>(picture->width, picture->height, TextureFormat::RGB24, false);
  texture->SetPixels32(picture->pixels);
  texture->Apply();
  thumbnail->texture = std::move(texture);
  return true;
}

void MenuControl::SetMatchType(int step) {
  matchType = MenuRules::StepMatchType(matchType, step);
  GameSettings::MatchType.Write(matchType);
  ApplyMatchSettings();
}

void MenuControl::SetMatchTime(int step) {
  timeLimit = MenuRules::StepMatchTime(timeLimit, step);
  GameSettings::TimeLimit.Write(timeLimit);
  ApplyMatchSettings();
}

void MenuControl::SetMatchScore(int step) {
  maxScore = MenuRules::StepMatchScore(maxScore, step);
  GameSettings::MaxScore.Write(maxScore);
  ApplyMatchSettings();
}

void MenuControl::SetMaxVehicle(int step) {
  maxVehicle = MenuRules::StepMaxVehicle(maxVehicle, step);
  GameSettings::MaxVehicle.Write(maxVehicle);
  ApplyMatchSettings();
}

void MenuControl::SetDamageFactor(int step) {
  damageFactor = MenuRules::StepDamageFactor(damageFactor, step);
  GameSettings::DamageFactor.Write(damageFactor);
  ApplyMatchSettings();
}

void MenuControl::SetNPCDifficulty(int step) {
  npcDiff = MenuRules::StepNpcDifficulty(npcDiff, step);
  GameSettings::NPCDifficulty.Write(npcDiff);
  ApplyMatchSettings();
}

void MenuControl::SetMatchDestruction() {
  // Anything other than 0 counts as on, so an unexpected stored value turns to 0 at the first
  // press.
  destruction = destruction == 0 ? 1 : 0;
  GameSettings::MapDestruction.Write(destruction);
  ApplyMatchSettings();
}

void MenuControl::SetMatchFriendlyFire() {
  friendlyFire = friendlyFire == 0 ? 1 : 0;
  GameSettings::FriendlyFire.Write(friendlyFire);
  ApplyMatchSettings();
}

void MenuControl::SetMatchNpc() {
  Slider* slider = maxNpc.get();
  if (!slider) return;
  // The slider value is cut to a whole number before it is multiplied, so the stored count is a
  // multiple of the step and LoadMatchSettings can divide it back exactly.
  GameSettings::MaxNpc.Write(MenuPanelRules::NPC_SLIDER_STEP * static_cast<int>(slider->value()));
  TintNpcSlider();
}

void MenuControl::TintNpcSlider() {
  Slider* slider = maxNpc.get();
  RectTransform* fill = slider ? slider->fillRect.get() : nullptr;
  // An image can only be found through the slider's fill, so slider is not null wherever its value
  // is read here.
  if (Image* image = fill ? fill->gameObject().GetComponent<Image>() : nullptr)
    image->color = MenuPanelRules::NpcSliderColor(slider->value());
}
