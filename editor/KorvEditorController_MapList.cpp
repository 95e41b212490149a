// The list of map folders on the exit panel, from which the map tool takes the selected map.
#include "editor/EditorControls.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "world/MapFolder.h"

namespace {
constexpr Color UNSELECTED_CARD{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

void KorvEditorController::GetMapList() {
  Object* cardTemplate = mapListCard.get();
  // Handlers on the input and the new-map card survive rebuilds, so they are added on the first
  // call alone; later calls instead destroy the old cards, which would otherwise show twice.
  if (!mapListWired) {
    mapListWired = true;
    if (InputField* input = mapNameInput.get())
      input->onEndEdit.AddListener(
          [input](const std::string& typed) { input->SetTextWithoutNotify(EditorRules::CleanMapName(typed)); });
    if (Button* newMap = cardTemplate ? cardTemplate->GetComponent<Button>() : nullptr)
      newMap->onClick.AddListener([this] {
        if (InputField* input = mapNameInput.get())
          if (Transform* box = input->transform().parent()) box->gameObject().SetActive(!box->gameObject().activeSelf());
        // Drops the selection, so CheckMapList turns off the buttons that need a map.
        mapName.clear();
      });
  } else {
    for (const Ref<Button>& card : mapListCache)
      if (card) Object::Destroy(&card->gameObject());
    mapListCache.clear();
  }
  if (!cardTemplate) return;

  for (const MapFolder& folder : MapFolder::List()) {
    Object* card = Object::Instantiate(cardTemplate->templateName, cardTemplate->transform().parent());
    if (!card) return;
    card->transform().SetLocalScale(Vector3::one);
    // Each card goes to the front, so the row ends in the reverse of the listed order: A, B, C
    // shows as C, B, A, ahead of the template card.
    card->transform().SetAsFirstSibling();
    // CheckMapList compares this name with mapName to find the selected card.
    card->name = folder.name();
    EditorControls::SetLabel(*card, folder.name());
    if (RawImage* image = card->GetComponent<RawImage>())
      if (const auto jpeg = folder.Read(MapFolder::File::thumbnail)) image->texture = CardPicture(*jpeg);
    Button* button = card->GetComponent<Button>();
    if (!button) continue;
    // The name is captured by value because folder ends with the loop; clicking the selected card
    // again clears the choice.
    button->onClick.AddListener([this, name = folder.name()] { mapName = mapName == name ? "" : name; });
    mapListCache.push_back(button);
  }
}

void KorvEditorController::CheckMapList() {
  if (!exitPanel || !exitPanel->activeSelf()) return;
  const float p = EditorRules::MapCardPulse(Time::time);
  for (const Ref<Button>& card : mapListCache) {
    Button* button = card.get();
    if (!button) continue;
    // The pulse drives alpha as well, so the selected card swings between 0.5 and 1.5 in all four
    // channels.
    const Color colour = button->name() == mapName ? Color(p, p, p, p) : UNSELECTED_CARD;
    button->colors.normalColor = colour;
    button->colors.highlightedColor = colour;
  }
  for (const Ref<Button>& button : mapListButtons)
    if (button) button->interactable = !mapName.empty();
}
