/*
 * Builds the demo view in two steps, scene before canvas.
 */
#include "apps/client/demo/DemoView.h"

void DemoView::Build() {
  BuildScene();
  BuildCanvas();
}
