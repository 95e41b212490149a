#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/NetworkMessage.h"

class NetworkConnection;

// The handlers of one side of the session, one per message type.
class MessageHandlers {
 public:
  enum class Result { Handled, Unknown, Malformed, Unauthenticated };

  template <NetworkMessage T>
  void Register(std::function<void(NetworkConnection&, const T&)> handler, bool requireAuthentication);
  void Unregister(uint16_t messageId) { entries_.erase(messageId); }
  void Clear() { entries_.clear(); }

  // Decodes the payload and runs its handler; `name` receives the message's name when
  // its id is known. A handler may register or unregister handlers while it runs.
  Result Dispatch(NetworkConnection& connection, uint16_t messageId, std::span<const uint8_t> payload,
                  std::string_view& name) const;

 private:
  struct Entry {
    std::string_view name;
    bool requireAuthentication = false;
    // False when the payload is malformed.
    std::function<bool(NetworkConnection&, std::span<const uint8_t>)> handle;
  };
  void Add(uint16_t messageId, Entry entry);

  std::map<uint16_t, Entry> entries_;
};

template <NetworkMessage T>
void MessageHandlers::Register(std::function<void(NetworkConnection&, const T&)> handler, bool requireAuthentication) {
  Entry entry;
  entry.name = T::messageName;
  entry.requireAuthentication = requireAuthentication;
  entry.handle = [handler = std::move(handler)](NetworkConnection& connection, std::span<const uint8_t> payload) {
    std::optional<T> message = DecodeMessage<T>(payload);
    if (!message) return false;
    handler(connection, *message);
    return true;
  };
  Add(T::messageId, std::move(entry));
}
