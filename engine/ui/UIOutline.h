#pragma once
#include "engine/ui/Shadow.h"

// Four shadows round the graphic, one at each diagonal of the effect distance. (Outline is
// the name of the scene objects' highlight effect.)
class UIOutline : public Shadow {};
