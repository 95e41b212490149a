/*
 * Builds the arms' models from a few boxes, tubes, cones and blobs with fixed or table-driven
 * sizes. Nearly every builder fills a local MeshBuilder, colours each part as it is added and ends
 * in Build with the mesh's name; the textured square fills a Mesh directly. Firearms first pass
 * their shape through Layout, so the model and the points for sights, ejection and bipod come from
 * the same numbers. No state is kept between calls, and each call builds a new mesh.
 */
#include "content/ArmsMeshes.h"

#include <algorithm>
#include <string>

#include "content/MeshBuilder.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Mesh.h"

namespace {
constexpr Color BRASS{0.80f, 0.62f, 0.25f};
constexpr Color STEEL{0.22f, 0.22f, 0.24f};
constexpr Color BLACK{0.08f, 0.08f, 0.08f};
constexpr Color GLASS{0.20f, 0.30f, 0.35f};
constexpr Color TRACER{1.f, 0.85f, 0.40f};
constexpr Color WHITE{1.f, 1.f, 1.f};
constexpr float STOCK_DROP = 0.4f;

const Quaternion ALONG_Z = Quaternion::Euler(90.f, 0.f, 0.f);

Color Shaded(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// A stockless weapon of 0.4 or longer is not a pistol: it takes the long-gun path, which then
// leaves out the stock.
bool IsPistol(const WeaponShape& shape) { return shape.stockLength <= 0.f && shape.length < 0.4f; }

// A cylinder lying along z from `back` to `front`.
void AddTube(MeshBuilder& mesh, float radius, float back, float front, Color color, float y = 0.f, float x = 0.f) {
  // The cylinder grows from its base, so it is placed at `back` and its height is the distance to
  // `front`; `front` must be the larger.
  mesh.AddCylinder(radius, front - back, 8, color, Placement{{x, y, back}, ALONG_Z});
}

// Each coordinate of `min` must be below that of `max`, since the box's size is their difference.
void AddBoxBetween(MeshBuilder& mesh, Vector3 min, Vector3 max, Color color) {
  mesh.AddBox(BoxShape{(min + max) * 0.5f, max - min}, color);
}
}  // namespace

GunLayout ArmsMeshes::Layout(const WeaponShape& shape) {
  GunLayout layout{};
  // Sets the butt so that the body starts at z = -0.04 whatever the stock's length. With a stock
  // of 0.35 and a length of 1.1, the butt is at -0.39, the muzzle at 0.71 and the sight at 0.02.
  layout.butt = IsPistol(shape) ? -0.04f : -shape.stockLength - 0.04f;
  layout.muzzle = layout.butt + shape.length;
  // The pistol's value must match the top of the slide in Gun, which is half the body height tall
  // and centred on y = 0.03.
  layout.bodyTop = IsPistol(shape) ? 0.03f + shape.bodyHeight * 0.25f : shape.bodyHeight * 0.5f;
  const float bodyStart = layout.butt + shape.stockLength;
  layout.sightPosition = {0.f, layout.bodyTop, bodyStart + 0.06f};
  layout.ejectionPort = {0.035f, layout.bodyTop * 0.5f, bodyStart + 0.1f};
  layout.bipodPivot = {0.f, -shape.bodyHeight * 0.5f, layout.muzzle - shape.barrelLength * 0.6f};
  return layout;
}

std::shared_ptr<Mesh> ArmsMeshes::Gun(const WeaponKind& weapon) {
  const WeaponShape& s = weapon.shape;
  const GunLayout at = Layout(s);
  MeshBuilder mesh;
  if (IsPistol(s)) {
    const float slide = s.bodyHeight * 0.5f;
    // With a body height of 0.12 the slide spans y 0 to 0.06, and the grip below it runs from
    // -0.09 up to 0.
    AddBoxBetween(mesh, {-0.014f, 0.03f - slide * 0.5f, at.butt}, {0.014f, at.bodyTop, at.muzzle}, s.metal);
    AddBoxBetween(mesh, {-0.015f, -s.bodyHeight + 0.03f, at.butt}, {0.015f, 0.03f - slide * 0.5f, at.butt + 0.05f},
                  s.furniture);
    // Only pistols between 0.25 and 0.4 long get this extra barrel tube.
    if (s.length > 0.25f) AddTube(mesh, 0.018f, at.butt + 0.06f, at.muzzle, s.metal, 0.02f);
    return mesh.Build(EnumName(weapon.model));
  }
  const float bodyStart = at.butt + s.stockLength;
  // The body fills what stock and barrel leave, so the length must exceed those two together.
  const float barrelStart = at.muzzle - s.barrelLength;
  const float half = s.bodyHeight * 0.5f;
  // A calibre of 7.92 gives a radius of about 0.012; the clamp holds it at 0.008 below 5.33 and at
  // 0.02 above 13.33.
  const float calibre = std::clamp(weapon.calibre * 0.0015f, 0.008f, 0.02f);
  if (s.stockLength > 0.f)
    AddBoxBetween(mesh, {-0.022f, -half - s.bodyHeight * STOCK_DROP, at.butt}, {0.022f, half * 0.6f, bodyStart},
                  s.furniture);
  AddBoxBetween(mesh, {-0.025f, -half, bodyStart}, {0.025f, half, barrelStart}, s.metal);
  // The fore-end covers the front 45% of the body and stands slightly proud at the sides and
  // bottom, so those faces don't coincide with the body's and flicker.
  AddBoxBetween(mesh, {-0.027f, -half - 0.005f, barrelStart - (barrelStart - bodyStart) * 0.45f},
                {0.027f, -half * 0.2f, barrelStart}, s.furniture);
  AddTube(mesh, calibre, barrelStart, at.muzzle, s.metal, half * 0.3f);
  // With the body starting at -0.04, this grip spans z -0.02 to 0.02, around the origin.
  AddBoxBetween(mesh, {-0.014f, -half - 0.09f, bodyStart + 0.02f}, {0.014f, -half, bodyStart + 0.06f}, s.furniture);
  if (s.magazineLength > 0.f) {
    // At 55% of the body, the magazine is centred on the fore-end's rear edge. The side flag wins
    // if the top flag is set too.
    const float z = bodyStart + (barrelStart - bodyStart) * 0.55f;
    if (s.magazineOnSide)
      AddBoxBetween(mesh, {-0.025f - s.magazineLength, -0.015f, z - 0.02f}, {-0.025f, 0.015f, z + 0.02f}, BLACK);
    else if (s.magazineOnTop)
      AddBoxBetween(mesh, {-0.012f, half, z - 0.03f}, {0.012f, half + s.magazineLength, z + 0.03f}, BLACK);
    else
      AddBoxBetween(mesh, {-0.012f, -half - s.magazineLength, z - 0.025f}, {0.012f, -half, z + 0.025f}, BLACK);
  }
  return mesh.Build(EnumName(weapon.model));
}

// The iron sights stand on y = 0, so their origin belongs on the top of the body. A type without a
// case gives a mesh with no parts.
std::shared_ptr<Mesh> ArmsMeshes::Sight(Weapon::WeaponSightTypes type) {
  MeshBuilder mesh;
  switch (type) {
    case Weapon::WeaponSightTypes::patridge:
      AddBoxBetween(mesh, {-0.012f, 0.f, -0.004f}, {-0.004f, 0.018f, 0.004f}, STEEL);
      AddBoxBetween(mesh, {0.004f, 0.f, -0.004f}, {0.012f, 0.018f, 0.004f}, STEEL);
      break;
    case Weapon::WeaponSightTypes::pitchfork:
      for (const float x : {-0.012f, -0.002f, 0.008f})
        AddBoxBetween(mesh, {x, 0.f, -0.004f}, {x + 0.004f, 0.02f, 0.004f}, STEEL);
      break;
    case Weapon::WeaponSightTypes::triangle:
      mesh.AddCone(0.01f, 0.022f, 3, STEEL);
      break;
    case Weapon::WeaponSightTypes::scope:
      AddTube(mesh, 0.018f, -0.12f, 0.14f, BLACK, 0.035f);
      // The mount rises to 0.02 while the tube's underside is at 0.017, so the two overlap without
      // a gap.
      AddBoxBetween(mesh, {-0.008f, 0.f, -0.05f}, {0.008f, 0.02f, 0.05f}, BLACK);
      break;
  }
  return mesh.Build("Sight_" + EnumName(type));
}

std::shared_ptr<Mesh> ArmsMeshes::BipodLeg() {
  MeshBuilder mesh;
  // Hangs down from the origin, so turning the object swings the leg about its upper end.
  AddBoxBetween(mesh, {-0.006f, -0.3f, -0.006f}, {0.006f, 0.f, 0.006f}, STEEL);
  return mesh.Build("BipodLeg");
}

std::shared_ptr<Mesh> ArmsMeshes::ShellHatch() {
  MeshBuilder mesh;
  AddBoxBetween(mesh, {0.f, -0.012f, -0.025f}, {0.003f, 0.012f, 0.025f}, STEEL);
  return mesh.Build("ShellHatch");
}

std::shared_ptr<Mesh> ArmsMeshes::Magazine(const WeaponKind& weapon) {
  // A weapon with no magazine length still gets a loose magazine, 0.1 long.
  const float length = weapon.shape.magazineLength > 0.f ? weapon.shape.magazineLength : 0.1f;
  MeshBuilder mesh;
  if (weapon.model == WeaponModel::M1Garand)
    AddBoxBetween(mesh, {-0.01f, -0.02f, -0.03f}, {0.01f, 0.02f, 0.03f}, STEEL);
  else
    AddBoxBetween(mesh, {-0.012f, -length * 0.5f, -0.025f}, {0.012f, length * 0.5f, 0.025f}, BLACK);
  return mesh.Build("Magazine_" + EnumName(weapon.model));
}

std::shared_ptr<Mesh> ArmsMeshes::Gadget(const GadgetKind& gadget) {
  MeshBuilder mesh;
  // For a pouch, `tubeLength` serves as the width and `tubeRadius` as the thickness.
  if (!gadget.launcher) {
    const float size = gadget.tubeLength;
    AddBoxBetween(mesh, {-size * 0.5f, -size * 0.4f, -gadget.tubeRadius * 0.5f},
                  {size * 0.5f, size * 0.4f, gadget.tubeRadius * 0.5f}, gadget.color);
    // The flap is a tenth thicker than the pouch, so it wraps the upper edge.
    AddBoxBetween(mesh, {-size * 0.5f, size * 0.3f, -gadget.tubeRadius * 0.55f},
                  {size * 0.5f, size * 0.45f, gadget.tubeRadius * 0.55f}, Shaded(gadget.color, 0.8f));
    return mesh.Build(EnumName(gadget.model));
  }
  const float back = -gadget.tubeLength * 0.45f, front = gadget.tubeLength * 0.55f;
  AddTube(mesh, gadget.tubeRadius, back, front, gadget.color);
  AddBoxBetween(mesh, {-0.014f, -gadget.tubeRadius - 0.09f, -0.02f}, {0.014f, -gadget.tubeRadius, 0.02f}, BLACK);
  if (gadget.model == GadgetModel::Panzerfaust)
    mesh.AddBlob({0.07f, 0.07f, 0.12f}, Shaded(gadget.color, 0.7f), Placement{{0.f, 0.f, front + 0.08f}});
  AddBoxBetween(mesh, {-0.01f, gadget.tubeRadius, 0.1f}, {0.01f, gadget.tubeRadius + 0.05f, 0.12f}, STEEL);
  return mesh.Build(EnumName(gadget.model));
}

std::shared_ptr<Mesh> ArmsMeshes::Grenade(const GrenadeKind& grenade) {
  MeshBuilder mesh;
  if (grenade.stick) {
    // The origin is where handle and head meet.
    AddTube(mesh, 0.013f, -grenade.handleLength, 0.f, {0.55f, 0.40f, 0.22f});
    AddTube(mesh, grenade.headRadius, 0.f, 0.075f, grenade.color);
  } else {
    mesh.AddBlob({grenade.headRadius, grenade.headRadius, grenade.headRadius * 1.3f}, grenade.color);
    // The lever starts inside the blob, at 0.6 of its radius, so it doesn't float above the curve.
    AddBoxBetween(mesh, {-0.006f, grenade.headRadius * 0.6f, -0.01f}, {0.006f, grenade.headRadius * 1.2f, 0.01f},
                  STEEL);
  }
  return mesh.Build(EnumName(grenade.model));
}

std::shared_ptr<Mesh> ArmsMeshes::Sleeves() {
  MeshBuilder mesh;
  AddBoxBetween(mesh, {0.02f, -0.12f, -0.45f}, {0.1f, -0.04f, 0.02f}, WHITE);
  AddBoxBetween(mesh, {-0.14f, -0.1f, -0.35f}, {-0.06f, -0.02f, 0.2f}, WHITE);
  return mesh.Build("KorvSoldier_Sleeves");
}

std::shared_ptr<Mesh> ArmsMeshes::ScopePicture() {
  MeshBuilder mesh;
  // Slightly narrower than the scope's tube of 0.018, so it fits within the rim.
  AddTube(mesh, 0.016f, -0.002f, 0.f, GLASS);
  return mesh.Build("ScopePicture");
}

std::shared_ptr<Mesh> ArmsMeshes::Tracer() {
  MeshBuilder mesh;
  AddBoxBetween(mesh, {-0.025f, -0.025f, -0.25f}, {0.025f, 0.025f, 0.25f}, TRACER);
  return mesh.Build("Tracer");
}

std::shared_ptr<Mesh> ArmsMeshes::Casing() {
  MeshBuilder mesh;
  AddTube(mesh, 0.006f, -0.025f, 0.025f, BRASS);
  return mesh.Build("Casing");
}

// Built by hand: it needs texture coordinates for its picture.
std::shared_ptr<Mesh> ArmsMeshes::Quad() {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}});
  mesh->SetUV({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
  mesh->SetNormals({Vector3::back, Vector3::back, Vector3::back, Vector3::back});
  // Both triangles share the diagonal from corner 0 to 2 and wind the same way; their order has to
  // agree with the normals toward -z.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  return mesh;
}
