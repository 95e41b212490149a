#include "frontend/ServerConfig.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "frontend/GameSettings.h"

namespace {
constexpr std::string_view kTag = "[auto-run server] ";

std::optional<int> WholeNumber(const ServerConfig::Entry& entry) {
  const auto value = NumberText::ParseInt(entry.value);
  if (!value) Log::Warning(std::string(kTag) + "skipped \"" + entry.key + "\": not a whole number");
  return value;
}

bool Lowered(std::string_view value, std::string_view word) { return StringUtil::ToLower(value) == word; }

// Limits that must stay at 1 or more for the match to run at all.
std::optional<int> AtLeastOne(const ServerConfig::Entry& entry) {
  const auto value = WholeNumber(entry);
  if (value && *value < 1) {
    Log::Warning(std::string(kTag) + "skipped \"" + entry.key + "\": it must be 1 or more");
    return std::nullopt;
  }
  return value;
}

std::string PickFromList(std::string_view value, RandomSource& random) {
  const std::vector<std::string> entries = StringUtil::Split(value, ',');
  return StringUtil::Trim(entries[random.Range(0, static_cast<int>(entries.size()))]);
}
}  // namespace

std::vector<ServerConfig::Entry> ServerConfig::Parse(std::string_view text) {
  std::vector<Entry> entries;
  for (const std::string& raw : StringUtil::SplitLines(text)) {
    const std::string line = StringUtil::Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.push_back({StringUtil::Trim(line.substr(0, equals)), StringUtil::Trim(line.substr(equals + 1))});
  }
  return entries;
}

std::optional<int> ServerConfig::PortFrom(std::string_view value, RandomSource& random) {
  auto inRange = [](std::optional<int> port) { return port && *port >= 1 && *port <= 65535; };
  const std::vector<std::string> range = StringUtil::Split(value, '-');
  if (range.size() == 2) {
    const auto first = NumberText::ParseInt(range[0]);
    const auto last = NumberText::ParseInt(range[1]);
    if (inRange(first) && last && *last >= 1) {
      const int end = std::min(*last, 65536);
      return end > *first ? random.Range(*first, end) : *first;
    }
  }
  const auto port = NumberText::ParseInt(value);
  return inRange(port) ? port : std::nullopt;
}

ServerConfig::Applied ServerConfig::Apply(std::string_view text, RandomSource& random) {
  Applied applied;
  using namespace GameSettings;
  auto storeNumber = [](const IntSetting& setting) {
    return [s = &setting](const Entry& e) {
      if (auto v = WholeNumber(e)) s->Write(*v);
    };
  };
  auto storeLimit = [](const IntSetting& setting) {
    return [s = &setting](const Entry& e) {
      if (auto v = AtLeastOne(e)) s->Write(*v);
    };
  };
  auto storeSwitch = [](const IntSetting& setting, std::string_view on) {
    return [s = &setting, on](const Entry& e) { s->Write(Lowered(e.value, on) ? 1 : 0); };
  };
  auto storeText = [](const TextSetting& setting) {
    return [s = &setting](const Entry& e) { s->Write(e.value); };
  };
  bool sawAdminCode = false;
  const std::map<std::string, std::function<void(const Entry&)>, std::less<>> handlers = {
      {"max bots", storeNumber(MaxNpc)},
      {"npc difficulty", storeNumber(NPCDifficulty)},
      {"max ping", storeNumber(MaxPing)},
      {"transform sync rate", storeLimit(TrSyncRate)},
      {"max time", storeLimit(TimeLimit)},
      {"max score", storeNumber(MaxScore)},
      {"max vehicle", storeNumber(MaxVehicle)},
      {"damage factor", storeNumber(DamageFactor)},
      {"wait time", storeNumber(WaitTime)},
      {"admin code",
       [&](const Entry& e) {
         sawAdminCode = true;
         if (auto v = NumberText::ParseInt(e.value))
           AdminCode.Write(*v);
         else
           Log::Warning(std::string(kTag) + "Failed to parse admin code (only numbers allowed)");
       }},
      {"max players",
       [&](const Entry& e) {
         if (auto v = AtLeastOne(e)) applied.maxPlayers = *v;
       }},
      {"optimize network", storeSwitch(OptimizeNetwork, "true")},
      {"allow votekick", storeSwitch(Votekick, "true")},
      {"allow flycam", storeSwitch(FlyCam, "true")},
      {"map destruction", storeSwitch(MapDestruction, "enabled")},
      {"friendly fire", storeSwitch(FriendlyFire, "enabled")},
      {"anti-cheat", storeSwitch(AntiCheat, "enabled")},
      {"weather override", storeText(WeatherOverride)},
      {"region", storeText(Region)},
      {"platforms", storeText(Platforms)},
      {"username", storeText(Username)},
      {"match map", [&](const Entry& e) { MatchMap.Write(PickFromList(e.value, random)); }},
      {"match type",
       [&](const Entry& e) {
         const auto count = StringUtil::Split(e.value, ',').size();
         MatchType.Write(count >= 2 ? random.Range(0, static_cast<int>(count))
                                    : (Lowered(StringUtil::Trim(e.value), "conquest") ? 1 : 0));
       }},
      {"starting port",
       [&](const Entry& e) {
         if (auto port = PortFrom(e.value, random)) applied.port = *port;
       }},
  };
  for (const Entry& entry : Parse(text)) {
    auto handler = handlers.find(entry.key);
    if (handler != handlers.end()) handler->second(entry);
  }
  // The admin code is a secret the operator sets: once its line is gone, so is the code.
  if (!sawAdminCode) AdminCode.Delete();
  return applied;
}
