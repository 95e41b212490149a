#pragma once
#include "engine/ui/UIBehaviour.h"

// Clips what lies below it to its rectangle, for drawing and for the pointer alike: the
// viewport of a scrolling list hides and shields the rows scrolled out of it.
class RectMask2D : public UIBehaviour {};
