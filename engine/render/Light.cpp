/*
 * Keeps the light registered with the render system while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

void Light::OnEnable() { RenderSystem::Current().Add(*this); }

void Light::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}
