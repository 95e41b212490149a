#pragma once
#include <filesystem>
#include <string>
#include <vector>

// What the menu does to the editor maps folder when it starts.
struct MapImport {
  // Writes each official map's built-in files into its folder of the editor maps folder,
  // unless that folder exists already (an imported map is never refreshed). The pictures are
  // copied as the built-in JPEG bytes, so every peer builds the map from the same pixels.
  static void ImportOfficialMaps(const std::vector<std::string>& names);
  // Moves the map folders of an old editor maps folder into the new one. A folder whose name
  // is taken in the new place stays where it is, and only what was copied is deleted, so no
  // map is ever lost; nothing happens when both are the same folder.
  static void MigrateOldPaths(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);
};
