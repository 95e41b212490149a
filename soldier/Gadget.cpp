#include "soldier/Gadget.h"

#include "engine/core/Transform.h"

void Gadget::FixGadgetPosition() {
  transform().SetLocalPosition(myPropPos);
  transform().SetLocalEulerAngles(myPropRot);
}
