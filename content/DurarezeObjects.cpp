/*
 * Turns the map's plan into a flat list of objects, each set on the ground and rounded for the map
 * text. The stages run in a fixed order and share two lists: the objects placed so far, and the
 * circles of ground that some of them keep clear of others. Hand-set fixtures go down first
 * without asking; generated houses, hedges and trees then test their spot against the roads and
 * those circles, and are left out where it is taken. Variety comes from a hash of the slot or from
 * a generator with a fixed seed, so the same plan and ground give the same map again.
 */
#include "content/DurarezeObjects.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "world/ObjectCommand.h"

namespace {
// The ground each template covers; sizes follow the templates' models (roofs overhang their
// walls by 0.4 m).
const std::map<std::string_view, DurarezeObjects::Footprint, std::less<>> FOOTPRINTS = {
    {"Tree_A", {2.9f, 2.9f, 1.5f, true, {0.17f, 0.33f, 0.14f}}},
    {"Tree_B", {2.4f, 2.4f, 1.3f, true, {0.10f, 0.24f, 0.13f}}},
    {"Bush_A", {1.5f, 1.8f, 1.5f, true, {0.22f, 0.40f, 0.17f}}},
    {"Bush_B", {1.6f, 20.f, 0.f, false, {0.18f, 0.34f, 0.14f}}},
    {"Fence_Wood", {2.05f, 0.1f, 2.f, false, {0.42f, 0.31f, 0.20f}}},
    {"Hedgehog_A", {0.95f, 0.95f, 1.3f, false, {0.20f, 0.20f, 0.22f}}},
    {"StreetLight_A", {0.2f, 0.2f, 0.6f, true, {0.15f, 0.15f, 0.15f}}},
    {"Well_A", {1.1f, 1.1f, 1.8f, true, {0.50f, 0.50f, 0.50f}}},
    {"Sandbags_A", {2.f, 0.4f, 2.f, false, {0.66f, 0.60f, 0.44f}}},
    {"Vehicle_Wreck_A", {1.65f, 3.5f, 4.f, false, {0.20f, 0.19f, 0.17f}}},
    {"Vehicle_Wreck_B", {1.35f, 2.95f, 3.4f, false, {0.20f, 0.19f, 0.17f}}},
    {"House_A", {4.4f, 5.4f, 7.f, false, {0.55f, 0.24f, 0.18f}}},
    {"House_B", {3.4f, 3.9f, 5.2f, false, {0.30f, 0.32f, 0.36f}}},
    {"Barn_A", {5.4f, 7.4f, 9.2f, false, {0.33f, 0.26f, 0.20f}}},
    {"Wall_Brick", {3.f, 0.2f, 3.f, false, {0.60f, 0.33f, 0.25f}}},
    {"Wall_Garden", {2.f, 0.18f, 2.f, false, {0.58f, 0.55f, 0.50f}}},
    {"Cube_Scalable", {0.5f, 0.5f, 0.5f, false, {0.55f, 0.55f, 0.52f}}},
};

// Fixed so that a rebuild does not move the woods. Another value gives other trees and loose
// bushes, while the choice of house for a slot comes from Hash and does not depend on it.
constexpr int LAYOUT_SEED = 1944;
// Bots walk a path's points in order; they should never be far apart.
constexpr float PATH_STEP = 25.f;
// Metres along the road between house slots, not a promise that neighbours fit. Two House_A need 7
// + 7 = 14 m and do; a Barn_A beside a House_A needs 9.2 + 7 = 16.2 m, but on a straight road
// their centres are only about 15.1 m apart, so the later one is skipped.
constexpr float HOUSE_SPACING = 15.f;
constexpr float STREET_LIGHT_SPACING = 30.f;
// Grid step of a wood. With up to 4 m of jitter on each axis two neighbours can come within 3 m,
// which is why each tree is still tested with Free.
constexpr float TREE_SPACING = 11.f;
// Must stay twice the halfDepth of Bush_B (20 m), since HedgeFits samples this length while
// AddLying tilts by the footprint.
constexpr float HEDGE_LENGTH = 40.f;
// Tries, not a guaranteed number: a refused bush is not tried again elsewhere.
constexpr int BUSHES_A_WOOD = 14;
const std::array<std::string_view, 3> HOUSES = {"House_A", "House_B", "Barn_A"};
constexpr std::string_view BASE_WALL_COLOR = "color{0.55,0.55,0.52,1.00}";
const Vector3 BASE_WALL_SCALE{9.f, 2.2f, 1.2f};

// Rounds to two decimals. The second step turns a negative zero into plain zero: -0.004 rounds to
// -0, which would otherwise be kept with its sign.
float Round2(float v) {
  const float r = std::round(v * 100.f) / 100.f;
  return r == 0.f ? 0.f : r;
}

Vector3 Round2(Vector3 v) { return {Round2(v.x), Round2(v.y), Round2(v.z)}; }

// Wraps into [0, 360), so -3 becomes 357. Rounding comes after the wrap and can lift 359.996 to
// 360, hence the last check.
float Angle360(float degrees) {
  const float r = Round2(Mathf::Repeat(degrees, 360.f));
  return r >= 360.f ? 0.f : r;
}

// The ground direction a yaw faces: 0 north (+z), 90 east (+x).
Vector2 Facing(float yaw) { return {Mathf::Sin(yaw * Mathf::Deg2Rad), Mathf::Cos(yaw * Mathf::Deg2Rad)}; }
// The yaw's right hand on the ground.
Vector2 RightOf(float yaw) { return {Mathf::Cos(yaw * Mathf::Deg2Rad), -Mathf::Sin(yaw * Mathf::Deg2Rad)}; }
// The inverse of Facing: x goes first because yaw is counted from +z, so (1, 0) gives 90. The
// result may be negative; Angle360 wraps it when the object is added.
float YawOf(Vector2 facing) { return Mathf::Atan2(facing.x, facing.y) * Mathf::Rad2Deg; }

// Mixes three small integers into a repeatable number. Unlike a draw from random_, the result does
// not depend on how many choices came before, so refusing one house does not change the next. The
// arithmetic is unsigned, so overflow wraps and a side of -1 is a valid input.
uint32_t Hash(int a, int b, int c) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
               static_cast<uint32_t>(c) * 83492791u;
  // Folds high bits down into the low ones, which decide the small remainders the callers take.
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// A circle of ground that is taken; its centre is in x and z.
struct Disc {
  Vector2 centre;
  float radius;
};

// Holds the state of a single layout run. It keeps references to the plan and the ground, so both
// must outlive it, and Run moves the result out, so an instance is good for one run.
class Layout {
 public:
  Layout(const DurarezePlan& plan, const MapGround& ground) : plan_(plan), ground_(ground), random_(LAYOUT_SEED) {}

  // The order decides who gives way: a stage sees the circles of those before it. Swapping stages
  // also changes the order of draws from random_, which the hedges' bushes and the woods share.
  std::vector<PlacedObject> Run() {
    PlaceFixtures();
    PlaceVillage();
    PlaceBaseDefences();
    PlaceRoadBlocks();
    PlaceHedges();
    PlaceWoods();
    PlaceBotPaths();
    return std::move(objects_);
  }

 private:
  static DurarezeObjects::Footprint Of(std::string_view name) { return DurarezeObjects::FootprintOf(name); }

  // Ground points are Vector2 with y holding the world's z.
  float Ground(Vector2 p) const { return ground_.HeightAt(p.x, p.y); }

  // The lowest ground under a footprint, so no corner floats.
  float LowestUnder(std::string_view name, Vector2 centre, float yaw) const {
    const auto fp = Of(name);
    float lowest = Ground(centre);
    const Vector2 right = RightOf(yaw) * fp.halfWidth, ahead = Facing(yaw) * fp.halfDepth;
    // Samples the four corners besides the centre; a dip between them is not seen.
    for (float i : {-1.f, 1.f})
      for (float j : {-1.f, 1.f}) lowest = Mathf::Min(lowest, Ground(centre + right * i + ahead * j));
    return lowest;
  }

  // The footprint's corners in order round the rectangle, at the template's unscaled size.
  std::array<Vector2, 4> Corners(std::string_view name, Vector2 centre, float yaw) const {
    const auto fp = Of(name);
    const Vector2 right = RightOf(yaw) * fp.halfWidth, ahead = Facing(yaw) * fp.halfDepth;
    return {centre - right - ahead, centre + right - ahead, centre + right + ahead, centre - right + ahead};
  }

  // True when the centre and the four corners each lie at least `margin` beyond the edge of their
  // nearest road. For a road 8 m wide and a margin of 1.5 m that means 5.5 m from its centre line.
  bool ClearOfRoads(std::string_view name, Vector2 centre, float yaw, float margin) const {
    for (Vector2 corner : Corners(name, centre, yaw)) {
      const auto road = plan_.NearestRoad(corner);
      if (road.distance < road.halfWidth + margin) return false;
    }
    // The centre is tested too, because a road can pass under the middle of a wide footprint and
    // miss its corners.
    const auto road = plan_.NearestRoad(centre);
    return road.distance >= road.halfWidth + margin;
  }

  // Whether a circle of `radius` overlaps none of the taken ones; circles that just touch are
  // allowed. Objects with no spacing, such as hedges, leave no circle and are not noticed here.
  bool Free(Vector2 p, float radius) const {
    for (const Disc& disc : taken_)
      if (Vector2::Distance(p, disc.centre) < radius + disc.radius) return false;
    return true;
  }

  // Whether the point is more than `margin` metres inside the map's square edge, on both axes.
  bool Inside(Vector2 p, float margin) const {
    return Mathf::Abs(p.x) < DurarezePlan::HALF_EXTENT - margin && Mathf::Abs(p.y) < DurarezePlan::HALF_EXTENT - margin;
  }

  // The single way into the result: the other placing methods end here. It rounds what is stored
  // and claims the object's circle, but does not check whether the spot is free, so callers that
  // care must ask Free first.
  void Add(std::string_view name, Vector3 position, Vector3 rotation, Vector3 scale = Vector3::one,
           std::optional<std::string> command = std::nullopt) {
    objects_.push_back({std::string(name),
                        Round2(position),
                        {Angle360(rotation.x), Angle360(rotation.y), Angle360(rotation.z)},
                        Round2(scale),
                        std::move(command)});
    // Spacing grows with the larger ground scale: a base wall is 0.5 x 9 = 4.5 m. Templates
    // without a footprint have zero spacing and claim nothing.
    const float spacing = Of(name).spacing * Mathf::Max(scale.x, scale.z);
    if (spacing > 0.f) taken_.push_back({{position.x, position.z}, spacing});
  }

  // Upright on the lowest ground under it, sunk a little so it never floats.
  void AddStanding(std::string_view name, Vector2 p, float yaw, float sink, Vector3 scale = Vector3::one) {
    // LowestUnder measures the unscaled footprint, which fits as the callers here leave the scale
    // at one.
    Add(name, {p.x, LowestUnder(name, p, yaw) - sink, p.y}, {0.f, yaw, 0.f}, scale);
  }

  // Tilted to the ground's slope along it, and across it when `tiltAcross`: a wreck lies on
  // the land, a hedge follows it but grows upright. Set low enough that no part of its
  // footprint floats where the ground bulges under it.
  void AddLying(std::string_view name, Vector2 p, float yaw, float sink, bool tiltAcross) {
    const auto fp = Of(name);
    const Vector2 ahead = Facing(yaw) * fp.halfDepth, right = RightOf(yaw) * fp.halfWidth;
    // Height gained from the back end to the front; `fall` is the height lost from the left side
    // to the right.
    const float rise = Ground(p + ahead) - Ground(p - ahead);
    const float fall = tiltAcross ? Ground(p - right) - Ground(p + right) : 0.f;
    float lowest = Ground(p);
    // Finds the highest centre that keeps the tilted base at or below each sample. A sample's own
    // offset on the tilted plane is taken off its ground height: with a rise of 2 m the front end
    // sits 1 m above the centre, so ground at 11 m there allows a centre of 10 m. Steps of 0.25
    // are exact in binary, so t does reach 1.
    for (float t = -1.f; t <= 1.f; t += 0.25f)
      for (float u : {-1.f, 0.f, 1.f})
        lowest = Mathf::Min(lowest, Ground(p + ahead * t + right * u) - t * rise * 0.5f + u * fall * 0.5f);
    // A rise of 2 m along a 40 m hedge gives a pitch of about -2.86 degrees, stored as 357.14.
    const float pitch = -Mathf::Atan2(rise, 2.f * fp.halfDepth) * Mathf::Rad2Deg;
    const float roll = -Mathf::Atan2(fall, 2.f * fp.halfWidth) * Mathf::Rad2Deg;
    Add(name, {p.x, lowest - sink, p.y}, {pitch, yaw, roll});
  }

  // Fixtures go exactly where the plan says, with no test against roads or each other. Running
  // first lets their circles hold the generated objects off. Bodies and smoke have no footprint,
  // so they take the ground height at their own point and claim no space.
  void PlaceFixtures() {
    for (const auto& fixture : plan_.fixtures) {
      const std::string_view name = fixture.templateName;
      if (name.starts_with("Vehicle_Wreck"))
        AddLying(name, fixture.position, fixture.yaw, 0.15f, true);
      else if (name == "Corpse_A" || name == "Particle_Smoke_Long")
        Add(name, {fixture.position.x, Ground(fixture.position), fixture.position.y}, {0.f, fixture.yaw, 0.f});
      else
        AddStanding(name, fixture.position, fixture.yaw,
                    name.starts_with("House") || name.starts_with("Barn") ? 0.15f : 0.05f);
    }
  }

  // Houses face the main road and the valley street on both sides, with a fence behind each
  // and street lights along the kerb; the square around the middle flag stays open.
  void PlaceVillage() {
    // Roads are taken by index, so the first two entries of the plan's roads must remain the
    // village streets.
    for (int roadIndex : {0, 1}) {
      const auto& road = plan_.roads[roadIndex];
      const float half = road.width * 0.5f;
      int slot = 0;
      WalkRoad(road, HOUSE_SPACING, [&](Vector2 p, Vector2 along) {
        const float fromCentre = Vector2::Distance(p, plan_.village);
        // Counted before the distance test, so a slot's number, and with it the hash, depends on
        // its place along the road alone.
        ++slot;
        // With the plan's radii of 95 and 18 m, houses stand between 30 and 90 m from the village
        // centre.
        if (fromCentre > plan_.villageRadius - 5.f || fromCentre < plan_.squareRadius + 12.f) return;
        for (int side : {1, -1}) {
          // Four picks in ten give House_A, five give House_B and one gives Barn_A.
          const uint32_t pick = Hash(roadIndex, slot, side) % 10;
          const std::string_view name = HOUSES[pick < 4 ? 0 : (pick < 9 ? 1 : 2)];
          const auto fp = Of(name);
          const Vector2 outward = Vector2::Perpendicular(along) * static_cast<float>(side);
          // Leaves 3.5 m between road edge and house front whatever the depth: on the 8 m road a
          // House_A is centred 4 + 3.5 + 5.4 = 12.9 m out.
          const Vector2 centre = p + outward * (half + 3.5f + fp.halfDepth);
          const float yaw = YawOf(-outward);
          // The road test also drops houses that would reach into the other street near the
          // crossing.
          if (!ClearOfRoads(name, centre, yaw, 1.5f) || !Free(centre, fp.spacing)) continue;
          AddStanding(name, centre, yaw, 0.15f);
          const Vector2 fence = centre + outward * (fp.halfDepth + 5.f);
          // Three pieces, 4 m apart and 4.1 m long, join into one line. Each asks for 1.5 m on top
          // of the 2 m its neighbour claimed; asking for more than 2 m would make the pieces
          // refuse each other.
          for (float k : {-1.f, 0.f, 1.f}) {
            const Vector2 at = fence + RightOf(yaw) * (4.f * k);
            if (ClearOfRoads("Fence_Wood", at, yaw, 1.f) && Free(at, 1.5f)) AddStanding("Fence_Wood", at, yaw, 0.1f);
          }
        }
      });
      int light = 0;
      WalkRoad(road, STREET_LIGHT_SPACING, [&](Vector2 p, Vector2 along) {
        const float fromCentre = Vector2::Distance(p, plan_.village);
        // Sides alternate along the road; the count also advances at points that get no light.
        const float side = (light++ % 2 == 0) ? 1.f : -1.f;
        if (fromCentre > plan_.villageRadius || fromCentre < plan_.squareRadius) return;
        const Vector2 at = p + Vector2::Perpendicular(along) * (side * (half + 1.2f));
        if (Free(at, 0.6f) && plan_.NearestRoad(at).distance > plan_.NearestRoad(at).halfWidth + 0.8f)
          AddStanding("StreetLight_A", at, YawOf(-Vector2::Perpendicular(along) * side), 0.05f);
      });
    }
  }

  // Calls `visit` every `step` metres along a road with the point and the road's direction.
  template <class Visit>
  static void WalkRoad(const DurarezePlan::Road& road, float step, Visit&& visit) {
    // The first visit is half a step in, so nothing lands on the road's very end.
    float due = step * 0.5f;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
      const Vector2 a = road.points[i], b = road.points[i + 1];
      const float length = Vector2::Distance(a, b);
      const Vector2 along = (b - a) / length;
      for (; due <= length; due += step) visit(a + along * due, along);
      // Carries the remainder over a bend to keep the spacing even. With a step of 30 and a
      // segment of 50, visits fall at 15 and 45, and the next is 75 - 50 = 25 m into the following
      // segment.
      due -= length;
    }
  }

  // Concrete walls flank the road out of each base, with sandbags and tank traps further out,
  // clear of the line the soldiers spawn along.
  void PlaceBaseDefences() {
    for (const auto& base : plan_.bases) {
      const Vector2 ahead = Facing(base.yaw), right = RightOf(base.yaw);
      for (float k : {-1.f, 1.f}) {
        // The walls are 9 m wide and centred 13 m to either side, which leaves a 17 m gap for the
        // road.
        const Vector2 at = base.centre + ahead * 22.f + right * (13.f * k);
        // Lifted by half its height because the position is the cube's middle, then sunk 0.4 m:
        // 1.8 m of the 2.2 m shows above the ground at the centre.
        Add("Cube_Scalable", {at.x, Ground(at) + BASE_WALL_SCALE.y * 0.5f - 0.4f, at.y}, {0.f, base.yaw, 0.f},
            BASE_WALL_SCALE, std::string(BASE_WALL_COLOR));
        AddStanding("Sandbags_A", base.centre + ahead * 30.f + right * (22.f * k), base.yaw, 0.05f);
        for (float spread : {12.f, 24.f})
          AddStanding("Hedgehog_A", base.centre + ahead * 45.f + right * (spread * k), base.yaw + 20.f * k, 0.1f);
      }
    }
  }

  // Tank traps on the verges where the two streets leave the village.
  void PlaceRoadBlocks() {
    for (int roadIndex : {0, 1}) {
      const auto& road = plan_.roads[roadIndex];
      const float half = road.width * 0.5f;
      WalkRoad(road, 1.f, [&](Vector2 p, Vector2 along) {
        const float d = Vector2::Distance(p, plan_.village);
        // Walking in 1 m steps, this keeps the points within half a metre of 105 m from the
        // village centre, which the road passes once on each way out.
        if (Mathf::Abs(d - (plan_.villageRadius + 10.f)) >= 0.5f) return;
        int turn = 0;
        for (float offset : {half + 1.5f, half + 4.f, -(half + 1.5f), -(half + 4.f)}) {
          const Vector2 at = p + Vector2::Perpendicular(along) * offset;
          if (Free(at, 1.3f)) AddStanding("Hedgehog_A", at, YawOf(along) + 25.f * static_cast<float>(turn), 0.1f);
          ++turn;
        }
      });
    }
  }

  // Hedges run along the field lines, each 40 m long and centred on its field's side, leaving
  // gaps at the corners; none crosses a road, a wood, a pad or the village.
  void PlaceHedges() {
    const int lines = static_cast<int>(2.f * DurarezePlan::HALF_EXTENT / plan_.fieldSide) + 1;
    for (int along = 0; along < 2; ++along)
      for (int line = 0; line < lines; ++line)
        for (int cell = 0; cell + 1 < lines; ++cell) {
          // `along` 0 gives hedges running north at a fixed x, 1 gives hedges running east at a
          // fixed z.
          const float fixed = plan_.fieldOrigin + plan_.fieldSide * static_cast<float>(line);
          const float middle = plan_.fieldOrigin + plan_.fieldSide * (static_cast<float>(cell) + 0.5f);
          const Vector2 centre = along == 0 ? Vector2(fixed, middle) : Vector2(middle, fixed);
          const float yaw = along == 0 ? 0.f : 90.f;
          // The hash leaves out about one hedge in four to open the fields, and comes first as it
          // is far cheaper than HedgeFits.
          if (Hash(along, line, cell) % 4 == 0 || !HedgeFits(centre, Facing(yaw))) continue;
          AddLying("Bush_B", centre, yaw, 0.4f, false);
          // The shifted last argument gives a choice separate from the one above. The bush stands
          // 1.5 m past the hedge's end, 21.5 m from its centre.
          if (Hash(line, cell, along + 7) % 2 == 0) {
            const Vector2 end = centre + Facing(yaw) * (HEDGE_LENGTH * 0.5f + 1.5f);
            if (Free(end, 1.5f)) AddBushAt(end);
          }
        }
  }

  // Tests nine points 5 m apart, from end to end of the hedge; one bad point refuses the whole
  // hedge.
  bool HedgeFits(Vector2 centre, Vector2 along) const {
    float lowest = 1e9f, highest = -1e9f;
    for (int i = -4; i <= 4; ++i) {
      const Vector2 p = centre + along * (HEDGE_LENGTH * 0.125f * static_cast<float>(i));
      const auto road = plan_.NearestRoad(p);
      if (!Inside(p, 40.f) || plan_.InWood(p, 6.f) || plan_.OnPad(p, 10.f) ||
          Vector2::Distance(p, plan_.village) < plan_.villageRadius + 10.f || road.distance < road.halfWidth + 4.f ||
          !Free(p, 2.f))
        return false;
      lowest = Mathf::Min(lowest, Ground(p));
      highest = Mathf::Max(highest, Ground(p));
    }
    // A hedge is one straight piece, so ground that varies by 6 m or more along it would bury much
    // of it.
    return highest - lowest < 6.f;
  }

  // Takes its size, then its heading, from random_, so an extra bush anywhere shifts what later
  // bushes and trees get. Callers test the spot first.
  void AddBushAt(Vector2 p) {
    const float s = random_.Range(0.8f, 1.2f);
    Add("Bush_A", {p.x, Ground(p) - 0.2f, p.y}, {0.f, static_cast<float>(random_.Range(0, 360)), 0.f}, {s, s, s});
  }

  // Trees on a jittered grid, thinning towards each wood's ragged edge, and bushes round it.
  void PlaceWoods() {
    for (const auto& wood : plan_.woods) {
      // A radius of 85 m gives 7 cells each way, or 15 x 15 candidates; the distance test below
      // cuts the square to the wood's shape.
      const int cells = static_cast<int>(wood.radius / TREE_SPACING);
      for (int gz = -cells; gz <= cells; ++gz)
        for (int gx = -cells; gx <= cells; ++gx) {
          // Drawn before the tests, so a refused cell uses up its jitter too; size and tilt are
          // drawn for kept trees only.
          const Vector2 jitter(random_.Range(-4.f, 4.f), random_.Range(-4.f, 4.f));
          const Vector2 p =
              wood.centre + Vector2(static_cast<float>(gx), static_cast<float>(gz)) * TREE_SPACING + jitter;
          // The noise moves the edge between about 80% and 100% of the radius. It varies smoothly
          // over some 20 m, so neighbouring trees share a similar edge and it looks ragged in
          // patches.
          const float edge = wood.radius * (0.8f + 0.2f * Mathf::PerlinNoise(p.x / 20.f + 3.3f, p.y / 20.f + 8.1f));
          const auto road = plan_.NearestRoad(p);
          if (Vector2::Distance(p, wood.centre) > edge || !Inside(p, 30.f) || plan_.OnPad(p, 4.f) ||
              road.distance < road.halfWidth + 3.f || !Free(p, Of(wood.tree).spacing))
            continue;
          const float s = random_.Range(0.8f, 1.3f);
          const Vector3 rotation(static_cast<float>(random_.RangeInclusive(-3, 3)),
                                 static_cast<float>(random_.Range(0, 360)),
                                 static_cast<float>(random_.RangeInclusive(-3, 3)));
          Add(wood.tree, {p.x, Ground(p) - 0.3f, p.y}, rotation, {s, s, s});
        }
      for (int i = 0; i < BUSHES_A_WOOD; ++i) {
        const float angle = random_.Range(0.f, 2.f * Mathf::PI);
        // A ring from just inside the wood's radius to a tenth beyond it.
        const Vector2 p =
            wood.centre + Vector2(Mathf::Cos(angle), Mathf::Sin(angle)) * (wood.radius * random_.Range(0.95f, 1.1f));
        const auto road = plan_.NearestRoad(p);
        if (Inside(p, 30.f) && !plan_.OnPad(p, 4.f) && road.distance > road.halfWidth + 2.f && Free(p, 1.5f))
          AddBushAt(p);
      }
    }
  }

  // Each path starts at its route's first point, near its team's base, so it belongs to that
  // team; its points follow the route every 25 m at most, half a metre above the ground.
  void PlaceBotPaths() {
    // A route needs at least one waypoint, since its first is read unchecked.
    for (const auto& route : plan_.routes) {
      const Vector2 start = route.waypoints.front();
      // Rounded before the points are made relative to it, so that they are measured from the very
      // origin the map stores.
      const Vector3 origin = Round2(Vector3(start.x, Ground(start) + 0.5f, start.y));
      std::vector<Vector3> points;
      const auto addPoint = [&](Vector2 p) { points.push_back(Vector3(p.x, Ground(p) + 0.5f, p.y) - origin); };
      addPoint(start);
      for (size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
        const Vector2 a = route.waypoints[i], b = route.waypoints[i + 1];
        // A 60 m stretch gets 3 steps of 20 m. At least one step is taken, so two equal waypoints
        // do not lead to a division by zero. k starts at 1 because the previous point is already
        // in the list.
        const int steps = Mathf::Max(1, Mathf::CeilToInt(Vector2::Distance(a, b) / PATH_STEP));
        for (int k = 1; k <= steps; ++k)
          addPoint(Vector2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)));
      }
      Add("Path_Bot", origin, Vector3::zero, Vector3::one, ObjectCommand::PathPointsText(points));
    }
  }

  const DurarezePlan& plan_;
  const MapGround& ground_;
  RandomSource random_;
  std::vector<PlacedObject> objects_;
  // Grows with each object that has spacing and is never thinned out; Free scans it whole.
  std::vector<Disc> taken_;
};
}  // namespace

// An unknown name gives a footprint of zeros: it claims no space and tests as a single point.
DurarezeObjects::Footprint DurarezeObjects::FootprintOf(std::string_view templateName) {
  const auto it = FOOTPRINTS.find(templateName);
  return it == FOOTPRINTS.end() ? Footprint{} : it->second;
}

std::vector<PlacedObject> DurarezeObjects::Place(const DurarezePlan& plan, const MapGround& ground) {
  return Layout(plan, ground).Run();
}
