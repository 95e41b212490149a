#pragma once
// A match scene's world on one engine: the terrain, the map and, when asked, the match
// controller, with helpers to step frames, make map pictures and hear the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "match/GameManager.h"
#include "world/MapManager.h"
#include "world/MapPicture.h"
#include "tests/support/FrameLoop.h"
#include "world/TerrainManager.h"

inline constexpr float FRAME = 1.f / 60.f;

inline std::vector<uint8_t> Jpeg(const MapPicture& picture) {
  Texture2D texture(picture.width, picture.height, TextureFormat::RGB24, false);
  texture.SetPixels32(picture.pixels);
  return ImageCodec::EncodeToJPG(texture, 100);
}

inline void SetPicture(Texture2D& texture, const MapPicture& picture) {
  texture.Reinitialize(picture.width, picture.height);
  texture.SetPixels32(picture.pixels);
  texture.Apply();
}

// Every line the peer logs while it lives.
struct LogLines {
  std::vector<std::string> lines;
  int id = Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); });
  ~LogLines() { Log::RemoveListener(id); }
  int Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
  }
};

struct WorldScene {
  Engine engine;
  TerrainManager* terrain = nullptr;
  MapManager* map = nullptr;
  GameManager* match = nullptr;

  // A terrain of `cells` a side, a map and, for a match, the match controller.
  explicit WorldScene(int cells = 20, bool inMatch = true) {
    Physics::DefineStandardLayers();
    if (inMatch) match = Object::Create("GameManager")->AddComponent<GameManager>();
    Object* ground = Object::Create("Terrain");
    terrain = ground->AddComponent<TerrainManager>();
    terrain->grid.xSize = terrain->grid.zSize = cells;
    map = Object::Create("MapManager")->AddComponent<MapManager>();
    engine.Frame(FRAME);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(FRAME);
  }
  // Frames until `done` holds; between frames it gives the bake's worker a millisecond.
  bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
    return FramesUntil(engine, done, maxFrames, FRAME);
  }

  // The terrain at (0, level, 0) with scale (size, height, size), built from a height map and
  // left standing with its collider baked.
  void BuildTerrain(const MapPicture& heightMap, float size = 1.f, float height = 10.f, float level = 0.f) {
    terrain->InitializeTerrain();
    SetPicture(*terrain->terrainHeightMap, heightMap);
    SetPicture(*terrain->terrainColorMap, MapPicture(heightMap.width, heightMap.height));
    terrain->TerrainTransform().SetPosition({0, level, 0});
    terrain->TerrainTransform().SetLocalScale({size, height, size});
    terrain->CreateShape();
    ASSERT_TRUE(Until([&] { return !terrain->isBakingMeshCollision && terrain->terrainMeshCol->bakedMesh(); }));
  }

  // Where a ray straight down onto the terrain's collider meets it; NaN on a miss.
  static float GroundHeight(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 1000.f, z}, Vector3::down, hit, Mathf::Infinity, 1u << Physics::TerrainLayer))
      return std::numeric_limits<float>::quiet_NaN();
    return hit.point.y;
  }
};
