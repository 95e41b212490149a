/*
 * Generates a map's four files in memory and can write them to a folder. Generate encodes the
 * height and colour pictures first, then decodes them again and builds the ground from the decoded
 * heights. Object placement, the map text and the thumbnail use that same ground, so they agree
 * with one another. MapFolderFiles holds the results, and its WriteTo fetches each file's content
 * through Bytes.
 */
#include "content/OfficialMapGenerator.h"

#include <fstream>

#include "content/DurarezeObjects.h"
#include "content/DurarezePlan.h"
#include "content/DurarezeTerrain.h"
#include "content/DurarezeThumbnail.h"
#include "content/MapGround.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "world/MapText.h"

namespace {
// JPEG is lossy, so decoding these bytes need not give back the picture passed in.
std::vector<uint8_t> Encode(const MapPicture& picture) {
  Texture2D texture(picture.width, picture.height, TextureFormat::RGB24, false);
  texture.SetPixels32(picture.pixels);
  return ImageCodec::EncodeToJPG(texture, MapFolder::PICTURE_QUALITY);
}

// What every peer will read from the file: the objects are set on the decoded heights, not on
// the heights before the picture was coded.
MapPicture Decode(std::span<const uint8_t> jpeg) {
  Texture2D texture(MapPicture::GRID_SIZE, MapPicture::GRID_SIZE, TextureFormat::RGB24, false);
  // Bytes that cannot be decoded give a fresh picture of the grid size, with no error passed to
  // the caller.
  if (!ImageCodec::LoadImage(texture, jpeg)) return MapPicture(MapPicture::GRID_SIZE, MapPicture::GRID_SIZE);
  MapPicture picture(texture.width(), texture.height());
  picture.pixels = texture.GetPixels32();
  return picture;
}

// Centres in the plan are two-dimensional: their y is the world's z, and the world's y comes from
// the ground.
MapDocument Document(const DurarezePlan& plan, const MapGround& ground, const std::vector<PlacedObject>& objects) {
  MapDocument document;
  document.terrainSize = DurarezePlan::TERRAIN_SIZE;
  document.terrainHeight = DurarezePlan::TERRAIN_HEIGHT;
  document.terrainLevel = DurarezePlan::TERRAIN_LEVEL;
  document.cloudAmount = 0.4f;
  document.cloudFeather = 0.7f;
  document.weatherCondition = WeatherCondition::morningPartlyCloudy;
  document.terrainCondition = TerrainCondition::clearCondition;
  // Flag poles are dropped onto the ground from the flag, and spawn spots are cast down from
  // the base, so both stand a little above it.
  for (const auto& flag : plan.flags)
    document.flags.push_back({std::string(flag.name),
                              {flag.centre.x, ground.HeightAt(flag.centre.x, flag.centre.y) + 1.f, flag.centre.y},
                              {0.f, flag.yaw, 0.f}});
  for (const auto& base : plan.bases)
    document.teamBases.push_back({std::string(base.name),
                                  {base.centre.x, ground.HeightAt(base.centre.x, base.centre.y) + 2.f, base.centre.y},
                                  {0.f, base.yaw, 0.f},
                                  {30.f, 1.f, 1.f}});
  // Counts across all objects, not per template, so names stay unique: templates A, A, B become
  // A_1, A_2, B_3.
  int id = 0;
  for (const PlacedObject& object : objects)
    document.objects.push_back({object.templateName + "_" + std::to_string(++id), object.position, object.rotation,
                                object.scale, object.command});
  return document;
}
}  // namespace

// A view into this object's own buffers, valid while the object lives and its contents are
// unchanged.
std::span<const uint8_t> MapFolderFiles::Bytes(MapFolder::File file) const {
  switch (file) {
    case MapFolder::File::map:
      return {reinterpret_cast<const uint8_t*>(mapText.data()), mapText.size()};
    case MapFolder::File::heightMap:
      return heightMap;
    case MapFolder::File::colorMap:
      return colorMap;
    case MapFolder::File::thumbnail:
      return thumbnail;
  }
  return {};
}

// Stops at the first failure and returns false; files replaced before that keep their new content.
// A folder that already exists is no error.
bool MapFolderFiles::WriteTo(const std::filesystem::path& folder) const {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("[OfficialMap] cannot create " + folder.string() + ": " + error.message());
    return false;
  }
  for (auto file :
       {MapFolder::File::map, MapFolder::File::heightMap, MapFolder::File::colorMap, MapFolder::File::thumbnail}) {
    const auto path = folder / std::string(MapFolder::FileName(file));
    // Written beside the target and then renamed over it, so a write that fails here leaves the
    // previous file in place.
    auto temporary = path;
    temporary += ".tmp";
    const auto bytes = Bytes(file);
    {
      // The inner block ends the stream's life, so the file is closed before it is renamed.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        Log::Error("[OfficialMap] cannot write " + temporary.string());
        return false;
      }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
      Log::Error("[OfficialMap] cannot replace " + path.string() + ": " + error.message());
      return false;
    }
  }
  return true;
}

MapFolderFiles OfficialMapGenerator::Generate() {
  const DurarezePlan& plan = DurarezePlan::Get();
  MapFolderFiles files;
  files.heightMap = Encode(DurarezeTerrain::HeightMap(plan));
  files.colorMap = Encode(DurarezeTerrain::ColorMap(plan));

  // Must follow the encoding of the height map: placing objects on the uncoded heights could leave
  // them slightly above or below the ground that is loaded.
  const MapGround ground(Decode(files.heightMap), DurarezePlan::TERRAIN_SIZE, DurarezePlan::TERRAIN_HEIGHT,
                         DurarezePlan::TERRAIN_LEVEL);
  const std::vector<PlacedObject> objects = DurarezeObjects::Place(plan, ground);
  files.mapText = MapText::Write(Document(plan, ground, objects));

  // Takes the decoded colours too, so the thumbnail shows the ground as the stored picture has it.
  const Texture2D thumbnail = DurarezeThumbnail::Render(plan, Decode(files.colorMap), ground, objects);
  files.thumbnail = ImageCodec::EncodeToJPG(thumbnail, MapFolder::THUMBNAIL_QUALITY);
  return files;
}
