/*
 * Keeps a mutex-guarded, process-wide table from names to byte spans. Register fills it, and the
 * lookups hand out views of the registered bytes, or a copy for text.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
std::mutex resourcesMutex;
// Built on first use, so registration works even during static initialisation; std::less<> lets
// find take a string_view without making a string.
std::map<std::string, std::span<const uint8_t>, std::less<>>& Table() {
  static std::map<std::string, std::span<const uint8_t>, std::less<>> table;
  return table;
}
}  // namespace

void Resources::Register(std::span<const Entry> entries) {
  std::lock_guard lock(resourcesMutex);
  // Only the span is stored, so the data must outlive the table; a repeated name replaces the
  // earlier entry.
  for (const Entry& e : entries) Table()[e.name] = std::span<const uint8_t>(e.data, e.size);
}

std::optional<std::span<const uint8_t>> Resources::Load(std::string_view name) {
  std::lock_guard lock(resourcesMutex);
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  const auto bytes = Load(name);
  if (!bytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<std::string> Resources::List(std::string_view folder) {
  std::lock_guard lock(resourcesMutex);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Table())
    if (name.starts_with(folder)) names.push_back(name);
  return names;
}
