/*
 * Holds the map's hand-set layout as plain numbers and answers where a point lies relative to its
 * roads, woods and pads. The plan is built once, on first use, and then shared read-only.
 * Coordinates are metres on the ground, with x east and the second value north, and the village in
 * the middle at the origin. Roads, flags and routes repeat the same points rather than refer to
 * each other, so moving one means moving the others by hand.
 */
#include "content/DurarezePlan.h"

#include <algorithm>

namespace {
// Projects p onto the line and clamps to the segment's ends. For a (0, 0), b (10, 0) and p (13,
// 4), t is 130 / 100, clamped to 1, and the distance is 5. Note that `length` is the squared
// length, which saves a root; a segment of no length gives the distance to a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float length = ab.sqrMagnitude();
  const float t = length > 0.f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / length) : 0.f;
  return Vector2::Distance(p, a + ab * t);
}

// Works on its own copy, so the caller's list keeps its order.
std::vector<Vector2> Reversed(std::vector<Vector2> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

DurarezePlan Make() {
  DurarezePlan plan;
  // The bases mirror each other through the origin, and their yaws of 90 and 270 turn them to face
  // each other.
  plan.bases = {{"Red", {-300.f, -30.f}, 90.f, 45.f}, {"Blue", {300.f, 30.f}, 270.f, 45.f}};
  plan.flags = {{"A", {-175.f, 135.f}, 90.f, 26.f},
                {"B", {-150.f, -140.f}, 90.f, 26.f},
                {"C", {0.f, 0.f}, 0.f, 30.f},
                {"D", {160.f, 145.f}, 270.f, 26.f},
                {"E", {175.f, -130.f}, 270.f, 26.f}};

  // Runs from base centre to base centre through flags A and D. The point (2, 130) is also on the
  // north-south street, so the two meet there; the southern road meets it at (-8, -130) in the
  // same way.
  const std::vector<Vector2> north = {{-300.f, -30.f}, {-265.f, 40.f},  {-225.f, 100.f}, {-175.f, 135.f},
                                      {-110.f, 152.f}, {-45.f, 140.f},  {2.f, 130.f},    {60.f, 140.f},
                                      {110.f, 150.f},  {160.f, 145.f},  {215.f, 110.f},  {262.f, 70.f},
                                      {300.f, 30.f}};
  const std::vector<Vector2> south = {{-300.f, -30.f}, {-262.f, -75.f}, {-215.f, -118.f}, {-150.f, -140.f},
                                      {-80.f, -138.f}, {-8.f, -130.f},  {60.f, -128.f},   {120.f, -120.f},
                                      {175.f, -130.f}, {225.f, -100.f}, {265.f, -50.f},   {300.f, 30.f}};
  // The order matters: the object layout takes the first two as the village streets and lines them
  // with houses and lights. The last value is the full width.
  plan.roads = {
      {{{-372.f, -32.f}, {-300.f, -30.f}, {-230.f, -22.f}, {-150.f, -12.f}, {-70.f, -4.f}, {0.f, 0.f},
        {70.f, 5.f}, {150.f, 12.f}, {230.f, 22.f}, {300.f, 30.f}, {372.f, 32.f}},
       8.f},
      {{{4.f, -372.f}, {0.f, -250.f}, {-8.f, -130.f}, {-4.f, -60.f}, {0.f, 0.f}, {6.f, 60.f}, {2.f, 130.f},
        {-6.f, 250.f}, {0.f, 372.f}},
       7.f},
      {north, 6.f},
      {south, 6.f},
  };

  plan.village = {0.f, 0.f};
  plan.villageRadius = 95.f;
  plan.squareRadius = 18.f;

  // The tree name must be one the footprint table knows, or the trees would keep no distance from
  // each other.
  plan.woods = {{{-215.f, -235.f}, 85.f, "Tree_A"}, {{228.f, 238.f}, 78.f, "Tree_B"},
                {{-255.f, 205.f}, 55.f, "Tree_B"},  {{245.f, -228.f}, 60.f, "Tree_A"},
                {{-80.f, 255.f}, 50.f, "Tree_A"},   {{90.f, -255.f}, 50.f, "Tree_A"},
                {{-92.f, -72.f}, 26.f, "Tree_A"},   {{96.f, 78.f}, 26.f, "Tree_A"}};

  // These are placed as written, with no test for overlap, so a new entry has to be checked by
  // hand against its neighbours and the roads. The smoke shares its wreck's exact position on
  // purpose.
  plan.fixtures = {
      // A: the farm on the north-west slope.
      {"Barn_A", {-186.f, 160.f}, 195.f},
      {"House_B", {-160.f, 112.f}, 15.f},
      {"Well_A", {-160.f, 152.f}, 0.f},
      {"Fence_Wood", {-203.f, 150.f}, 90.f},
      {"Fence_Wood", {-203.f, 146.f}, 90.f},
      {"Fence_Wood", {-168.f, 172.f}, 15.f},
      {"Fence_Wood", {-164.f, 173.f}, 15.f},
      {"Sandbags_A", {-168.f, 127.f}, 75.f},
      {"Sandbags_A", {-183.f, 144.f}, 75.f},
      // B: the ruined mill by the southern wood.
      {"House_B", {-140.f, -162.f}, 5.f},
      {"Wall_Brick", {-170.f, -160.f}, 20.f},
      {"Wall_Brick", {-128.f, -118.f}, 0.f},
      {"Wall_Garden", {-158.f, -120.f}, 10.f},
      {"Sandbags_A", {-150.f, -130.f}, 90.f},
      {"Sandbags_A", {-139.f, -150.f}, 90.f},
      // D: the north-eastern crossroads.
      {"House_A", {140.f, 168.f}, 175.f},
      {"House_B", {186.f, 166.f}, 200.f},
      {"Wall_Brick", {172.f, 124.f}, 30.f},
      {"Sandbags_A", {152.f, 137.f}, 265.f},
      {"Sandbags_A", {168.f, 153.f}, 265.f},
      // E: the farm on the south-east slope.
      {"Barn_A", {186.f, -155.f}, 10.f},
      {"House_B", {160.f, -107.f}, 190.f},
      {"Well_A", {150.f, -150.f}, 0.f},
      {"Fence_Wood", {200.f, -170.f}, 100.f},
      {"Fence_Wood", {199.f, -174.f}, 100.f},
      {"Sandbags_A", {168.f, -118.f}, 80.f},
      {"Sandbags_A", {182.f, -138.f}, 80.f},
      // Tanks knocked out on the roads, some still burning.
      {"Vehicle_Wreck_A", {-75.f, -12.f}, 75.f},
      {"Particle_Smoke_Long", {-75.f, -12.f}, 0.f},
      {"Corpse_A", {-70.f, -17.5f}, 40.f},
      {"Vehicle_Wreck_B", {84.f, 13.f}, 255.f},
      {"Corpse_A", {79.f, 18.f}, 300.f},
      {"Vehicle_Wreck_B", {125.f, 141.f}, 100.f},
      {"Particle_Smoke_Long", {125.f, 141.f}, 0.f},
      {"Vehicle_Wreck_A", {-205.f, -104.f}, 130.f},
      {"Corpse_A", {-199.f, -99.f}, 10.f},
      // C: the village square.
      {"Well_A", {10.f, -9.f}, 0.f},
      {"Wall_Brick", {-13.f, 13.f}, 315.f},
      {"Wall_Brick", {13.f, 13.f}, 45.f},
      {"Wall_Brick", {-13.f, -13.f}, 45.f},
      {"Sandbags_A", {-6.f, 9.f}, 0.f},
      {"Sandbags_A", {7.f, 8.f}, 90.f},
  };

  // Each route runs between the two bases; a team walks it from its own end.
  const std::vector<Vector2> northRoute = {{-265.f, 40.f}, {-225.f, 100.f}, {-175.f, 135.f}, {-110.f, 152.f},
                                           {-45.f, 140.f}, {2.f, 130.f},    {60.f, 140.f},    {110.f, 150.f},
                                           {160.f, 145.f}, {215.f, 110.f},  {262.f, 70.f}};
  // The inner points of the main road, without the bases and the stretches behind them; the
  // northern and southern routes follow their roads likewise.
  const std::vector<Vector2> centreRoute = {{-230.f, -22.f}, {-150.f, -12.f}, {-70.f, -4.f}, {0.f, 0.f},
                                            {70.f, 5.f},     {150.f, 12.f},   {230.f, 22.f}};
  const std::vector<Vector2> southRoute = {{-262.f, -75.f}, {-215.f, -118.f}, {-150.f, -140.f}, {-80.f, -138.f},
                                           {-8.f, -130.f},  {60.f, -128.f},   {120.f, -120.f},  {175.f, -130.f},
                                           {225.f, -100.f}, {265.f, -50.f}};
  // Puts a team's own starting point in front of a shared route. `route` is a copy, so the lists
  // can be used again for the other team.
  const auto from = [](Vector2 start, std::vector<Vector2> route) {
    route.insert(route.begin(), start);
    return route;
  };
  // Blue's routes are reversed first and given their start afterwards; the other way round the
  // start would end up last, and the path would begin at the far end.
  plan.routes = {{"Red", from({-285.f, -10.f}, northRoute)},
                 {"Red", from({-282.f, -28.f}, centreRoute)},
                 {"Red", from({-285.f, -50.f}, southRoute)},
                 {"Blue", from({285.f, 50.f}, Reversed(northRoute))},
                 {"Blue", from({282.f, 28.f}, Reversed(centreRoute))},
                 {"Blue", from({285.f, 10.f}, Reversed(southRoute))}};
  return plan;
}
}  // namespace

// The local static is built on the first call, and the returned reference stays valid for the rest
// of the run.
const DurarezePlan& DurarezePlan::Get() {
  static const DurarezePlan plan = Make();
  return plan;
}

// Distance goes to the road's centre line, and the half width comes with it so that callers can
// work out the gap to the edge. On a tie the road listed first wins: at the village crossing that
// is the 8 m main road, with a half width of 4.
DurarezePlan::RoadDistance DurarezePlan::NearestRoad(Vector2 point) const {
  RoadDistance nearest;
  for (const Road& road : roads)
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
      const float d = DistanceToSegment(point, road.points[i], road.points[i + 1]);
      if (d < nearest.distance) nearest = {d, road.width * 0.5f};
    }
  return nearest;
}

// Tests against the wood's full circle, `margin` metres wider, not the ragged edge its trees end
// up with.
bool DurarezePlan::InWood(Vector2 point, float margin) const {
  return std::any_of(woods.begin(), woods.end(), [&](const Wood& wood) {
    return Vector2::Distance(point, wood.centre) < wood.radius + margin;
  });
}

// Bases and flags both count as pads. With a margin of 10 m, a point less than 30 + 10 = 40 m from
// flag C is on its pad.
bool DurarezePlan::OnPad(Vector2 point, float margin) const {
  const auto near = [&](const Site& site) { return Vector2::Distance(point, site.centre) < site.padRadius + margin; };
  return std::any_of(bases.begin(), bases.end(), near) || std::any_of(flags.begin(), flags.end(), near);
}
