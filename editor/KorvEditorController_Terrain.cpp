// What the terrain brush and the environment tools take over: until they exist the brush
// modes leave the ground as it is and the condition buttons change nothing.
#include "editor/KorvEditorController.h"

void KorvEditorController::TerrainEdit() {}

void KorvEditorController::UpdateBrushStatus() {}

void KorvEditorController::SelectWeatherCondition(WeatherCondition) {}

void KorvEditorController::SelectTerrainCondition(TerrainCondition) {}

