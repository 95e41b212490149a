#pragma once
#include "engine/core/Vector3.h"

class AudioSource;
class Object;

// The networked player object "Player": the template every connection's player is made from.
void RegisterPlayerTemplate();

// What the soldier templates, a player's and a bot's, are built of.
namespace SoldierTemplate {
Object* Child(Object& parent, const char* name, Vector3 position = Vector3::zero);
// A positional sound source on its own child, silent until played, heard up to `range` metres.
AudioSource* Sound(Object& parent, const char* name, float range);
// A unit box on the "Body" layer that the detail levels scale and place by stance.
Object* DetailBox(Object& parent, const char* name);
}  // namespace SoldierTemplate
