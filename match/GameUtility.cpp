/*
 * Collects stateless helpers shared by the rest of the game: text forms of vectors and colours,
 * display names and messages, stored settings, screen geometry, spawn spots and nearest-object
 * searches. The text readers return an empty optional on malformed input, and most lookups fall
 * back to a plain default. The random helpers draw from a RandomSource given by the caller, so the
 * order of draws is part of their result. The two WorldToScreenPoint overloads differ in argument
 * order and also in where y starts, so they are not interchangeable.
 */
#include "match/GameUtility.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "frontend/GameSettings.h"
#include "match/GameLibrary.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "world/MapManager.h"

namespace {
// The first of the nearest, in registry order.
template <class T>
T* Closest(const Vector3& point, const std::vector<T*>& candidates) {
  T* best = nullptr;
  float bestDistance = 0.f;
  for (T* candidate : candidates) {
    // Squared distances order the candidates just as real ones do, without the root. Candidates
    // must not be null; an empty list gives null.
    const float distance = (candidate->transform().position() - point).sqrMagnitude();
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

// Precisions 0 to 2 are kept; anything else, such as -1 or 7, becomes 3.
int DecimalsFor(int precision) { return precision >= 0 && precision <= 2 ? precision : 3; }

// Reads at most four numbers, of which the first needed ones must parse. With 3 needed, the fields
// 1, 2, 3, x give three values, while 1, x, 3 gives none.
std::optional<std::vector<float>> ParseFields(std::string_view text, size_t needed) {
  const std::vector<std::string> fields = StringUtil::Split(text, GameUtility::VECTOR_SPLIT);
  if (fields.size() < needed) return std::nullopt;
  std::vector<float> values;
  for (size_t i = 0; i < fields.size() && i < 4; ++i) {
    const auto value = NumberText::ParseFloat(fields[i]);
    if (!value) {
      if (i < needed) return std::nullopt;
      break;
    }
    values.push_back(*value);
  }
  return values;
}
}  // namespace

std::string GameUtility::GetVectorString(const Vector3& v, int precision) {
  const int decimals = DecimalsFor(precision);
  return NumberText::Fixed(v.x, decimals) + ", " + NumberText::Fixed(v.y, decimals) + ", " +
         NumberText::Fixed(v.z, decimals);
}

std::string GameUtility::GetVectorString(float x, float y, float z, int precision) {
  return GetVectorString(Vector3(x, y, z), precision);
}

std::optional<Vector3> GameUtility::GetStringVector(std::string_view text) {
  const auto values = ParseFields(text, 3);
  if (!values) return std::nullopt;
  return Vector3((*values)[0], (*values)[1], (*values)[2]);
}

// Alpha is not written, so a colour read back through GetStringColor is fully opaque.
std::string GameUtility::GetColorRGBString(const Color& c, int precision) {
  const int decimals = DecimalsFor(precision);
  return NumberText::Fixed(c.r, decimals) + "," + NumberText::Fixed(c.g, decimals) + "," +
         NumberText::Fixed(c.b, decimals);
}

std::optional<Color> GameUtility::GetStringColor(std::string_view text) {
  // Text without any separator counts as no colour given and yields opaque white, whereas a
  // separated list that is too short or unreadable yields nothing.
  if (text.find(VECTOR_SPLIT) == std::string_view::npos) return Color(1, 1, 1, 1);
  const std::vector<std::string> fields = StringUtil::Split(text, VECTOR_SPLIT);
  if (fields.size() < 3) return std::nullopt;
  float rgba[4] = {0, 0, 0, 1};
  // Alpha stays 1 with three fields. A fourth field that is present must parse, unlike in
  // ParseFields, and further ones are ignored.
  const size_t count = fields.size() >= 4 ? 4 : 3;
  for (size_t i = 0; i < count; ++i) {
    const auto value = NumberText::ParseFloat(fields[i]);
    if (!value) return std::nullopt;
    rgba[i] = *value;
  }
  return Color(rgba[0], rgba[1], rgba[2], rgba[3]);
}

std::string GameUtility::ColorTextHtml(std::string_view text, std::string_view colour) {
  return "<color=" + std::string(colour) + ">" + std::string(text) + "</color>";
}

// Removes the angle brackets that would open rich text tags, some separators and the ASCII control
// characters. Bytes from 0x80 up pass, so UTF-8 letters stay whole. Trimming comes last because a
// removal can expose a space: "* Bob" becomes "Bob".
std::string GameUtility::CleanString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '|' || c == '<' || c == '>' || c == '*') continue;
    if (u < 0x20 || u == 0x7F) continue;
    out.push_back(c);
  }
  return StringUtil::Trim(out);
}

std::string GameUtility::UpperFirstChar(std::string_view text) {
  std::string out(text);
  // The cast is needed because toupper is undefined for negative char values. Only the first byte
  // changes, so a first letter outside ASCII is normally left as it is.
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string GameUtility::GetTheMessage(std::string_view playerName, std::string_view messageId) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> rows = {{
      {"bounds", " <i><color=grey>tried to escape.</color></i>"},
      {"world", " <i><color=grey>fell off the world.</color></i>"},
      {"drown", " <i><color=grey>drowned.</color></i>"},
      {"desync", " <i><color=grey>was desyned.</color></i>"},
  }};
  std::string message(messageId);
  // Rows match anywhere in the id and the loop does not stop, so the last matching row wins. An id
  // that matches none is returned unchanged.
  for (const auto& [word, tail] : rows)
    if (messageId.find(word) != std::string_view::npos) message = std::string(playerName) + std::string(tail);
  return message;
}

std::string GameUtility::GetWeaponNiceName(int model) {
  // Indexed by the model's number, so the order must follow WeaponModel; numbers beyond the table
  // use the enumerator's name.
  static constexpr std::array<std::string_view, 15> names = {
      "M1915",   "M1 Garand",     "MP 40",         "Karabiner 98k", "StG 44",
      "MG 42",   "Sten Mk II",    "MG 34",         "M2 Browning",   "Welrod",
      "Thompson M1A1", "M3 Grease Gun", "Walther P38", "BAR M1918A2",   "MP-507"};
  if (model >= 0 && model < static_cast<int>(names.size())) return std::string(names[model]);
  return EnumName(static_cast<WeaponModel>(model));
}

// Negative whole numbers pass too, as -0 equals 0; infinities and NaN give false.
bool GameUtility::IsWholeNumber(float value) { return std::fmod(value, 1.f) == 0.f; }

std::string GameUtility::EditorMapsPath() {
  if (Application::isMobilePlatform()) return Application::persistentDataPath + "/editor/";
  // The editor folder sits beside the data folder: "/games/x/Data/" leads to "/games/x/editor/".
  // The trailing slash must go first, or rfind would find that one and stay inside the data
  // folder.
  const std::string parent = StringUtil::TrimEnd(Application::dataPath, "/");
  const auto slash = parent.rfind('/');
  return (slash == std::string::npos ? std::string(".") : parent.substr(0, slash)) + "/editor/";
}

GraphicsAmount GameUtility::GetGraphicsAmount() {
  if (!GameSettings::GraphicsSlider.Stored()) return GraphicsAmount::medium;
  const int stored = GameSettings::GraphicsSlider.Read();
  // Never stored means medium, but a stored number outside 1 to 3 means low.
  return stored >= 1 && stored <= 3 ? static_cast<GraphicsAmount>(stored) : GraphicsAmount::low;
}

void GameUtility::SetResolutionPercent(int percentage) {
  // The first call keeps the screen size before any scaling. Percentages are then taken from that
  // size and do not compound: a width of 1920 at 50 becomes 960, and a later 100 gives 1920 again.
  if (!GameSettings::ScreenWidth.Stored()) {
    GameSettings::ScreenWidth.Write(Screen::width);
    GameSettings::ScreenHeight.Write(Screen::height);
  }
  const int width = GameSettings::ScreenWidth.Read();
  const int height = GameSettings::ScreenHeight.Read();
  Screen::SetResolution(percentage * width / 100, percentage * height / 100, Screen::fullScreen);
}

void GameUtility::SetErrorScreen(std::string_view title, std::string_view reason) {
  GameSettings::ErrorTitle.Write(title);
  GameSettings::ErrorReason.Write(reason);
}

int GameUtility::PlayChargeBolt() {
  // Writes the default on first use, so the setting counts as stored from then on.
  if (!GameSettings::PlayCharge.Stored()) GameSettings::PlayCharge.Write(GameSettings::PlayCharge.absent);
  return GameSettings::PlayCharge.Read();
}

void GameUtility::SetPlayChargeBolt(int value) {
  GameSettings::PlayCharge.Write(std::clamp(value, 0, 100));
}

RawImage& GameUtility::SetFlagImg(RawImage& image, NationID nation, bool vectorFlag) {
  image.color = Color::white;
  const GameLibrary* library = GameLibrary::Instance;
  // A negative nation turns into a huge index and fails the bounds test. The image then keeps its
  // old texture, though its tint has already been reset to white.
  const auto index = static_cast<size_t>(nation);
  if (library && index < library->nations.size() && library->nations[index])
    image.texture = vectorFlag ? library->nations[index]->flagVector : library->nations[index]->flag;
  return image;
}

// For markers with y counted from the bottom; the overload that takes the camera first counts it
// from the top.
Vector3 GameUtility::WorldToScreenPoint(const Vector3& worldPoint, const Camera* camera) {
  if (!camera) return Vector3::zero;
  return EdgeMarkerPoint(camera->WorldToScreenPoint(worldPoint), Screen::width, Screen::height);
}

// A point behind the camera projects mirrored, so x is flipped back and y is moved to the bottom
// edge or, when negative, negated up to the height. On 1920 by 1080, (500, 300, -5) becomes (1420,
// 0). In front, only x is clamped.
Vector3 GameUtility::EdgeMarkerPoint(const Vector3& p, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (p.z >= 0.f) return Vector3(std::clamp(p.x, 0.f, w), p.y, 0.f);
  const float y = p.y > 0.f ? 0.f : std::min(-p.y, h);
  return Vector3(std::clamp(w - p.x, 0.f, w), y, 0.f);
}

// Flips y to count from the top: at height 1080, 300 becomes 780. Points behind the camera go to
// the bottom edge with x unmirrored.
Vector3 GameUtility::OverlayPoint(const Vector3& p, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return Vector3(std::clamp(p.x, 0.f, w), p.z < 0.f ? h : h - p.y, 0.f);
}

Vector3 GameUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return Vector3::zero;
  return OverlayPoint(camera->WorldToScreenPoint(worldPoint), Screen::width, Screen::height);
}

// Distance from the centre as a share of the half diagonal: 0 in the middle, 1 in a corner. On
// 1920 by 1080 the middle of an edge at (960, 0) gives 540 / 1101, about 0.49. A screen of no size
// gives 0 instead of dividing by zero.
float GameUtility::ScreenCornerMagnitude(float x, float y) {
  const float w2 = static_cast<float>(Screen::width / 2);
  const float h2 = static_cast<float>(Screen::height / 2);
  const float halfDiagonal = std::sqrt(w2 * w2 + h2 * h2);
  if (halfDiagonal <= 0.f) return 0.f;
  return std::sqrt((x - w2) * (x - w2) + (y - h2) * (y - h2)) / halfDiagonal;
}

Vector3 GameUtility::RelativeToCameraInput(const Vector3& input, const Vector3& cameraForward) {
  Vector3 f(cameraForward.x, 0.f, cameraForward.z);
  // Looking straight up or down leaves no horizontal direction; zero then means no movement
  // instead of a division by almost nothing.
  f = f.magnitude() > 1e-5f ? f / f.magnitude() : Vector3::zero;
  // The forward direction turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
  const Vector3 r(f.z, 0.f, -f.x);
  return r * input.x + f * input.z;
}

// Offsets come in steps of 10 and reach about the base's scale to either side. A scale of 100
// gives a factor of 10, so k = 3 yields 60 and k = 5 yields 100.
float GameUtility::SpawnOffset(int k, float baseScaleX) {
  const float widthFactor = Mathf::Round(baseScaleX / 10.f);
  const float step = Mathf::Round(static_cast<float>(k) * 2.f * widthFactor / 10.f);
  return 10.f * step;
}

Vector3 GameUtility::GetSpawnPointPos(int side, RandomSource& random) {
  const MapManager* map = MapManager::Instance;
  const Transform* base = nullptr;
  // A side out of range, an empty slot and a missing map all end at the origin with a warning.
  if (map && side >= 0 && side < static_cast<int>(map->spawnPoints.size())) base = map->spawnPoints[side].get();
  if (!base) {
    Log::Warning("[GameUtility] no team base " + std::to_string(side) + "; spawning at the origin");
    return Vector3::zero;
  }
  return SpawnSpotOn(*base, random);
}

Vector3 GameUtility::SpawnSpotOn(const Transform& base, RandomSource& random) {
  const int k = random.RangeInclusive(-5, 5);
  const Vector3 candidate = base.position() + base.right() * SpawnOffset(k, base.localScale().x);
  RaycastHit hit;
  // The small lift keeps the spot off the surface. If nothing lies below, the spot stays at the
  // base's height.
  if (Physics::Raycast(candidate, Vector3::down, hit)) return hit.point + Vector3::up * 0.1f;
  return candidate;
}

Vector3 GameUtility::GetSafeSpot(const Vector3& origin, float radius, RandomSource& random) {
  const Vector3 reach(radius, 0.f, radius);
  RaycastHit hit;
  // The jitter has no height, so the ray starts level with the origin and reaches down twice the
  // radius. A miss draws a fresh jitter, using three more random numbers, and returns that spot
  // without testing it.
  if (Physics::Raycast(origin + GetJitterVector(reach, random), Vector3::down, hit, 2.f * radius))
    return hit.point + Vector3::up * 0.5f;
  return origin + GetJitterVector(reach, random);
}


PlayerControl* GameUtility::GetClosestPlayer(const Vector3& point) {
  return Closest(point, PlayersManager::players.Values());
}

VehicleControl* GameUtility::GetClosestVehicle(const Vector3& point) {
  return Closest(point, VehiclesManager::vehicles.Values());
}

Vector3 GameUtility::GetJitterVector(const Vector3& scale, RandomSource& random) {
  // Separate statements fix the draw order as x, y, z; as constructor arguments the order would be
  // up to the compiler. A zero scale still uses up its draw.
  const float x = scale.x * random.Range(-1.f, 1.f);
  const float y = scale.y * random.Range(-1.f, 1.f);
  const float z = scale.z * random.Range(-1.f, 1.f);
  return Vector3(x, y, z);
}


Transform* GameUtility::GetClosestTransform(const Vector3& point, const std::vector<Transform*>& candidates) {
  // Closest dereferences every candidate, so nulls are dropped first; if none remain the result is
  // null.
  std::vector<Transform*> present;
  for (Transform* candidate : candidates)
    if (candidate) present.push_back(candidate);
  return Closest(point, present);
}

Color GameUtility::GetRandomCoolColor(RandomSource& random) {
  static constexpr std::array<uint32_t, 12> hex = {0x141414, 0x4D4D4D, 0xB4B4B4, 0x5400B2, 0x2748AE, 0x3E4C7F,
                                                   0x2AAE92, 0x38A638, 0xDDAF14, 0xC33500, 0xC025AA, 0xB20000};
  const uint32_t rgb = hex[random.Range(0, static_cast<int>(hex.size()))];
  // Splits the number into bytes and scales each to 0 to 1: 0x2748AE gives 39, 72 and 174, or
  // about 0.15, 0.28 and 0.68.
  return Color(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, 1.f);
}
