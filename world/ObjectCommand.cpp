/*
 * Turns path points and cube looks into command text and back. Writing goes through Compose, which
 * joins the parts that the object's name calls for. Both readers cut the text into alternating
 * keys and values with Blocks, then parse the values one by one. A value that can't be parsed is
 * logged and passed over, so one bad block doesn't cost the others.
 */
#include "world/ObjectCommand.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"

namespace {
constexpr int LOGGED_VALUE_CHARS = 80;

// The pieces between the braces: keys at even positions, each followed by its value.
std::vector<std::string> Blocks(std::string_view text) {
  // Starts with one empty piece and opens another at each brace: "color{1,0,0,1}texture{Snow,2}"
  // gives "color", "1,0,0,1", "texture", "Snow,2" and a last empty piece.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '{' || c == '}')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

void Skip(std::string_view what, std::string_view value) {
  Log::Warning("[ObjectCommand] skipped the " + std::string(what) + " \"" +
               StringUtil::Utf8Truncate(value, LOGGED_VALUE_CHARS) + "\"");
}
}  // namespace

// The mark may stand anywhere in the name, not just at its start.
bool ObjectCommand::IsPath(std::string_view name) { return name.find(PATH) != std::string_view::npos; }

bool ObjectCommand::IsScalableCube(std::string_view name) { return name.find(SCALABLE_CUBE) != std::string_view::npos; }

std::string ObjectCommand::PathPointsText(const std::vector<Vector3>& points) {
  std::string text;
  for (size_t i = 0; i < points.size(); ++i)
    text += "point_" + std::to_string(i) + "{" + GameUtility::GetVectorString(points[i], 2) + "}";
  return text;
}

std::vector<Vector3> ObjectCommand::ReadPathPoints(std::string_view text) {
  std::vector<Vector3> points;
  if (text.find('}') == std::string_view::npos) return points;
  const std::vector<std::string> parts = Blocks(text);
  for (size_t i = 1; i < parts.size(); i += 2) {
    // A value without a comma is no point at all and is passed over without a warning; one with a
    // comma that fails to parse is logged.
    if (parts[i].find(',') == std::string::npos) continue;
    if (const auto point = GameUtility::GetStringVector(parts[i]))
      points.push_back(*point);
    else
      Skip("path point", parts[i]);
  }
  return points;
}

std::string ObjectCommand::CubeText(const CubeLook& look) {
  const Color& c = look.color;
  std::string text = "color{" + NumberText::Fixed(c.r, 2) + "," + NumberText::Fixed(c.g, 2) + "," +
                     NumberText::Fixed(c.b, 2) + "," + NumberText::Fixed(c.a, 2) + "}";
  if (look.texture) text += "texture{" + look.texture->name + "," + NumberText::Shortest(look.texture->scale) + "}";
  return text;
}

std::optional<CubeLookUpdate> ObjectCommand::ReadCube(std::string_view command) {
  // None differs from an update with both parts absent, which is what a command holding only
  // unknown keys gives.
  if (command.find('{') == std::string_view::npos) return std::nullopt;
  CubeLookUpdate update;
  const std::vector<std::string> parts = Blocks(command);
  // The piece after the last brace has no value behind it, so the bound keeps it from being read
  // as a key.
  for (size_t key = 0; key + 1 < parts.size(); key += 2) {
    const std::string& value = parts[key + 1];
    if (parts[key] == "color") {
      // A bad value leaves what an earlier block of the same key has set.
      if (const auto color = GameUtility::GetStringColor(value))
        update.color = color;
      else
        Skip("cube colour", value);
    } else if (parts[key] == "texture") {
      const std::vector<std::string> fields = StringUtil::Split(value, ',');
      // The scale is required, and fields after the second are ignored: "Snow,2,7" reads as name
      // "Snow" at scale 2.
      const auto scale = fields.size() >= 2 ? NumberText::ParseFloat(fields[1]) : std::nullopt;
      if (scale)
        update.texture = CubeTexture{fields[0], *scale};
      else
        Skip("cube texture", value);
    }
  }
  return update;
}

std::optional<std::string> ObjectCommand::Compose(std::string_view name,
                                                  const std::optional<std::vector<Vector3>>& pathPoints,
                                                  const std::optional<CubeLook>& cube) {
  std::optional<std::string> text;
  // A path without points still yields a command, an empty one, rather than none.
  if (IsPath(name) && pathPoints) text = PathPointsText(*pathPoints);
  // A name with both marks gets both parts, the points first.
  if (IsScalableCube(name) && cube) text = text.value_or("") + CubeText(*cube);
  return text;
}
