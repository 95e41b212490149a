/*
 * Fills the maps folder from the game's built-in resources and from an older folder. Both ways
 * leave a map alone when the destination already has it, so repeated runs do not overwrite a
 * player's files.
 */
#include "frontend/MapImport.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "world/MapFolder.h"

void MapImport::ImportOfficialMaps(const std::vector<std::string>& names) {
  std::error_code error;
  std::filesystem::create_directories(MapFolder::MapsFolder(), error);
  for (const std::string& name : names) {
    const std::optional<MapFolder> folder = MapFolder::Named(name);
    if (!folder || folder->Exists()) continue;
    const std::string resource = "Editor_Maps/" + name + "/";
    const auto text = Resources::Load(resource + "Map");
    const auto height = Resources::Load(resource + "HeightMap");
    const auto color = Resources::Load(resource + "ColorMap");
    const auto thumbnail = Resources::Load(resource + "Thumbnail");
    // All four files are loaded before the first is written, so a missing resource creates no
    // partial map.
    if (!text || !height || !color || !thumbnail) {
      Log::Error("[MenuControl] the built-in files of (" + name + ") are missing; not imported.");
      continue;
    }
    // Writing stops at the first failure, and only a complete import is logged.
    const bool written = folder->Write(MapFolder::File::map, *text) &&
                         folder->Write(MapFolder::File::heightMap, *height) &&
                         folder->Write(MapFolder::File::colorMap, *color) &&
                         folder->Write(MapFolder::File::thumbnail, *thumbnail);
    if (written) Log::Info("[MenuControl] imported (" + name + ") map from resources.");
  }
}

void MapImport::MigrateOldPaths(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder) {
  std::error_code error;
  if (!std::filesystem::is_directory(oldFolder, error)) return;
  std::filesystem::create_directories(newFolder, error);
  // The new folder is created first so that both paths exist for this comparison. Without the
  // check, one empty folder given as both would be removed at the end.
  if (std::filesystem::equivalent(oldFolder, newFolder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(oldFolder, error)) {
    if (!entry.is_directory(error)) continue;
    const std::filesystem::path target = newFolder / entry.path().filename();
    if (std::filesystem::exists(target, error)) continue;
    std::filesystem::create_directories(target, error);
    bool copiedAll = true;
    for (const auto& file : std::filesystem::directory_iterator(entry.path(), error)) {
      if (!file.is_regular_file(error)) continue;
      std::error_code copyError;
      std::filesystem::copy_file(file.path(), target / file.path().filename(), copyError);
      // A source file is removed only once its own copy has succeeded.
      if (copyError) copiedAll = false;
      else std::filesystem::remove(file.path(), copyError);
    }
    // After a failed copy the old map folder stays, still holding the files that could not be
    // moved.
    if (copiedAll) std::filesystem::remove_all(entry.path(), error);
  }
  // A map skipped or kept above leaves the old folder in place.
  if (std::filesystem::is_empty(oldFolder, error)) std::filesystem::remove(oldFolder, error);
  Log::Info("[MenuControl] migrated editor maps → " + newFolder.string());
}
