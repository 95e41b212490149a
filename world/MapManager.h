#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class Button;
class Camera;
class CanvasGroup;
class Cloth;
class Destructable;
class EntitiesPath;
class FlagUI;
class Image;
class Material;
class Object;
class Projector;
class RawImage;
class RectTransform;
class Text;
class Transform;
struct MapLine;

// The world singleton of the loaded map: it turns the lines of the map's object list into
// the match (terrain size and level, clouds, weather and ground, team bases, capture flags
// and every placed object) and keeps the lists the rest of the game reads. Each frame it
// runs the capture rule once a second, keeps the flag and base markers over their objects
// and fades the play area's outline. The editor uses its spawning, template cache, flags
// and team bases too.
class MapManager : public Component {
 public:
  static inline thread_local MapManager* Instance = nullptr;

  // One capture flag, in object-list order.
  struct Flag {
    // The flag's scene object, named after the flag ("A", "B"...).
    Ref<Object> flagTransform;
    // -1 fully held by "Red" (GER), +1 fully held by "Blue" (UK).
    float flagFill = 0.f;
    std::shared_ptr<Material> flagMaterial;
    // Its parent is the pole.
    Ref<Cloth> flagCloth;
  };

  // A team base's button on the deploy map, with the badge of the tanks its side has left.
  struct NationUI {
    NationID nationID = NationID::GER;
    Ref<Button> button;
    Ref<CanvasGroup> canvasGroup;
    Ref<RawImage> flag;
    Ref<RectTransform> rect;
    Ref<RectTransform> tankRect;
    Ref<RectTransform> tankLine;
    Ref<RectTransform> tankCountRect;
    Ref<Text> tankCount;
  };

  // What a map without such lines has.
  static constexpr float DEFAULT_TERRAIN_SIZE = 3.f;
  static constexpr float DEFAULT_TERRAIN_HEIGHT = 30.f;
  static constexpr float DEFAULT_CLOUD_AMOUNT = 0.45f;
  static constexpr float DEFAULT_CLOUD_FEATHER = 0.75f;
  // Loading pauses a frame after every so many lines.
  static constexpr int LINES_PER_FRAME = 20;
  static constexpr const char* RED_BASE = "Red";
  static constexpr const char* BLUE_BASE = "Blue";

  std::string customMapName;
  // The lines of the map's object list, set by the map build before loading.
  std::vector<std::string> customMapData;
  // The template cache: placeable templates used so far.
  std::vector<Prefab> objectPrefabs;
  // The highest object id so far.
  int spawnedId = 0;
  // Every placed object, in load order.
  std::vector<Ref<Object>> spawnedObjects;
  std::vector<Ref<Destructable>> destructables;
  std::vector<Ref<EntitiesPath>> entitiesPath;
  // Parent of the flag objects; the map object itself when the scene gives none.
  Ref<Transform> flagsParent;
  std::vector<Flag> flags;
  // The templates of a team base button, a flag button and a flag pole with its cloth.
  Prefab nationPrefab;
  Prefab flagsPrefab;
  Prefab flagsPolePrefab;
  // The screen canvas part that holds the buttons; at scale 1, so that its units are pixels.
  Ref<Transform> flagsUIParent;
  // In the order of `flags`.
  std::vector<Ref<FlagUI>> flagsUI;
  std::vector<NationUI> nations;
  // Each flag's pose when it was made; the editor resets flags to them.
  std::vector<Vector3> flagsDefaultPos;
  std::vector<Vector3> flagsDefaultRot;
  // The team bases: 0 the "Red" (GER) base, 1 the "Blue" (UK) base. When the scene gives
  // none, the map makes them as its children.
  std::vector<Ref<Transform>> spawnPoints;
  // The editor's two team base buttons and its markers of single spawn spots, which the
  // editor places on its marker layer each frame.
  std::vector<Ref<RectTransform>> spawnPointsUI;
  std::vector<Ref<Image>> spawnPointsIndividual;
  // The play area, and its outline on the ground; the outline's far plane is its fade.
  Bounds playgroundBounds;
  Ref<Projector> boundaryOutline;
  // Counts down to the next run of the capture rule.
  float oneSecCooldown = 0.f;
  // 0 at every whole second of game time, 1 at every half: the markers' shared pulse.
  float pingPong = 0.f;

  // Applies customMapData line by line, a frame's pause every 20 lines, then places the
  // scene camera and rebuilds the terrain's point cloud.
  Routine LoadMapData();
  // Places one object from its template: named template + "_" + id, its file id kept
  // unless it is the editor's duplicate, which takes the next id. Nothing (null) when no
  // placeable template has the name's base.
  Object* SpawnObject(std::string_view name, Vector3 position, Vector3 eulerAngles, Vector3 scale,
                      std::optional<std::string_view> command, bool duplicate = false);
  // The placeable template a name stands for, from the cache or else the fixed registry.
  std::optional<Prefab> GetObjectPrefab(std::string_view name);

  // Poses team base 0 (GER) or 1 (UK).
  void CreateNation(NationID nation, Vector3 position, Vector3 eulerAngles, Vector3 scale);
  // Makes one capture flag with its pole, cloth and button, and lists it.
  void CreateFlag(std::string_view flagName, Vector3 position, Vector3 eulerAngles);
  // Stands each flag's pole where a ray straight down from the flag meets the ground, a flag
  // a frame; a ray that finds nothing leaves the pole.
  RoutineHandle AdjustFlagPoles();
  // The capture rule: once a second of game time on every peer.
  void FillFlags();
  // The deploy map's spawn choice: the own team base, whichever base's button was pressed.
  void PressNationButton();
  // The deploy map's spawn choice at a flag the local player's side holds fully.
  void PressFlagButton(size_t index);
  // The flags a side holds fully, where it may spawn, in list order.
  std::vector<const Flag*> FlagsHeldBy(std::string_view team) const;
  // The flag standing at this position, or none.
  const Flag* FlagAt(Vector3 position) const;

  // The match's active camera; the editor's inside the editor; else none.
  Camera* GetActiveCamera() const;
  // Recomputes the play area and shows its outline afresh.
  void CalculatePlayBounds();
  // Places a camera over the play area.
  void AdjustSceneCamera(Camera* camera);
  // Bakes the terrain's shadow map by rays toward the sun.
  Routine BakeShadows();
  // A marker's screen point for a world point: the active camera's, parked off the left edge
  // beyond 45 degrees from its view; (0, 0, 0) without a camera.
  Vector3 WorldToScreenPoint(Vector3 point) const;
  float GetPingPong() const { return pingPong; }

  const std::vector<Ref<Object>>& SpawnedObjects() const { return spawnedObjects; }
  const std::vector<Ref<Destructable>>& Destructables() const { return destructables; }

  MapManager();
  ~MapManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct LoadState {
    float terrainSize = DEFAULT_TERRAIN_SIZE;
    float terrainHeight = DEFAULT_TERRAIN_HEIGHT;
    float cloudAmount = DEFAULT_CLOUD_AMOUNT;
    float cloudFeather = DEFAULT_CLOUD_FEATHER;
  };
  void ApplyLine(const MapLine& line, LoadState& state);
  void ApplyTerrainLevel(float level, const LoadState& state);
  void EnsureTeamBases();
  void MakeEditorFlags();
  void MakeNationButton(NationID nation);
  void MakeFlagButton(std::string_view flagName);
  Routine GroundFlagPoles();
  void GroundFlagPole(const Flag& flag);
  void UpdateFlagCloth(const Flag& flag) const;
  void UpdateNationButtons();
  void UpdateFlagButtons();
  void FadeOutline();
};
