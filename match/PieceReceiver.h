#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A joiner's receive buffers, one for each payload id that comes in pieces. A buffer opens
// with the first piece of its id, takes the size that piece declares, and completes on the
// piece that brings it to that size; pieces are not counted. Nothing a sender does makes a
// buffer hold more than its declared size or more than the largest payload.
class PieceReceiver {
 public:
  struct Received {
    enum class Status {
      // The id is not one that comes in pieces.
      notBuffered,
      // Logged and dropped; a payload in progress under that id was dropped with it.
      refused,
      partial,
      complete,
    };
    Status status = Status::notBuffered;
    // Bytes held for the payload so far, and its declared size, for a progress display.
    size_t received = 0;
    int32_t size = 0;
    // The whole payload, when complete; the buffer is empty again.
    std::vector<uint8_t> payload;
  };

  // A declared size below 0 or above the largest payload is refused. A piece whose size
  // differs from the payload in progress starts that payload over. A piece that would take
  // the buffer past its declared size is refused.
  Received Receive(std::span<const uint8_t> bytes, int32_t size, std::string_view id);

  static bool IsBuffered(std::string_view id);
  // Bytes held for the payload in progress under `id`.
  size_t Held(std::string_view id) const;
  // The memory the buffers hold, used or not.
  size_t Reserved() const;

 private:
  struct Buffer {
    std::vector<uint8_t> bytes;
    int32_t size = 0;
    bool open = false;

    void Clear();
  };

  Buffer* BufferFor(std::string_view id);
  const Buffer* BufferFor(std::string_view id) const;

  Buffer recivedPlayerBytes;
  Buffer recivedHeightMapBytes;
  Buffer recivedColorMapBytes;
  Buffer recivedMapBytes;
  Buffer recivedExplosionsRecordBytes;
};
