#pragma once
#include <vector>

#include "engine/core/Templates.h"

// The scenes of the game in the build list: the start-up scene "BeforeMenu" (0), the menu
// "Menu" (1), the match "Match" (2), the session manager's online scene, and the map editor
// "Editor" (3), which the menu opens by name.
void RegisterGameScenes();

// The soldiers' hit boxes are there to be hit: in the match they push neither bodies nor the
// ground.
void IgnoreHitBoxCollisions();

// Everything the programs register before the first scene: built-in resources, layers,
// templates and scenes. Safe to call more than once.
void RegisterGameContent();

// What the session spawns on every peer besides the players: the bot first, then the tanks
// second and third, as the match's tank spawn takes them.
std::vector<Prefab> GameSpawnables();
