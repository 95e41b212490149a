#include "frontend/MapLibraryRules.h"

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/web/WebUrl.h"
#include "world/MapFolder.h"

namespace {
// Tenths of n / unit, rounded half away from zero as the one-decimal format does.
std::string OneDecimal(int64_t n, int64_t unit) {
  const int64_t tenths = (n * 10 + unit / 2) / unit;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::vector<std::string> LinesHolding(std::string_view list, std::string_view id, bool https) {
  std::vector<std::string> lines;
  for (const std::string& line : StringUtil::SplitLines(StringUtil::TrimEnd(list)))
    if (StringUtil::Contains(line, id) && StringUtil::StartsWith(line, "https://") == https) lines.push_back(line);
  return lines;
}
}  // namespace

std::optional<std::vector<MapLibraryRules::MapCard>> MapLibraryRules::Cards(std::string_view reply) {
  if (!StringUtil::Contains(reply, ROW_MARKER)) return std::nullopt;
  const std::string text = StringUtil::TrimEnd(StringUtil::Replace(reply, ROW_MARKER, "\n"));
  std::vector<MapCard> cards;
  for (const std::string& line : StringUtil::Split(text, '\n')) {
    const std::vector<std::string> fields = StringUtil::Split(line, FIELD_SEPARATOR);
    if (fields.size() < 5) continue;
    const std::optional<int> downloads = NumberText::ParseInt(fields[3]);
    const std::optional<int> size = NumberText::ParseInt(fields[4]);
    if (!downloads || !size) continue;
    cards.push_back({fields[0], fields[1], fields[2], *downloads, *size});
  }
  return cards;
}

std::string MapLibraryRules::NiceCount(int n) {
  if (n >= 1000000) return OneDecimal(n, 1000000) + "M";
  if (n >= 1000) return OneDecimal(n, 1000) + "K";
  return std::to_string(n);
}

std::string MapLibraryRules::NiceByte(int n) {
  if (n >= 1000000) return std::to_string(n / 1000000) + "MB";
  if (n >= 1000) return std::to_string(n / 1000) + "KB";
  return std::to_string(n) + "Byte";
}

bool MapLibraryRules::IsPlainNamePart(std::string_view part) {
  return MapFolder::IsSafeFolderName(part) && !StringUtil::Contains(part, ':');
}

bool MapLibraryRules::IsMapText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F) return false;
  }
  return StringUtil::IsValidUtf8(text);
}

std::string MapLibraryRules::FolderName(std::string_view name, std::string_view id) {
  return std::string(name) + "_" + std::string(id);
}

std::string MapLibraryRules::ResourceUrl(std::string_view resourcesBase, std::string_view id, std::string_view suffix) {
  return std::string(resourcesBase) + WebUrl::EscapePathSegment(id) + std::string(suffix);
}

std::vector<std::string> MapLibraryRules::SocialLinks(std::string_view list, std::string_view id) {
  return LinesHolding(list, id, true);
}

std::vector<std::string> MapLibraryRules::RefusedLinks(std::string_view list, std::string_view id) {
  return LinesHolding(list, id, false);
}
