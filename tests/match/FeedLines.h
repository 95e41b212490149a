#pragma once
// The kill feed as the local player sees it on this peer.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/KillFeedObject.h"

// Newest first: a kill line as "killer>victim" with the names it shows, a chat line as its
// text read without its tags.
inline std::vector<std::string> FeedLines() {
  std::vector<std::string> lines;
  const GameManager* match = GameManager::Instance;
  const Transform* parent = match ? match->killFeedParent.get() : nullptr;
  if (!parent) return lines;
  for (const Transform* child : parent->children()) {
    const auto* line = child->gameObject().GetComponent<KillFeedObject>();
    if (!line || child->gameObject().destroyed()) continue;
    if (line->_chat)
      lines.push_back(RichText::StripTags(line->_chat->text));
    else if (line->_murderer && line->_target)
      lines.push_back(line->_murderer->text + ">" + line->_target->text);
  }
  return lines;
}
