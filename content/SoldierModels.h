#pragma once

// Each nation's soldier model: a humanoid of boxes with its state machine, bones, helmet and
// hit boxes, and its low-detail box; part of RegisterArmsContent.
void RegisterSoldierModels();
