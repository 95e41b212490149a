#pragma once

class KorvEditorController;
class MapManager;

// The map editor's screen, wired to its controller: the mode buttons, the stick, the logic
// panels with their card templates, the transform tool, the undo button and the status
// text on the controls layer; the exit panel with the map list and the map tool's buttons,
// the confirmation dialog and the no-HUD button beside it; and the marker layer with the
// team base buttons and the spawn spot marker that the map lists.
void BuildEditorCanvas(KorvEditorController& editor, MapManager& map);

// The templates the editor copies its cards from: object, texture and map list cards.
void RegisterEditorCards();
