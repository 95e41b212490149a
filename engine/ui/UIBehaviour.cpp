/*
 * Fetches the object's RectTransform through RectTransform::Of on each call, caching nothing.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"

RectTransform& UIBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }
