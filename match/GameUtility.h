#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "match/GameLibrary.h"
#include "match/SharedTypes.h"

class AudioClip;
class AudioSource;
class Camera;
class RawImage;
class RandomSource;
class Transform;
class PlayerControl;
class VehicleControl;

// Shared, stateless operations that every subsystem calls: the texts of the network
// payloads, small text rules, stored-setting helpers, screen projection and placement.
struct GameUtility {
  static constexpr float INTERACT_FADEOUT_SPEED = 6.0f;
  static constexpr float INTERACT_REACH_VEH = 6.0f;
  static constexpr float INTERACT_REACH_WEAPON = 2.0f;
  static constexpr float SOUND_DIST_CULL = 80.0f;
  static constexpr float WEAPON_DROP_RADIUS = 100.0f;
  static constexpr int VEHICLE_IDLE_TIME = 60;
  static constexpr float VEHICLE_REPAIR_TIME = 6.0f;
  static constexpr int VEHICLE_FIRE_DAMAGE = 2;
  static constexpr int VEHICLE_EXPLOSION_DAMAGE = -8;
  static constexpr float GIVE_UP_ENEMY_TIME = 10.0f;
  static constexpr std::string_view PREFS_SCREEN_WIDTH = "SCREEN_WIDTH";
  static constexpr std::string_view PREFS_SCREEN_HEIGHT = "SCREEN_HEIGHT";
  static constexpr char VECTOR_SPLIT = ',';

  // ---- text formats ----
  // x, y and z joined by ", ", each with 0, 1 or 2 decimals for those precisions and 3 for any other.
  static std::string GetVectorString(const Vector3& v, int precision);
  static std::string GetVectorString(float x, float y, float z, int precision);
  // The first three comma-separated fields; none when fewer or not numbers (NaN and infinities included).
  static std::optional<Vector3> GetStringVector(std::string_view text);
  static std::string GetColorRGBString(const Color& c, int precision);
  // Opaque white for a text without a comma; alpha from a fourth field when present.
  static std::optional<Color> GetStringColor(std::string_view text);
  static std::string ColorTextHtml(std::string_view text, std::string_view colour);
  // Removes "/", "|", "<", ">", "*" and control characters (line feeds included), then trims.
  static std::string CleanString(std::string_view text);
  static std::string UpperFirstChar(std::string_view text);
  static std::string GetTheMessage(std::string_view playerName, std::string_view messageId);
  static std::string GetWeaponNiceName(int model);
  static bool IsWholeNumber(float value);

  // ---- paths and stored settings ----
  static std::string EditorMapsPath();
  static GraphicsAmount GetGraphicsAmount();
  static void SetResolutionPercent(int percentage);
  static void SetErrorScreen(std::string_view title, std::string_view reason);
  // The play-energy counter over "PLAY_CHARGE": 10 is stored on the first read; writes clamp to 0..100.
  static int PlayChargeBolt();
  static void SetPlayChargeBolt(int value);

  // Shows the nation's flag (its flat icon for `vectorFlag`) in opaque white.
  static RawImage& SetFlagImg(RawImage& image, NationID nation, bool vectorFlag);

  // ---- screen and camera ----
  // Where a HUD edge marker stands for a world point: bottom-left origin, z 0.
  static Vector3 WorldToScreenPoint(const Vector3& worldPoint, const Camera* camera);
  // Top-left origin, for the debug overlay.
  static Vector3 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
  // The rules of both projections on an already projected point.
  static Vector3 EdgeMarkerPoint(const Vector3& projected, int screenWidth, int screenHeight);
  static Vector3 OverlayPoint(const Vector3& projected, int screenWidth, int screenHeight);
  // 0 at the screen centre, 1 at a corner; 0 on a screen of size 0.
  static float ScreenCornerMagnitude(float x, float y);
  static Vector3 RelativeToCameraInput(const Vector3& input, const Vector3& cameraForward);

  // ---- explosions and their sounds ----
  // The blast radius in whole metres: 10 for launcher rounds and grenades, 15 for shells, 16
  // for a vehicle, 1 for every other type.
  static int GetDamageRadius(DamageType type);
  // A blast's damage at `distance` of `radius` for full `strength`, halves to even.
  static int ExplosionDamage(float radius, float distance, float strength);
  // The range a vehicle's full blast damage is drawn from.
  static std::pair<float, float> VehicleBlastStrength(DamageType type, int weaponID);
  // The damage list of a blast: a line feed, then "key:damage" and a line feed for every
  // player, bot and vehicle (in that order) that the blast reaches, by sight or, on foot,
  // within 2 m.
  static std::string GetExplosionDamage(const Vector3& position, DamageType type, int weaponID);
  // Seconds a sound from there takes to reach the active camera, at most 10.
  static float CalculateSoundDelay(const Vector3& position);
  // The blast's flash and sound (delayed by distance), the deafness and shake near the
  // local player, and after 0.15 s the push; the caller starts it on a scene component.
  static Routine CreateExplosion(DamageType type, Vector3 position, float radius);
  // Pushes up to 12 bodies by kind and blows the flag cloths within 20 m.
  static void ExplosionForce(const Vector3& position, float radius);
  // A ricochet's crack or a bullet's thud in the ground, at once.
  static void CreateBulletNoise(GameLibrary::BulletNoiseType noise, const Vector3& position);
  // Launcher rounds, grenades, shells and vehicles burst: they damage a list of entities,
  // dig a crater and are kept in the explosion record.
  static bool IsExplosion(DamageType type);
  // The next pooled audio source, set up and placed there, not yet playing; none without
  // the asset library's pool.
  static AudioSource* CreateSoundAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume, float pitch,
                                         float radius);
  // The debris sound of a broken side's material: brick and wood crumble, metal is silent.
  static void CreateDebrisNoise(MaterialType materialType, Vector3 position);
  // ---- shots ----
  // Launches the next pooled bullet (the local player's pool for the local player's shots,
  // else the shared one) from `position` along `direction`, named "Bullet:" + `shooterName`;
  // nothing when the pool is not there. Outside a match the bullet flies at half size with
  // continuous collision.
  static void FireBullet(const Vector3& position, const Vector3& direction, DamageType type, int damage, int speed,
                         float range, int weaponID, std::string_view shooterName, bool localPlayer);

  // ---- placement and search ----
  // A random spot on team base `side` (0 the GER base, 1 the UK base), dropped onto what lies
  // below it; the origin, with a warning, for a side the map does not have.
  static Vector3 GetSpawnPointPos(int side, RandomSource& random);
  static Vector3 SpawnSpotOn(const Transform& base, RandomSource& random);
  // The step along a team base's right axis for a draw k in -5..5 and the base's x scale.
  static float SpawnOffset(int k, float baseScaleX);
  // A random spot on the ground within `radius` of the origin.
  static Vector3 GetSafeSpot(const Vector3& origin, float radius, RandomSource& random);
  static PlayerControl* GetClosestPlayer(const Vector3& point);
  static VehicleControl* GetClosestVehicle(const Vector3& point);
  static Vector3 GetJitterVector(const Vector3& scale, RandomSource& random);
  static Transform* GetClosestTransform(const Vector3& point, const std::vector<Transform*>& candidates);
  static Color GetRandomCoolColor(RandomSource& random);
};
