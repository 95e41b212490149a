#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Image;
class Object;
class Text;
struct Sprite;

// A choice among options. Its caption shows the chosen option; a click opens the list of
// options below it, over everything else on its canvas, and a click on an option picks it
// while a click anywhere else closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  // The open list's rows: height in canvas units, colours and label size.
  float itemHeight = 30.f;
  Color itemColor = Color::white;
  Color itemTextColor{50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f};
  int itemFontSize = 14;
  UIEvent<int> onValueChanged;

  int value() const { return value_; }
  // Kept to a valid option index; listeners hear of a change.
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // Shows the chosen option in the caption.
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;

 private:
  void Set(int value, bool notify);

  int value_ = 0;
  Ref<Object> list_;
  Ref<Object> blocker_;
};
