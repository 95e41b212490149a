#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class Material;
class NpcControl;
class PlayerControl;
class Texture2D;
class Transform;
struct RaycastHit;

// Footprints in heavy snow: the soldiers nearest the camera leave white texels in a paint
// texture that the heavy-snow terrain material shows as "_SnowPaint".
class PaintTextcoord : public Component {
 public:
  // So many players and so many bots paint at most.
  static constexpr size_t MAX_PAINTERS = 5;
  static constexpr float PAINT_INTERVAL = 0.1f;
  static constexpr float FIRST_CHOICE = 1.f;
  static constexpr float CHOICE_INTERVAL = 3.f;
  // Each side of the paint texture has this many texels a metre of the terrain's grid
  // spacing, for a spacing of 1 to 64 m (a larger or smaller one is capped).
  static constexpr int TEXELS_PER_SPACING = 32;
  static constexpr int MAX_SPACING = 64;
  // Texture coordinates 0..1 cover the paint texture this many times.
  static constexpr int PAINT_REPEAT = 5;

  // The paint texture's side for a terrain of this x scale.
  static int PaintTextureSize(float terrainScaleX);
  // The texel a texture coordinate paints, wrapped into the texture.
  struct Texel {
    int x, y;
    bool operator==(const Texel&) const = default;
  };
  static Texel PaintTexel(Vector2 uv, int width, int height);

  // Scene value: the heavy-snow terrain material.
  std::shared_ptr<Material> snowMaterial;
  // Made on the first paint.
  std::shared_ptr<Texture2D> _paintTexture;
  std::vector<Color32> fillColorArray;
  std::shared_ptr<Texture2D> _brushTexture;
  float drawCoolDown = 0.f;
  std::vector<Ref<Transform>> snowPainter;
  std::vector<Ref<PlayerControl>> playersInRange;
  std::vector<Ref<NpcControl>> npcsInRange;

  // The five players and five bots nearest the camera become the painters; only on heavy
  // snow.
  void ChoosePainters();

  void Start() override;
  void Update() override;

 private:
  void Paint(const RaycastHit& hit);
};
