/*
 * Keeps the projector listed while enabled; OnDisable uses Find so that leaving creates no system.
 */
#include "engine/render/Projector.h"

#include "engine/render/RenderSystem.h"

void Projector::OnEnable() { RenderSystem::Current().Add(*this); }

void Projector::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}
