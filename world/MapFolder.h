#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One map: a folder of the editor maps folder named after the map, holding the object list
// and three pictures. Its name may come from outside (a download, the "MatchMap" setting,
// a host's message), so a MapFolder exists only for a name that stays inside the maps
// folder, and every file operation goes through it.
class MapFolder {
 public:
  enum class File { map, heightMap, colorMap, thumbnail };
  // What a match is built from: the object list and the two terrain pictures.
  struct Contents {
    std::string mapText;
    std::vector<uint8_t> heightMap;
    std::vector<uint8_t> colorMap;
  };

  static constexpr std::string_view MAP_FILE = "Map.txt";
  static constexpr std::string_view HEIGHT_MAP_FILE = "HeightMap.jpg";
  static constexpr std::string_view COLOR_MAP_FILE = "ColorMap.jpg";
  static constexpr std::string_view THUMBNAIL_FILE = "Thumbnail.jpg";
  static constexpr int PICTURE_QUALITY = 100;
  static constexpr int THUMBNAIL_QUALITY = 75;
  static constexpr int THUMBNAIL_WIDTH = 300;
  static constexpr int THUMBNAIL_HEIGHT = 200;
  // Far above any map the game writes; a bigger file is refused before it is read.
  static constexpr size_t MAX_FILE_BYTES = 32u << 20;

  static std::string_view FileName(File file);
  // GameUtility::EditorMapsPath, which ends with "/".
  static std::filesystem::path MapsFolder();

  // One plain folder name: not empty, not "." or "..", no "/" or "\", no control
  // character (NUL included), at most 255 bytes.
  static bool IsSafeFolderName(std::string_view name);
  // A name the player may give a new map: a safe folder name that also does not end in a
  // dot or a blank, which some file systems drop, so that two names would share a folder.
  static bool IsNewMapName(std::string_view name);
  // Something in the maps folder already has that name, letters compared without case, as
  // a file system that ignores case would see it.
  static bool IsTaken(std::string_view name);
  // The folder of that name, when the name is safe and its canonical path is a folder
  // directly inside the canonical maps folder (so no link leads out of it).
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  static std::optional<MapFolder> Named(std::string_view name);
  // The map folders in the order the file system lists them; unsafe names are left out.
  static std::vector<MapFolder> List();
  // Where a joiner keeps the custom map its host sent: a folder of its own beside the maps
  // folder, so that no map of the player's can stand in its place. Each join replaces it.
  static MapFolder Received();
  static constexpr std::string_view RECEIVED_FOLDER = "ServerMap";
  // Where a downloaded map is put together, beside the maps folder so that no map is listed
  // before all its files are there; it becomes a map folder in one rename.
  static MapFolder Downloading();
  static constexpr std::string_view DOWNLOADING_FOLDER = "MapDownload";
  // An official map as the game ships it, among the built-in resources under
  // "Editor_Maps/" + name; none without its object list, empty pictures where one is missing.
  static std::optional<Contents> Builtin(std::string_view name);

  const std::string& name() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path FilePath(File file) const;
  bool Exists() const;
  // A regular file, not a link, is there.
  bool Has(File file) const;

  // None, silently, for a missing file; a link (wherever it leads), a file that cannot be
  // read or one that is too big is refused with a warning.
  std::optional<std::vector<uint8_t>> Read(File file) const;
  std::optional<std::string> ReadMapText() const;
  // The object list and both pictures, when each of them is there and can be read.
  std::optional<Contents> ReadContents() const;
  // Creates the folder when missing and replaces the file whole (temporary file and rename),
  // so a reader never sees half a file. False, logged, when it cannot.
  bool Write(File file, std::span<const uint8_t> bytes) const;
  bool WriteMapText(std::string_view text) const;
  // Deletes the folder with everything in it; a folder that is already gone is no failure.
  bool Remove() const;
  // Renames this folder to `target`, which must not exist: the map appears whole or not at
  // all. False, logged, when it cannot.
  bool MoveTo(const MapFolder& target) const;

 private:
  MapFolder(std::string name, std::filesystem::path path) : name_(std::move(name)), path_(std::move(path)) {}
  std::string name_;
  std::filesystem::path path_;
};
