/*
 * Keeps a chosen index into the options, mirrors it in the caption, and builds the open list from
 * new objects on each Show. Show hangs two objects under the root canvas, first a blocker that
 * covers it and then the list of rows. The buttons on both end in Hide, which destroys them. A set
 * list_ is what marks the dropdown as open.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// Fills the parent's rectangle.
void Stretch(RectTransform& rect) {
  rect.SetAnchorMin(Vector2::zero);
  rect.SetAnchorMax(Vector2::one);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(Vector2::zero);
  rect.SetAnchoredPosition(Vector2::zero);
}

Object* MakeChild(const std::string& name, Transform& parent) {
  Object* object = Object::Create(name);
  object->transform().SetParent(&parent, false);
  RectTransform::Of(*object);
  return object;
}
}  // namespace

void Dropdown::Set(int value, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0. An empty list has no valid index, so 0
  // stands in.
  const int clamped = options.empty() ? 0 : Mathf::Clamp(value, 0, static_cast<int>(options.size()) - 1);
  const bool changed = clamped != value_;
  value_ = clamped;
  // The caption is refreshed even when the index stays the same, since the option's text may have
  // changed, and before the listeners run.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // options is public and can shrink without value_ following, so an index past the end shows an
  // empty caption instead of reading out of bounds.
  const OptionData* shown = value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* caption = captionText.get()) caption->text = shown ? shown->text : std::string();
  if (Image* image = captionImage.get()) {
    image->sprite = shown ? shown->image : nullptr;
    image->SetEnabled(image->sprite != nullptr);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options.push_back({text, nullptr});
  // The chosen index stays as it was, but the first options added to an empty list give index 0
  // something to show.
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Goes back to index 0 without calling onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Show() {
  Canvas* canvas = rectTransform().canvas();
  if (isExpanded() || !canvas || options.empty()) return;
  Canvas* root = canvas->rootCanvas();
  Transform& top = root->transform();

  // A clear sheet over the whole canvas under the list closes it when pressed.
  Object* blocker = MakeChild("Blocker", top);
  Stretch(RectTransform::Of(*blocker));
  blocker->AddComponent<Image>()->color = Color::clear;
  blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
  blocker_ = blocker;

  const auto corners = rectTransform().GetWorldCorners();
  // The corners go from world space into the root canvas's own units, so the list matches the
  // control's width whatever scales lie between them.
  const Vector3 bottomLeft = top.InverseTransformPoint(corners[0]);
  const Vector3 bottomRight = top.InverseTransformPoint(corners[3]);
  Object* list = MakeChild("Dropdown List", top);
  RectTransform& listRect = RectTransform::Of(*list);
  // With the pivot at its top left, the list hangs down from the control's bottom left corner.
  // Three options at a height of 30 make it 90 high.
  listRect.SetPivot({0.f, 1.f});
  listRect.SetSizeDelta({bottomRight.x - bottomLeft.x, itemHeight * static_cast<float>(options.size())});
  listRect.SetAnchoredPosition({bottomLeft.x, bottomLeft.y});
  list_ = list;

  for (size_t i = 0; i < options.size(); ++i) {
    Object* item = MakeChild("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
    RectTransform& itemRect = RectTransform::Of(*item);
    // Each row is tied to the list's top edge and spans its width, so a width delta of 0 means
    // full width. At a height of 30, row 2 starts at -60.
    itemRect.SetAnchorMin({0.f, 1.f});
    itemRect.SetAnchorMax({1.f, 1.f});
    itemRect.SetPivot({0.5f, 1.f});
    itemRect.SetSizeDelta({0.f, itemHeight});
    itemRect.SetAnchoredPosition({0.f, -itemHeight * static_cast<float>(i)});
    item->AddComponent<Image>()->color = itemColor;
    // The listener runs long after the loop has ended, so it captures its own copy of the index.
    const int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick.AddListener([this, index] {
      // Listeners of onValueChanged run while the list is still open. Hide comes last because it
      // destroys the row whose button is making this call.
      SetValue(index);
      Hide();
    });
    Object* label = MakeChild("Item Label", item->transform());
    Stretch(RectTransform::Of(*label));
    auto* text = label->AddComponent<Text>();
    text->text = options[i].text;
    text->color = itemTextColor;
    text->fontSize = itemFontSize;
    text->alignment = TextAnchor::MiddleLeft;
    // Leaves the row itself, not its label, as what the pointer hits.
    text->raycastTarget = false;
  }
}

void Dropdown::Hide() {
  if (Object* list = list_.get()) Object::Destroy(list);
  if (Object* blocker = blocker_.get()) Object::Destroy(blocker);
  // Clearing the references makes isExpanded false at once, and a second Hide finds nothing to
  // destroy.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::OnDisable() {
  // The list and blocker live under the root canvas, not under this object, so disabling the
  // dropdown would otherwise leave them on screen.
  Hide();
  Selectable::OnDisable();
}
