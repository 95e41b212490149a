#pragma once

class ClassAndLoadouts;
class GameLibrary;
class MenuControl;

// The night scene behind the menu: the ground and a few props in the fog, the menu soldier
// on his mound holding the loadout's weapon, the three lights, the lens flare of the day
// phase, the music (into the library's music group), and the camera on its rig.
void BuildMenuBackdrop(MenuControl& menu, ClassAndLoadouts& loadouts, const GameLibrary& library);
