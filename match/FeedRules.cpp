/*
 * Holds the feeds' formatting and lookup rules, which keep no state between calls. ScoreEntry and
 * ReadScoreEntry are the two ends of one text format, so a change to its separator or field order
 * must be made in both.
 */
#include "match/FeedRules.h"

#include <algorithm>
#include <array>

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

std::string FeedRules::HexRGB(Color color) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  const Color32 bytes(color);
  std::string hex;
  for (const uint8_t channel : {bytes.r, bytes.g, bytes.b}) {
    // The high four bits give the first digit and the low four the second: 180 is 11 * 16 + 4, so
    // it becomes "B4".
    hex += DIGITS[channel >> 4];
    hex += DIGITS[channel & 0xF];
  }
  return hex;
}

std::string FeedRules::ColoredChat(std::string_view text, std::string_view hex) {
  const std::string open = "<color=#" + std::string(hex) + ">";
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return open + std::string(text) + "</color>";
  // For "Ann: hi: there" the colons are at 3 and 7, so the body is the 3 characters from index 4,
  // " hi"; the rest is dropped.
  const size_t second = text.find(':', colon + 1);
  const std::string_view body =
      text.substr(colon + 1, second == std::string_view::npos ? std::string_view::npos : second - colon - 1);
  return open + std::string(text.substr(0, colon)) + ":</color>" + std::string(body);
}

Color FeedRules::OwnTeamFeedColor(Color defaultBlue) {
  // The sum can pass 1, so each channel is capped: a blue of 0.7 becomes 0.9, while 0.9 becomes 1.
  // Adding 1 to alpha brings it to the cap from any value of 0 or more.
  const Color sum = defaultBlue + Color(0.f, 0.f, 0.2f, 1.f);
  return {std::min(sum.r, 1.f), std::min(sum.g, 1.f), std::min(sum.b, 1.f), std::min(sum.a, 1.f)};
}

std::string FeedRules::ScoreEntry(std::string_view name, std::string_view id, int score) {
  std::string entry(name);
  // A "~" inside the name would shift the id and score to later fields when ReadScoreEntry splits
  // the text.
  std::erase(entry, '~');
  return entry + "~" + std::string(id) + "~" + NumberText::Int(score);
}

FeedRules::Entry FeedRules::ReadScoreEntry(std::string_view entry) {
  const std::vector<std::string> fields = StringUtil::Split(entry, '~');
  Entry read;
  // Missing fields keep their defaults, so "Ann" alone gives an empty id and a score of 0.
  if (fields.size() > 1) read.id = fields[1];
  if (fields.size() > 2) read.score = NumberText::ParseInt(fields[2]).value_or(0);
  return read;
}

std::string_view FeedRules::ScoreLineText(std::string_view id) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> LINES = {{
      {"HIT", "ENEMY HIT "},
      {"VEHICLE HIT", "VEHICLE HIT "},
      {"VEHICLE DESTROY", "VEHICLE DESTROYED "},
      {"KILL", "ENEMY KILLED "},
      {"HEADSHOT", "HEADSHOT BONUS "},
      {"MARKSMAN", "MARKSMAN BONUS "},
      {"CAPTURE", "CAPTURE "},
  }};
  // The match is exact and case-sensitive.
  for (const auto& [known, line] : LINES)
    if (known == id) return line;
  return "XP ";
}

std::span<const std::string_view> FeedRules::AprilFoolsLines() {
  static constexpr std::array<std::string_view, 13> LINES = {
      "GOOSE STARTLED ",  "TURNIP LIBERATED ", "MOUSTACHE BONUS ", "BOOTS POLISHED ", "TEA BREAK EARNED ",
      "HEDGE TRIMMED ",   "COW BEFRIENDED ",   "HELMET FOUND ",    "SOCKS DRIED ",    "RATIONS SHARED ",
      "PIGEON DELIVERED ", "PUDDLE CONQUERED ", "WHISTLE BLOWN "};
  // The array is static, so the returned span stays valid after the call.
  return LINES;
}

float FeedRules::ScoreLineHeight(int order) {
  // Order 3 gives -30. Orders below 1 stay at 0, and orders of 5 and above all stop at -60, one
  // step below the four visible places.
  return -SCORE_LINE_STEP * static_cast<float>(std::clamp(order - 1, 0, SCORE_FEED_LINES));
}

// Seven waiting entries give 0.5 s, eight give 0.25 s.
float FeedRules::QueueWait(size_t waiting) { return waiting >= BUSY_QUEUE ? BUSY_QUEUE_WAIT : QUEUE_WAIT; }

FeedRules::Box FeedRules::DroppedWeaponBox(WeaponModel model) {
  // Each pair is center, then size. The values follow each prop's own scale, so sizes of different
  // models cannot be compared; a model without a case gets the small default box.
  switch (model) {
    case WeaponModel::M1915: return {{0.f, -0.02f, 0.f}, {0.1f, 0.5f, 0.5f}};
    case WeaponModel::M1Garand: return {{0.f, -0.002f, 0.005f}, {0.001f, 0.005f, 0.018f}};
    case WeaponModel::MP40: return {{0.f, -0.002f, 0.002f}, {0.001f, 0.005f, 0.015f}};
    case WeaponModel::Kar98k: return {{0.f, -0.002f, 0.004f}, {0.001f, 0.005f, 0.02f}};
    case WeaponModel::STG44:
    case WeaponModel::VG15: return {{0.f, -0.002f, 0.003f}, {0.001f, 0.005f, 0.016f}};
    case WeaponModel::MG42: return {{0.f, -0.002f, 0.005f}, {0.0025f, 0.0025f, 0.02f}};
    case WeaponModel::Sten: return {{0.f, -0.1f, 0.25f}, {0.1f, 0.4f, 1.2f}};
    case WeaponModel::Welrod: return {{0.f, -0.1f, 0.2f}, {0.1f, 0.3f, 0.6f}};
    case WeaponModel::ThompsonM1A1: return {{0.f, -0.25f, 0.25f}, {0.1f, 0.5f, 1.5f}};
    case WeaponModel::M3GreaseGun: return {{0.f, -0.25f, 0.25f}, {0.1f, 0.5f, 1.2f}};
    case WeaponModel::WaltherP38: return {{0.f, -0.1f, 0.1f}, {0.1f, 0.25f, 0.4f}};
    case WeaponModel::BAR1918A2: return {{0.f, -0.2f, 0.55f}, {0.1f, 0.5f, 2.4f}};
    default: return {{0.f, -0.002f, 0.f}, {0.001f, 0.005f, 0.01f}};
  }
}
