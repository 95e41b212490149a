/*
 * Turns raw server data into what the two server lists show. For the web list, Rows cuts the reply
 * into field lists, MakeCard builds a card from one of them, and ApplyPing completes that card
 * with the measured delay. The order matters, because ApplyPing reads the label MakeCard left to
 * decide whether joining is possible. For the LAN list, MakeLanRow does the whole job in one step
 * from a discovery answer. No state is kept between calls.
 */
#include "frontend/ServerListRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/RichText.h"
#include "match/CustomNetworkDiscovery.h"

namespace {
constexpr Color kSameVersion{0.f, 1.f, 0.f, 1.f};
constexpr Color kOtherVersion{1.f, 0.f, 0.f, 1.f};

std::string Hex(float channel) {
  static constexpr char digits[] = "0123456789ABCDEF";
  // Rounding and clamping keep the value in 0 to 255, so both halves index inside the digit table.
  // A channel of 0.5 gives 127.5, rounds to 128 and prints as "80".
  const int value = std::clamp(static_cast<int>(std::lround(channel * 255.f)), 0, 255);
  return {digits[value >> 4], digits[value & 15]};
}
}  // namespace

std::string ServerListRules::PlatformName(RuntimePlatform platform) {
  return platform == RuntimePlatform::Phone ? "Android" : "Linux";
}

WebForm ServerListRules::ListForm(bool crossPlay, std::string_view platform) {
  return WebForm{{"list", "ok"},
                 {"where", ""},
                 {"orderby", "featured"},
                 {"search", ""},
                 {"platform", crossPlay ? std::string() : std::string(platform)},
                 {"currentpage", "1"},
                 {"maxpage", "64"}};
}

std::optional<std::vector<std::vector<std::string>>> ServerListRules::Rows(std::string_view reply) {
  if (!StringUtil::Contains(reply, ROW_MARKER)) return std::nullopt;
  const std::string text = StringUtil::TrimEnd(StringUtil::Replace(reply, ROW_MARKER, "\n"));
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : StringUtil::Split(text, '\n')) {
    // Counted in characters, not bytes, since the em dash separator alone takes three bytes in
    // UTF-8.
    if (StringUtil::Utf8Length(line) < MIN_ROW_CHARACTERS) continue;
    std::vector<std::string> fields = StringUtil::Split(line, FIELD_SEPARATOR);
    // MakeCard indexes up to fields[6] without checking, so this minimum of seven is what keeps it
    // in range.
    if (static_cast<int>(fields.size()) < MIN_FIELDS) continue;
    rows.push_back(std::move(fields));
  }
  return rows;
}

bool ServerListRules::IsFull(std::string_view players) {
  if (!StringUtil::Contains(players, '/')) return false;
  const std::vector<std::string> halves = StringUtil::Split(players, '/');
  return halves[0] == halves[1];
}

ServerListRules::Card ServerListRules::MakeCard(const std::vector<std::string>& fields, std::string_view ownVersion) {
  Card card;
  card.title = fields[1];
  card.address = fields[2];
  card.players = fields[4];
  // Escaped before ApplyPing appends its own color tag, so the server's text shows literally while
  // that tag still works.
  card.info = RichText::Escape("v" + fields[5] + " - " + fields[6]);
  if (IsFull(fields[4])) card.joinLabel = FULL_LABEL;
  // Tested after the full check so that UPDATE replaces FULL when both apply.
  if (fields[5] != ownVersion) {
    card.infoRed = true;
    card.joinLabel = UPDATE_LABEL;
  }
  return card;
}

std::string ServerListRules::PingColor(int ms) {
  // 120 ms gives (120 + 30) / 300 = 0.5, hence "#808000"; 270 ms and above clamp to 1, pure red.
  const float t = std::clamp((static_cast<float>(ms) + 30.f) / 300.f, 0.f, 1.f);
  return "#" + Hex(t) + Hex(1.f - t) + "00";
}

void ServerListRules::ApplyPing(Card& card, int ms) {
  // Replaced before the color and the threshold are worked out, so a silent server shows 999ms in
  // red and cannot be joined.
  if (ms == -1) ms = NO_ANSWER_MS;
  card.info += " - <color=" + PingColor(ms) + ">" + std::to_string(ms) + "ms</color>";
  // A high ping overrides even FULL or UPDATE. Below the limit, a label that is already set stays
  // and joinUsable keeps its false.
  if (ms >= HIGH_PING_MS) {
    card.joinUsable = false;
    card.joinLabel = HIGH_PING_LABEL;
  } else if (card.joinLabel.empty()) {
    card.joinUsable = true;
    card.joinLabel = JOIN_LABEL;
  }
}

std::optional<ServerListRules::Endpoint> ServerListRules::SplitAddress(std::string_view address) {
  if (!StringUtil::Contains(address, ':')) return std::nullopt;
  const std::vector<std::string> parts = StringUtil::Split(address, ':');
  const std::optional<uint32_t> port = NumberText::ParseUInt(parts[1]);
  // Checked before the narrowing cast, where 65536 would otherwise wrap to port 0.
  if (!port || *port > 65535) return std::nullopt;
  return Endpoint{parts[0], static_cast<uint16_t>(*port)};
}

ServerListRules::LanRow ServerListRules::MakeLanRow(const DiscoveryResponse& response, const std::string& sender,
                                                    std::string_view ownVersion) {
  LanRow row;
  row.name = response.mapName;
  // The answer carries just the port, so the host part comes from whoever sent it.
  row.endpoint = {sender, response.matchPort};
  row.address = sender + ":" + std::to_string(response.matchPort);
  row.players = std::to_string(response.curPlayers) + "/" + std::to_string(response.maxPlayers);
  row.version = "v" + response.version;
  row.sameVersion = response.version == ownVersion;
  row.versionColor = row.sameVersion ? kSameVersion : kOtherVersion;
  row.full = response.curPlayers == response.maxPlayers;
  return row;
}
