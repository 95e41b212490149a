/*
 * Turns the text of an operator's file into stored settings plus a few values for the caller. Load
 * checks and reads the file, Apply has Parse cut it into entries and sends each one to the handler
 * registered for its key, and the handlers either write to the settings store or fill the returned
 * Applied. Bad lines cost only themselves: they are logged and the rest still applies. Random
 * choices, such as a map from a list or a port from a range, draw on the source the caller passes
 * in.
 */
#include "frontend/ServerConfig.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "frontend/GameSettings.h"

namespace {
constexpr std::string_view kTag = "[auto-run server] ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only logs; the caller itself must leave the setting untouched.
void Skip(const ServerConfig::Entry& entry, std::string_view why) {
  Log::Warning(std::string(kTag) + "line " + std::to_string(entry.line) + ": \"" + entry.key + "\" " +
               std::string(why) + "; skipped");
}

// An empty result has already been reported, so callers just do nothing and the stored value
// stays.
std::optional<int> WholeNumber(const ServerConfig::Entry& entry) {
  const auto value = NumberText::ParseInt(entry.value);
  if (!value) Skip(entry, "is not a whole number");
  return value;
}

// Only the value is lowered, so the word must be given in lower case or it can't match.
bool Lowered(std::string_view value, std::string_view word) { return StringUtil::ToLower(value) == word; }

// A number outside its sane range is refused whole, so that nothing later overflows or
// runs a match that cannot be played.
std::optional<int> Within(const ServerConfig::Entry& entry, int low, std::optional<int> high) {
  const auto value = WholeNumber(entry);
  if (!value) return std::nullopt;
  // Both ends are allowed: with 0 to 64, 64 passes and 65 is refused rather than clamped. Without
  // a high bound only the low one is checked.
  if (*value < low || (high && *value > *high)) {
    Skip(entry, high ? "must be from " + std::to_string(low) + " to " + std::to_string(*high)
                     : "must be " + std::to_string(low) + " or more");
    return std::nullopt;
  }
  return value;
}

// Draws an index, not a distinct name, so a repeated entry takes more of the draw: in "a, a, b"
// two of the three indexes give "a". Blanks around the commas are trimmed off the pick.
std::string PickFromList(std::string_view value, RandomSource& random) {
  const std::vector<std::string> entries = StringUtil::Split(value, ',');
  return StringUtil::Trim(entries[random.Range(0, static_cast<int>(entries.size()))]);
}

// Gives the whole content, or nothing with the reason in the problem text. Folders are ruled out
// first, since on some platforms one can be opened like a file.
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& problem) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    problem = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file puts the failure mark on the text stream, not on the input, so it passes the
  // check below and is returned as empty text instead of an error.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  return text.str();
}
}  // namespace

std::vector<ServerConfig::Entry> ServerConfig::Parse(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Entry> entries;
  int number = 0;
  for (const std::string& raw : StringUtil::SplitLines(text)) {
    // Counts raw lines before anything is skipped, so the numbers in warnings match what a text
    // editor shows.
    ++number;
    const std::string line = StringUtil::Trim(raw);
    // A "#" starts a comment only as the first character of the trimmed line; later in a line it
    // belongs to the value.
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      Log::Warning(std::string(kTag) + "line " + std::to_string(number) + " has no \"=\"; skipped");
      continue;
    }
    // The first "=" divides the line, so a value may contain more of them: "region = a=b" gives
    // the value "a=b".
    entries.push_back({StringUtil::Trim(line.substr(0, equals)), StringUtil::Trim(line.substr(equals + 1)), number});
  }
  return entries;
}

ServerConfig::Loaded ServerConfig::Load(const std::filesystem::path& path, RandomSource& random) {
  Loaded loaded;
  std::error_code error;
  // Missing means the check itself worked and found nothing. If the check fails, for example for
  // lack of permission, the file counts as unreadable instead.
  if (!std::filesystem::exists(path, error) && !error) {
    Log::Info(std::string(kTag) + path.string() + " Not found.");
    return loaded;
  }
  std::string problem = error ? error.message() : std::string();
  const std::optional<std::string> text = error ? std::nullopt : ReadText(path, problem);
  // Apply isn't reached on this path or for a missing file, so the stored admin code survives
  // both.
  if (!text) {
    loaded.status = Status::unreadable;
    Log::Error(std::string(kTag) + path.string() + " cannot be read (" + problem + "); the stored settings stay");
    return loaded;
  }
  loaded.status = Status::loaded;
  loaded.applied = Apply(*text, random);
  Log::Info(std::string(kTag) + path.string() + " Loaded.");
  return loaded;
}

std::optional<int> ServerConfig::PortFrom(std::string_view value, RandomSource& random) {
  auto inRange = [](std::optional<int> port) { return port && *port >= 1 && *port <= 65535; };
  const std::vector<std::string> range = StringUtil::Split(value, '-');
  if (range.size() == 2) {
    const auto first = NumberText::ParseInt(range[0]);
    const auto last = NumberText::ParseInt(range[1]);
    if (inRange(first) && last && *last >= 1) {
      // The end is exclusive, hence a cap of 65536, which keeps 65535 reachable. "7000-7003" gives
      // 7000, 7001 or 7002, "65000-70000" draws from 65000 to 65535, and "7003-7000" gives 7003.
      const int end = std::min(*last, 65536);
      return end > *first ? random.Range(*first, end) : *first;
    }
  }
  // Also reached by a pair that is no valid range, such as "0-80"; the text as a whole must then
  // pass as one port.
  const auto port = NumberText::ParseInt(value);
  return inRange(port) ? port : std::nullopt;
}

ServerConfig::Applied ServerConfig::Apply(std::string_view text, RandomSource& random) {
  Applied applied;
  using namespace GameSettings;
  // These helpers build handlers that keep the setting's address, so they must be given settings
  // that outlive the table.
  auto storeNumber = [](const IntSetting& setting) {
    return [s = &setting](const Entry& e) {
      if (auto v = WholeNumber(e)) s->Write(*v);
    };
  };
  auto storeWithin = [](const IntSetting& setting, int low, std::optional<int> high) {
    return [s = &setting, low, high](const Entry& e) {
      if (auto v = Within(e, low, high)) s->Write(*v);
    };
  };
  auto storeSwitch = [](const IntSetting& setting, std::string_view on) {
    // Any word other than the expected one stores 0 without a warning, so "yes" turns off a switch
    // that expects "true". Letter case doesn't matter.
    return [s = &setting, on](const Entry& e) { s->Write(Lowered(e.value, on) ? 1 : 0); };
  };
  auto storeText = [](const TextSetting& setting) {
    return [s = &setting](const Entry& e) { s->Write(e.value); };
  };
  bool sawAdminCode = false;
  // Keys are compared exactly, in lower case as listed; "Max Bots" would be reported as unknown.
  const std::map<std::string, std::function<void(const Entry&)>, std::less<>> handlers = {
      {"max bots", storeWithin(MaxNpc, 0, MAX_BOTS)},
      {"npc difficulty", storeNumber(NPCDifficulty)},
      {"max ping", storeWithin(MaxPing, 1, std::nullopt)},
      {"transform sync rate", storeWithin(TrSyncRate, 1, std::nullopt)},
      {"max time", storeWithin(TimeLimit, 1, MAX_TIME_MINUTES)},
      {"max score", storeNumber(MaxScore)},
      {"max vehicle", storeNumber(MaxVehicle)},
      {"damage factor", storeNumber(DamageFactor)},
      {"wait time", storeNumber(WaitTime)},
      {"admin code",
       [&](const Entry& e) {
         // Set before the number is parsed: a mistyped code keeps the stored one, and only a file
         // with no such line deletes it.
         sawAdminCode = true;
         if (auto v = NumberText::ParseInt(e.value))
           AdminCode.Write(*v);
         else
           Log::Warning(std::string(kTag) + "Failed to parse admin code (only numbers allowed)");
       }},
      {"max players",
       [&](const Entry& e) {
         if (auto v = Within(e, 1, MAX_PLAYERS)) applied.maxPlayers = *v;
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
         // With two or more entries only their count matters: "x, y, z" stores a random 0, 1 or 2
         // whatever the words are. A single word stores 1 for "conquest" and 0 for anything else.
         MatchType.Write(count >= 2 ? random.Range(0, static_cast<int>(count))
                                    : (Lowered(StringUtil::Trim(e.value), "conquest") ? 1 : 0));
       }},
      {"starting port",
       [&](const Entry& e) {
         if (auto port = PortFrom(e.value, random))
           applied.port = *port;
         else
           Skip(e, "is neither a port from 1 to 65535 nor a range of ports");
       }},
  };
  for (const Entry& entry : Parse(text)) {
    auto handler = handlers.find(entry.key);
    if (handler != handlers.end())
      handler->second(entry);
    else
      Log::Warning(std::string(kTag) + "line " + std::to_string(entry.line) + ": unknown key \"" + entry.key +
                   "\"; skipped");
  }
  // The admin code is a secret the operator sets: once its line is gone, so is the code.
  if (!sawAdminCode) AdminCode.Delete();
  return applied;
}
