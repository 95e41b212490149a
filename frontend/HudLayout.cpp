/*
 * Turns button places into one text and back; positions return rounded to a tenth.
 */
#include "frontend/HudLayout.h"

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

std::string HudLayout::Write(std::span<const Place> places) {
  std::string text;
  for (const Place& place : places) {
    // The separator comes before each line but the first, so a single place yields no line feed
    // and Read returns nothing for it.
    if (!text.empty()) text += '\n';
    text += place.name + ":" + NumberText::Fixed(place.position.x, 1) + ", " + NumberText::Fixed(place.position.y, 1) +
            ", " + NumberText::Fixed(place.position.z, 1);
  }
  return text;
}

std::vector<HudLayout::Place> HudLayout::Read(std::string_view text) {
  std::vector<Place> places;
  if (text.find('\n') == std::string_view::npos) return places;
  for (const std::string& line : StringUtil::Split(text, '\n')) {
    // The name ends at the first colon, so an object name must contain neither a colon nor a line
    // feed.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::vector<std::string> numbers = StringUtil::Split(std::string_view(line).substr(colon + 1), ',');
    if (numbers.size() < 3) continue;
    const auto x = NumberText::ParseFloat(numbers[0]);
    const auto y = NumberText::ParseFloat(numbers[1]);
    const auto z = NumberText::ParseFloat(numbers[2]);
    if (!x || !y || !z) continue;
    places.push_back({line.substr(0, colon), Vector3(*x, *y, *z)});
  }
  return places;
}
