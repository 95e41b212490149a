#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the menu's community map library: its list reply, the shortened counts and
// sizes on its cards, where a map's files are fetched from and stored, and which of the
// social links a link button opens.
struct MapLibraryRules {
  static constexpr std::string_view ROW_MARKER = "<br>";
  // The em dash between the fields of a row.
  static constexpr std::string_view FIELD_SEPARATOR = "\u2014";
  // The map's files among the map resources, in the order they are fetched.
  static constexpr std::string_view MAP_SUFFIX = "_m.txt";
  static constexpr std::string_view HEIGHT_MAP_SUFFIX = "_h.jpg";
  static constexpr std::string_view COLOR_MAP_SUFFIX = "_c.jpg";
  static constexpr std::string_view THUMBNAIL_SUFFIX = "_t.jpg";

  struct MapCard {
    std::string id;
    std::string text;
    std::string name;
    int downloads = 0;
    int size = 0;
  };
  // The reply's maps; none when it holds no row marker (the reply is then the service's own
  // message). Rows of fewer than five fields, or whose count or size is no whole number, are
  // left out.
  static std::optional<std::vector<MapCard>> Cards(std::string_view reply);

  // 1500 reads 1.5K, 2000000 reads 2.0M; below 1000 the number itself.
  static std::string NiceCount(int n);
  // Decimal units cut to whole numbers: 1999999 reads 1MB, 999 reads 999Byte.
  static std::string NiceByte(int n);

  // A map's name or id can stand in its folder's name: a plain folder name that holds no ":".
  static bool IsPlainNamePart(std::string_view part);
  // A downloaded object list that may be stored: UTF-8 text whose only control characters
  // are tabs and line ends.
  static bool IsMapText(std::string_view text);
  // The folder a downloaded map is kept in.
  static std::string FolderName(std::string_view name, std::string_view id);
  // A map file's address: the id goes into the path escaped.
  static std::string ResourceUrl(std::string_view resourcesBase, std::string_view id, std::string_view suffix);

  // The lines of the social links list that hold the id and are https addresses, in order.
  static std::vector<std::string> SocialLinks(std::string_view list, std::string_view id);
  // Every other line that holds the id: it is not opened.
  static std::vector<std::string> RefusedLinks(std::string_view list, std::string_view id);
};
