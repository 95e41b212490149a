/*
 * Holds the menu's stateless rules for stepping match settings, reading the name and address
 * fields, and handling the ban date. The steppers add a step and send the sum through Wrap.
 * ShortDate and ParseShortDate are each other's reverse, and DaysLeft counts between two such
 * dates.
 */
#include "frontend/MenuRules.h"

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

namespace {
// Jumps to a fixed value and does not carry the excess over: match time 50 with step 5 makes 55,
// which gives 5.
int Wrap(int value, int low, int high, int belowGives, int aboveGives) {
  if (value < low) return belowGives;
  if (value > high) return aboveGives;
  return value;
}
}  // namespace

int MenuRules::StepMatchType(int type, int step) { return Wrap(type + step, 0, 1, 1, 0); }
int MenuRules::StepMatchTime(int minutes, int step) { return Wrap(minutes + step, 5, 50, 50, 5); }
int MenuRules::StepMatchScore(int score, int step) { return Wrap(score + step, 100, 2000, 2000, 100); }
int MenuRules::StepMaxVehicle(int tanks, int step) {
  // Moves by 2 below 12 and by 4 from 12 on, judged by the value before the step: 10 goes up to
  // 12, then 16, but 12 goes down to 8. From 32 up gives 36 and so 0; from 0 down gives 32.
  return Wrap(tanks + (tanks < 12 ? 2 : 4) * step, 0, 32, 32, 0);
}
int MenuRules::StepDamageFactor(int factor, int step) { return Wrap(factor + step, 1, 10, 10, 1); }
int MenuRules::StepNpcDifficulty(int level, int step) { return Wrap(level + step, 0, 3, 3, 0); }

std::string MenuRules::DifficultyLabel(int level) {
  switch (level) {
    case 0: return "EASY";
    case 1: return "NORMAL";
    case 2: return "HARD";
    default: return "VERY HARD";
  }
}

std::string MenuRules::CleanUserName(std::string_view name) {
  return StringUtil::Replace(StringUtil::Replace(name, "/", ""), ":", "");
}

MenuRules::Address MenuRules::ParseAddressField(std::string_view field, int currentPort) {
  Address result;
  const std::vector<std::string> parts = StringUtil::Split(field, ':');
  result.address = parts[0];
  if (parts.size() >= 2) {
    const auto port = NumberText::ParseInt(parts[1]);
    // Text after the colon that is no valid port leaves the port empty, without falling back to
    // currentPort, and the pair is then not stored.
    if (port && *port >= 0 && *port <= 65535) result.port = *port;
  } else {
    // The port stays as it is, and the address is remembered with it.
    result.port = currentPort;
  }
  result.store = result.address.size() > 5 && result.port && *result.port >= 10;
  return result;
}

std::string MenuRules::ShortDate(Date date) {
  return std::to_string(static_cast<unsigned>(date.month())) + "/" + std::to_string(static_cast<unsigned>(date.day())) +
         "/" + std::to_string(static_cast<int>(date.year()));
}

std::optional<MenuRules::Date> MenuRules::ParseShortDate(std::string_view text) {
  const std::vector<std::string> parts = StringUtil::Split(StringUtil::Trim(text), '/');
  if (parts.size() != 3) return std::nullopt;
  const auto month = NumberText::ParseInt(parts[0]);
  const auto day = NumberText::ParseInt(parts[1]);
  const auto year = NumberText::ParseInt(parts[2]);
  if (!month || !day || !year || *year < 1 || *year > 9999) return std::nullopt;
  const Date date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                  std::chrono::day(static_cast<unsigned>(*day))};
  // ok() refuses a day its month does not have: 2/30 fails in any year, 2/29 passes only in a leap
  // year.
  if (*month < 1 || *day < 1 || !date.ok()) return std::nullopt;
  return date;
}

MenuRules::Date MenuRules::Today() {
  // The system clock counts in UTC, so the day changes at midnight UTC and not at local midnight.
  return Date{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

int MenuRules::DaysLeft(Date today, Date mark) {
  // Calendar dates cannot be subtracted directly, so both become day counts first: from 1/30 to
  // 2/2 is 3, and a mark already past gives a negative number.
  return static_cast<int>((std::chrono::sys_days(mark) - std::chrono::sys_days(today)).count());
}

std::string MenuRules::BanLockText(int days) {
  return "Unfortunately you've been <color=red>banned</color> and you can't access the online tab for <color=orange>" +
         std::to_string(days) + " " + (days > 1 ? "days" : "day") + "</color> .";
}
