/*
 * Joins the pieces of a payload in the buffer kept for its id and hands the whole over once the
 * declared size is reached. Receive does all its checks before it appends, so a refused piece
 * never leaves part of itself behind. Pieces carry no position and are joined as they arrive, so
 * they must come in the payload's order.
 */
#include "match/PieceReceiver.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "match/BytePieces.h"

void PieceReceiver::Buffer::Clear() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(bytes);
  size = 0;
  open = false;
}

PieceReceiver::Buffer* PieceReceiver::BufferFor(std::string_view id) {
  return const_cast<Buffer*>(std::as_const(*this).BufferFor(id));
}

const PieceReceiver::Buffer* PieceReceiver::BufferFor(std::string_view id) const {
  if (id == PayloadId::PlayerData) return &recivedPlayerBytes;
  if (id == PayloadId::HeightMapData) return &recivedHeightMapBytes;
  if (id == PayloadId::ColorMapData) return &recivedColorMapBytes;
  if (id == PayloadId::MapData) return &recivedMapBytes;
  if (id == PayloadId::ExplosionsData) return &recivedExplosionsRecordBytes;
  return nullptr;
}

// This list has to match the ids in BufferFor, or the answer here would differ from what Receive
// accepts.
bool PieceReceiver::IsBuffered(std::string_view id) {
  return id == PayloadId::PlayerData || id == PayloadId::HeightMapData || id == PayloadId::ColorMapData ||
         id == PayloadId::MapData || id == PayloadId::ExplosionsData;
}

PieceReceiver::Received PieceReceiver::Receive(std::span<const uint8_t> bytes, int32_t size, std::string_view id) {
  Received result;
  Buffer* buffer = BufferFor(id);
  if (!buffer) return result;
  // The early returns below rely on this status; only a piece that was appended replaces it.
  result.status = Received::Status::refused;
  result.size = size;

  if (size < 0 || size > BytePieces::MaxPayloadSize) {
    Log::Warning("[ServerUtillity] refused a piece of " + std::string(id) + " declaring " + std::to_string(size) +
                 " bytes.");
    buffer->Clear();
    return result;
  }
  // The open flag is needed because an unused buffer has size 0, which would look like a mismatch.
  // The differing piece is not lost: it becomes the first of the new payload.
  if (buffer->open && buffer->size != size) {
    Log::Warning("[ServerUtillity] a piece of " + std::string(id) + " declares " + std::to_string(size) +
                 " bytes after " + std::to_string(buffer->size) + ", the payload starts over.");
    buffer->Clear();
  }
  const auto declared = static_cast<size_t>(size);
  // The subtraction cannot wrap, since the buffer is either empty or holds no more than this same
  // declared size. With 900 of 1000 bytes held, a piece of 101 is refused.
  if (bytes.size() > declared - buffer->bytes.size()) {
    Log::Warning("[ServerUtillity] a piece of " + std::string(id) + " overfills its " + std::to_string(size) +
                 " bytes, the payload is dropped.");
    buffer->Clear();
    return result;
  }

  buffer->open = true;
  buffer->size = size;
  // Doubling spares a copy for each small piece. With 400 bytes filling a capacity of 400 and 1000
  // declared, a piece of 100 asks for 800, and the next growth is capped at 1000.
  const size_t needed = buffer->bytes.size() + bytes.size();
  // Grow no further than the declared size, so that the memory held stays within it.
  if (needed > buffer->bytes.capacity())
    buffer->bytes.reserve(std::min(declared, std::max(needed, buffer->bytes.capacity() * 2)));
  buffer->bytes.insert(buffer->bytes.end(), bytes.begin(), bytes.end());
  result.received = buffer->bytes.size();

  // A declared size of 0 with an empty piece passes straight through as a complete, empty payload.
  if (buffer->bytes.size() < declared) {
    result.status = Received::Status::partial;
    return result;
  }
  result.status = Received::Status::complete;
  result.payload = std::move(buffer->bytes);
  // Clearing after the move also resets the size and the open flag, so the next piece starts a new
  // payload.
  buffer->Clear();
  return result;
}

size_t PieceReceiver::Held(std::string_view id) const {
  const Buffer* buffer = BufferFor(id);
  return buffer ? buffer->bytes.size() : 0;
}

size_t PieceReceiver::Reserved() const {
  return recivedPlayerBytes.bytes.capacity() + recivedHeightMapBytes.bytes.capacity() +
         recivedColorMapBytes.bytes.capacity() + recivedMapBytes.bytes.capacity() +
         recivedExplosionsRecordBytes.bytes.capacity();
}
