/*
 * Registers the outline with the render system while enabled and destroys the component once its
 * lifetime has passed.
 */
#include "engine/render/Outline.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

void Outline::OnEnable() { RenderSystem::Current().Add(*this); }

void Outline::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}

void Outline::Update() {
  if (lifetime <= 0.f) return;
  // Disabling does not reset the age, so a re-enabled outline resumes its countdown.
  age_ += Time::deltaTime;
  if (age_ >= lifetime) Object::Destroy(this);
}
