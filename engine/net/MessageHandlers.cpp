/*
 * Keeps one entry per message id; Dispatch finds the entry, checks authentication and then lets
 * the entry decode the payload and run its handler.
 */
#include "engine/net/MessageHandlers.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkConnection.h"

void MessageHandlers::Add(uint16_t messageId, Entry entry) {
  auto found = entries_.find(messageId);
  // Only a different name under the id draws a warning; the new entry replaces the old one either
  // way.
  if (found != entries_.end() && found->second.name != entry.name)
    Log::Warning("[MessageHandlers] " + std::string(entry.name) + " takes message id " + std::to_string(messageId) +
                 " from " + std::string(found->second.name));
  entries_[messageId] = std::move(entry);
}

MessageHandlers::Result MessageHandlers::Dispatch(NetworkConnection& connection, uint16_t messageId,
                                                  std::span<const uint8_t> payload, std::string_view& name) const {
  auto found = entries_.find(messageId);
  if (found == entries_.end()) return Result::Unknown;
  // Set before anything can fail, so the caller can name the message even when the handler throws.
  name = found->second.name;
  if (found->second.requireAuthentication && !connection.isAuthenticated) return Result::Unauthenticated;
  // A copy, since the handler may replace its own entry.
  const auto handle = found->second.handle;
  return handle(connection, payload) ? Result::Handled : Result::Malformed;
}
