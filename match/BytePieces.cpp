/*
 * Builds the byte pieces sent to a joiner and reads some of them back. Split cuts a payload into
 * pieces, and WaitAfterLast gives the pause that follows them. Control, Official and WeatherPiece
 * each make a single piece with size 0, and OfficialMapName recovers the name that Official put in
 * the id.
 */
#include "match/BytePieces.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

std::vector<BytePiece> BytePieces::Split(std::span<const uint8_t> payload, std::string_view id) {
  std::vector<BytePiece> pieces;
  if (payload.size() > static_cast<size_t>(MaxPayloadSize)) {
    Log::Warning("[ServerUtillity] " + std::string(id) + " of " + std::to_string(payload.size()) +
                 " bytes is too large to send.");
    return pieces;
  }
  // The limit check above keeps this cast in range.
  const auto size = static_cast<int32_t>(payload.size());
  size_t offset = 0;
  // The body runs once even for an empty payload, which therefore still yields a piece. 25000
  // bytes give pieces of 12000, 12000 and 1000, each stating size 25000.
  do {
    const size_t length = std::min(PieceSize, payload.size() - offset);
    const auto bytes = payload.subspan(offset, length);
    pieces.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), size, std::string(id)});
    offset += length;
  } while (offset < payload.size());
  return pieces;
}

float BytePieces::WaitAfterLast(size_t payloadSize) {
  // 24000 bytes wait 0.25 s; 12000 and 25000 do not wait.
  return payloadSize > PieceSize && payloadSize % PieceSize == 0 ? PieceDelay : 0.f;
}

BytePiece BytePieces::Control(std::string_view id) { return {{}, 0, std::string(id)}; }

BytePiece BytePieces::Official(std::string_view mapName) {
  return Control(std::string(PayloadId::OfficialPrefix) + std::string(mapName));
}

BytePiece BytePieces::WeatherPiece(std::string_view pair) {
  return {Bytes(pair), 0, std::string(PayloadId::WeatherOverride)};
}

std::optional<std::string> BytePieces::OfficialMapName(std::string_view id) {
  if (!StringUtil::Contains(id, PayloadId::OfficialPrefix)) return std::nullopt;
  const size_t first = id.find(':');
  const size_t second = id.find(':', first + 1);
  // "official:Name:extra" gives "Name"; without a second colon the rest of the id is taken.
  return std::string(
      id.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

std::string BytePieces::Text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> BytePieces::Bytes(std::string_view text) {
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                              reinterpret_cast<const uint8_t*>(text.data()) + text.size());
}
