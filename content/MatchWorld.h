#pragma once

class Camera;
class Light;
class TerrainManager;

// The world of a match scene beyond its map: the grass, the optimiser and the ambience on
// every peer (switched off where nothing is drawn), and where a view is drawn and heard the
// rain and snow, the weather sounds, the music, the far-off calls, the footprints in snow
// and the view's screen effects.
void BuildMatchWorld(Camera& sceneCamera, Light& sun, TerrainManager& terrain);

// The same world for the map editor: the ground's materials, the grass and the ambience
// with its rain, snow and weather sounds; no music, no optimiser, no footprints and no
// screen effects.
void BuildEditorWorld(Light& sun, TerrainManager& terrain);

// The screen effects of a match view: grain, grey-out and blur always, motion blur and the
// fisheye lens as the settings ask, and a depth texture. Any camera that shows the match
// takes them.
void AddCameraEffects(Camera& camera);
