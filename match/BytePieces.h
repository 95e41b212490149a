#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The payload ids of the join-time transfer.
namespace PayloadId {
inline constexpr std::string_view PlayerData = "player-data";
inline constexpr std::string_view OfficialPrefix = "official:";
inline constexpr std::string_view HeightMapData = "heightmap-data";
inline constexpr std::string_view ColorMapData = "colormap-data";
inline constexpr std::string_view MapData = "map-data";
inline constexpr std::string_view WeatherOverride = "weather-override";
inline constexpr std::string_view GetTeam = "get-team";
inline constexpr std::string_view Done = "done";
inline constexpr std::string_view ExplosionsData = "explosions-data";
inline constexpr std::string_view DoneLoadingMap = "done-loading-map";
}  // namespace PayloadId

// One byte piece message: some bytes of a payload, the payload's whole length (the same in
// every piece of it) and the payload's id.
struct BytePiece {
  std::vector<uint8_t> _byte;
  int32_t _size = 0;
  std::string _id;
};

// How the host cuts a payload into pieces for one joiner.
struct BytePieces {
  static constexpr size_t PieceSize = 12000;
  static constexpr float PieceDelay = 0.25f;
  // The largest payload a receiver takes; the host sends nothing larger.
  static constexpr int32_t MaxPayloadSize = 64 * 1024 * 1024;

  // The pieces in sending order: full pieces of PieceSize, then the rest. The first goes at
  // once and each next one PieceDelay after the one before. A payload of at most PieceSize
  // is one piece, an empty one included. A payload above MaxPayloadSize gives no pieces
  // and a log line.
  static std::vector<BytePiece> Split(std::span<const uint8_t> payload, std::string_view id);
  // The wait after the last piece before the sending ends: a payload of several pieces that
  // ends on a full piece still waits one delay, as if for the rest.
  static float WaitAfterLast(size_t payloadSize);

  // A piece that carries only its id: size 0 and no bytes.
  static BytePiece Control(std::string_view id);
  static BytePiece Official(std::string_view mapName);
  // The weather pair travels in its one piece with size 0.
  static BytePiece WeatherPiece(std::string_view pair);

  // For an id that holds "official:": the text between its first and second ":".
  static std::optional<std::string> OfficialMapName(std::string_view id);

  static std::string Text(std::span<const uint8_t> bytes);
  static std::vector<uint8_t> Bytes(std::string_view text);
};
