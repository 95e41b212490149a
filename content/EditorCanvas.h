#pragma once

class EditorAnalyzer;
class KorvEditorController;
class LoadingUI;
class MapManager;

// The map editor's screen, wired to its controller: the mode buttons, the stick, the brush
// panel with its colour picker, the logic panels with their card templates, the
// environment and weather panels, the transform tool, the undo button, the status text and
// the analyzer's card panel on the controls layer; the exit panel with the map list and the
// map tool's buttons, the confirmation dialog, the no-HUD button and the loading overlay
// above it; and the marker layer with the team base buttons and the spawn spot marker that
// the map lists.
void BuildEditorCanvas(KorvEditorController& editor, MapManager& map, EditorAnalyzer& analyzer, LoadingUI& loading);

// The templates the editor copies its cards from: object, texture, map list and analyzer
// cards.
void RegisterEditorCards();
