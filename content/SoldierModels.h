#pragma once
#include <memory>

class Mesh;

// The unit box that the soldiers' parts and detail boxes are scaled from.
std::shared_ptr<Mesh> SoldierCube();

// Each nation's soldier model: a humanoid of boxes with its state machine, bones, helmet and
// hit boxes, and its low-detail box; part of RegisterArmsContent.
void RegisterSoldierModels();
