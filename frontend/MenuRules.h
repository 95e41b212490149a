#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The menu's rules as plain functions: the match settings steppers and labels, the name and
// address fields, and the ban mark's dates.
struct MenuRules {
  // Each stepper wraps past its range as the match settings panel does.
  static int StepMatchType(int type, int step);
  static int StepMatchTime(int minutes, int step);
  static int StepMatchScore(int score, int step);
  static int StepMaxVehicle(int tanks, int step);
  static int StepDamageFactor(int factor, int step);
  static int StepNpcDifficulty(int level, int step);
  static std::string DifficultyLabel(int level);

  // The name without "/" and ":".
  static std::string CleanUserName(std::string_view name);

  // What the address field gives: the address, the port when it reads as one (0 to 65535)
  // or, for a bare address, `currentPort`, and whether the pair is worth storing (an address
  // of more than 5 characters and a port of at least two digits).
  struct Address {
    std::string address;
    std::optional<int> port;
    bool store = false;
  };
  static constexpr std::string_view DefaultAddress = "192.168.43.1";
  static Address ParseAddressField(std::string_view field, int currentPort);

  // The ban mark "ImHakar": a short date month/day/year.
  using Date = std::chrono::year_month_day;
  static std::string ShortDate(Date date);
  static std::optional<Date> ParseShortDate(std::string_view text);
  static Date Today();
  // Whole days from `today` to `mark`, fraction cut off.
  static int DaysLeft(Date today, Date mark);
  static std::string BanLockText(int days);
};
