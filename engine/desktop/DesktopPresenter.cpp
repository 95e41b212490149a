/*
 * Passes each render phase on to the platform's Present, and does nothing while no platform is
 * set.
 */
#include "engine/desktop/DesktopPresenter.h"

#include "engine/desktop/DesktopPlatform.h"

void DesktopPresenter::OnRender() {
  if (platform) platform->Present();
}
