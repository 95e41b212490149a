#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The persistent key-value store of the calling peer: ints, floats and strings, kept in
// the order keys were first set. A key holds one type at a time; reading it as another
// type gives the default, and setting another type replaces it in place. Until Open the
// store lives in memory only. Nothing here throws: file problems are logged and dropped.
struct SettingsStore {
  // Saves the previous file when dirty, empties the store, then reads `file` when it
  // exists: a bad record is skipped and the rest are read. A file that cannot be read at
  // all is renamed "<file>.bad" before anything can be saved in its place (when it cannot
  // be renamed, the store keeps to memory). Returns false when the file was refused or
  // read only in part.
  static bool Open(const std::filesystem::path& file);
  // Saves when dirty, then forgets the file and every value.
  static void Close();

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  // NaN and infinities are refused with a warning and leave the key as it was.
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the whole store atomically (a "<file>.tmp" written and synced, then renamed
  // over the file). Both return true when the file now holds the current values, which is
  // never the case for a store in memory only.
  static bool Save();
  static bool SaveIfDirty();
};
