#pragma once

// The bullet, the casing, the impacts, blasts and fires, the grenades, the grenade warning and
// the crosshair; part of RegisterArmsContent.
void RegisterEffectTemplates();
