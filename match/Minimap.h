#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"

class FlagUI;
class Image;
class MinimapObject;
class NpcControl;
class PlayerControl;
class RawImage;
class Transform;

// The HUD map of the match: the terrain's picture centred on the local player, turning with
// its heading, with a marker for every other soldier, bot and capture flag. Markers beyond
// the edge are pinned to a ring, and an enemy shows only as much as its overhead label.
class Minimap : public Component {
 public:
  // The marker ring's radius, in map units.
  static constexpr float BORDER = 50.f;
  static constexpr float REFRESH_TIME = 0.2f;
  static constexpr float MAX_SCALE = 12.f;

  // The map turns with the player's heading; otherwise north stays up and the arrow turns.
  bool northern = true;
  // One map unit stands for 2 x mapScale metres.
  float mapScale = 1.f;
  Ref<RawImage> mapTexture;
  Ref<Image> rectPlayer;
  Ref<Image> playerView;
  Ref<Transform> rectMap;
  Ref<Transform> buildingsParent;
  Ref<Transform> enemiesParent;
  Ref<Transform> flagsParent;
  Prefab uiPrefab;
  Prefab uiFlagPrefab;
  std::vector<Ref<FlagUI>> mapFlags;
  std::vector<Ref<MinimapObject>> uiEnemies;

  // The scale after a press of the scale button: up by 1 to 4, then by 3, wrapping to 1
  // beyond 12.
  static float NextScale(float scale);
  // The stored scale as the minimap reads it: 1 to 12.
  static float StoredScale(float stored);
  // Where the target stands from the origin, in map units on the ground plane; with a border,
  // pinned to the ring. (0, 0) when either is missing.
  Vector2 WorldToCanvasPosition(const Transform* origin, const Transform* target, bool border) const;

  // A marker for a soldier or a bot, found in the registries by the target's name.
  void RegisterOnMap(Transform& target);
  MinimapObject* CreateMapObject(const Prefab& marker, Transform& target, PlayerControl* player, NpcControl* bot);
  void UnregisterOnMap(const Transform& target);

  void Start() override;
  void Update() override;

 private:
  void Refresh(const PlayerControl& local);
  float refreshTimer = 0.f;
};
