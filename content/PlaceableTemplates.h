#pragma once
#include <string_view>
#include <vector>

// The objects a map can place: trees, bushes, hedges, houses, walls, street furniture, tank
// wrecks, bot paths, smoke and scalable cubes. Each is a template registered under the
// placeable folder (SpawnRules::TEMPLATE_FOLDER) by its base name, the name that map lines
// carry before "_" and the object's id. Props block on the default layer; bushes, hedges,
// corpses and smoke have no collider (the editor adds its own pick boxes to them).
struct PlaceableTemplates {
  // The base names ("Tree_A", "House_A"...), in the order of the tables.
  static std::vector<std::string_view> Names();
};

// Registers every placeable template; later calls do nothing.
void RegisterPlaceableTemplates();
