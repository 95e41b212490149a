/*
 * Finds entries by a linear search over their ids; when an id is added twice, the first entry
 * stays.
 */
#include "engine/net/NetworkCalls.h"

#include "engine/core/Log.h"

const CallTable::Entry* CallTable::Find(uint8_t id) const {
  for (const Entry& entry : entries_)
    if (entry.id == id) return &entry;
  return nullptr;
}

void CallTable::Add(Entry entry) {
  if (Find(entry.id)) {
    Log::Error("[NetworkCalls] call id " + std::to_string(entry.id) + " of " + entry.name + " is already taken");
    return;
  }
  entries_.push_back(std::move(entry));
}
