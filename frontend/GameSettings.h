/*
 * Binds each stored key to one type of value and one fallback, so that callers cannot disagree
 * about either. A caller uses a constant from the GameSettings namespace, whose methods pass the
 * key straight to SettingsStore; the constants hold no current value and need no set-up. The key
 * text is the link to what players have already saved, so changing it leaves the old value unread.
 * Changing a fallback affects only those who have nothing stored under that key.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/core/SettingsStore.h"

// Every key of the settings store, with its kind and the value its readers take when it is
// absent. The one place where the game names a stored setting.

struct IntSetting {
  // A view and not a copy, so the text must outlive the setting, as the string literals below do.
  std::string_view key;
  // Read alone cannot tell a missing key from a stored value equal to this one; Stored can.
  int absent;
  bool Stored() const { return SettingsStore::HasKey(key); }
  int Read() const { return SettingsStore::GetInt(key, absent); }
  void Write(int value) const { SettingsStore::SetInt(key, value); }
  void Delete() const { SettingsStore::DeleteKey(key); }
};

// Reads and writes go through the store's float calls, so a key declared here should not also be
// declared as another kind.
struct FloatSetting {
  std::string_view key;
  float absent;
  bool Stored() const { return SettingsStore::HasKey(key); }
  float Read() const { return SettingsStore::GetFloat(key, absent); }
  void Write(float value) const { SettingsStore::SetFloat(key, value); }
  void Delete() const { SettingsStore::DeleteKey(key); }
};

struct TextSetting {
  std::string_view key;
  // Where this is empty, a missing key and a stored empty text read alike. ClassAndLoadouts::Start
  // therefore asks Stored before it reads MyClass.
  std::string_view absent;
  bool Stored() const { return SettingsStore::HasKey(key); }
  std::string Read() const { return SettingsStore::GetString(key, absent); }
  void Write(std::string_view value) const { SettingsStore::SetString(key, std::string(value)); }
  void Delete() const { SettingsStore::DeleteKey(key); }
};

// A toggle is the text "true" or "false"; only "true" exactly reads as on.
struct ToggleSetting {
  std::string_view key;
  bool absent;
  bool Stored() const { return SettingsStore::HasKey(key); }
  // The fallback counts only when the key is missing. AutoSprint falls back to on, yet a stored
  // "1" or "True" would read as off.
  bool IsOn() const { return Stored() ? SettingsStore::GetString(key) == "true" : absent; }
  void Write(bool on) const { SettingsStore::SetString(key, on ? "true" : "false"); }
  void Delete() const { SettingsStore::DeleteKey(key); }
};

namespace GameSettings {
// Start-up and messages between scenes.
inline constexpr TextSetting AcceptTerms{"AcceptTerms", ""};
inline constexpr TextSetting ErrorTitle{"ErrorTitle", ""};
inline constexpr TextSetting ErrorReason{"ErrorReason", ""};
inline constexpr TextSetting ImHakar{"ImHakar", ""};

// Player settings.
inline constexpr TextSetting Username{"Username", "Player"};
inline constexpr TextSetting IpAddress{"IpAddress", ""};
// The volumes fall back to 100 while the opacities and MapScale fall back to 1, so the float
// settings share no common default.
inline constexpr FloatSetting GameVolume{"GameVolume", 100.f};
inline constexpr FloatSetting MusicVolume{"MusicVolume", 100.f};
inline constexpr FloatSetting GyroLookSensitivity{"GyroLookSensitivity", 0.f};
inline constexpr FloatSetting GyroADSSensitivity{"GyroADSSensitivity", 0.f};
inline constexpr FloatSetting LookSensitivity{"LookSensitivity", 50.f};
inline constexpr FloatSetting ADSSensitivity{"ADSSensitivity", 25.f};
inline constexpr FloatSetting FOVSlider{"FOVSlider", 50.f};
inline constexpr ToggleSetting AutoSprint{"AutoSprint", true};
inline constexpr ToggleSetting Headbob{"Headbob", true};
inline constexpr ToggleSetting StaticJoystick{"StaticJoystick", false};
inline constexpr ToggleSetting ManualBolt{"ManualBolt", false};
inline constexpr ToggleSetting Crosshair{"Crosshair", true};
inline constexpr ToggleSetting JoystickLean{"JoystickLean", false};
// An integer and not a toggle, like the other IntSetting switches below: it has no IsOn, and its
// stored value is a number instead of "true" or "false".
inline constexpr IntSetting CrossPlay{"CrossPlay", 0};

// Display and graphics.
inline constexpr IntSetting ResSlider{"ResSlider", 3};
inline constexpr IntSetting FrameRate{"FrameRate", 4};
inline constexpr IntSetting GraphicsSlider{"GraphicsSlider", 1};
inline constexpr ToggleSetting RealTimeShadows{"RealTimeShadows", true};
inline constexpr ToggleSetting BakeShadows{"BakeShadows", false};
inline constexpr ToggleSetting LensAberration{"LensAberration", false};
inline constexpr ToggleSetting MotionBlur{"MotionBlur", false};
// The key differs from the constant's name. The constant can be renamed freely, but the quoted
// text has to stay for saved choices to be found.
inline constexpr ToggleSetting OptimizedBloom{"Optimized-Bloom", false};
inline constexpr ToggleSetting FisheyeLensEffect{"FisheyeLensEffect", false};
inline constexpr FloatSetting GrainIntensity{"GrainIntensity", 1.f};
inline constexpr IntSetting ScreenWidth{"SCREEN_WIDTH", 0};
inline constexpr IntSetting ScreenHeight{"SCREEN_HEIGHT", 0};

// HUD.
inline constexpr FloatSetting HUDOpacity{"HUDOpacity", 1.f};
inline constexpr FloatSetting HUDCtrlOpacity{"HUDCtrlOpacity", 1.f};
// Holds the text of HudLayout. The empty fallback has no line feed, so HudLayout::Read gives no
// places for it.
inline constexpr TextSetting CustomHUDData{"CustomHUDData", ""};
inline constexpr FloatSetting MapScale{"MapScale", 1.f};

// Match settings of a host.
inline constexpr TextSetting MatchMap{"MatchMap", ""};
inline constexpr IntSetting MatchType{"MatchType", 0};
inline constexpr IntSetting TimeLimit{"TimeLimit", 15};
inline constexpr IntSetting MaxScore{"MaxScore", 200};
inline constexpr IntSetting MaxVehicle{"MaxVehicle", 4};
inline constexpr IntSetting DamageFactor{"DamageFactor", 1};
inline constexpr IntSetting MapDestruction{"MapDestruction", 1};
inline constexpr IntSetting FriendlyFire{"FriendlyFire", 0};
inline constexpr IntSetting NPCDifficulty{"NPCDifficulty", 1};
inline constexpr IntSetting MaxNpc{"MaxNpc", 32};

// Dedicated-server settings.
inline constexpr IntSetting TrSyncRate{"TrSyncRate", 6};
inline constexpr IntSetting OptimizeNetwork{"OptimizeNetwork", 1};
inline constexpr IntSetting Votekick{"Votekick", 1};
inline constexpr IntSetting FlyCam{"FlyCam", 1};
inline constexpr IntSetting MaxPing{"MaxPing", 300};
inline constexpr IntSetting AdminCode{"AdminCode", 0};
inline constexpr IntSetting WaitTime{"WaitTime", 15};
// A missing key reads as the word "none" here, not as an empty text.
inline constexpr TextSetting WeatherOverride{"WeatherOverride", "none"};
inline constexpr TextSetting Region{"Region", "Unknown"};
inline constexpr TextSetting Platforms{"Platforms", ""};
inline constexpr IntSetting AntiCheat{"AntiCheat", 0};

// Class, loadouts and progress.
inline constexpr TextSetting MyClass{"MyClass", ""};
// The loadout strings are stored under the role names themselves, so a new key must not equal a
// role's name.
inline constexpr IntSetting MyXP{"MyXP", 0};

// Play energy and ads.
inline constexpr IntSetting PlayCharge{"PLAY_CHARGE", 10};
inline constexpr TextSetting PlayChargeDate{"PLAY_CHARGE_DATE", ""};
inline constexpr IntSetting PlayedEnough{"PLAYED_ENOUGH", 0};
}  // namespace GameSettings
