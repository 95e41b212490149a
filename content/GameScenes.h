#pragma once

// The three scenes of the game in the build list: the start-up scene "BeforeMenu" (0), the
// menu "Menu" (1) and the match "Match" (2), the session manager's online scene.
void RegisterGameScenes();

// Everything the programs register before the first scene: built-in resources, layers,
// templates and scenes. Safe to call more than once.
void RegisterGameContent();
