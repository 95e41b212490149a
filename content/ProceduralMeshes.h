#pragma once
#include <memory>
#include <vector>

#include "content/MeshBuilder.h"
#include "engine/core/Color.h"

class Mesh;

// One wall of a building: it stands on y = 0, centred on x = 0, with its faces towards -z and
// +z. A door opens it from the ground up in the middle; windows are dark panes, a row per
// storey.
struct WallPanelShape {
  float width = 4.f;
  float height = 3.f;
  float thickness = 0.4f;
  float doorWidth = 0.f;
  float doorHeight = 0.f;
  int windowsPerStorey = 0;
  int storeys = 1;
};

// The low-poly meshes of our props, built in code. Each part carries its colour in the vertex
// colours, so a map reads at a glance with one plain material. Every mesh stands on y = 0 at
// its origin unless its comment says otherwise.
struct ProceduralMeshes {
  // The solid blocks of a wall, shared by its mesh and its colliders so that what stops a
  // bullet is what is drawn.
  static std::vector<BoxShape> PanelBlocks(const WallPanelShape& shape);
  // What stands of it once broken: two ragged pillars and a stump.
  static std::vector<BoxShape> BreachedPanelBlocks(const WallPanelShape& shape);
  static std::shared_ptr<Mesh> WallPanel(const WallPanelShape& shape, Color wall);
  static std::shared_ptr<Mesh> BreachedWallPanel(const WallPanelShape& shape, Color wall);
  // A loose lump of a broken wall, centred on its origin.
  static std::shared_ptr<Mesh> Debris(Color wall);
  // The roof of a gable-roofed house over its walls' footprint, the eaves at y = 0 and the
  // ridge along z; the gable ends take the walls' colour.
  static std::shared_ptr<Mesh> GableRoof(float width, float depth, float rise, Color roof, Color gable);

  // A white unit cube centred on its origin, coloured by its material.
  static std::shared_ptr<Mesh> Cube();

  static std::shared_ptr<Mesh> BroadleafTree();
  static std::shared_ptr<Mesh> PineTree();
  static std::shared_ptr<Mesh> Bush();
  // A hedge row along z, centred on the origin.
  static std::shared_ptr<Mesh> Hedge(float length);
  // A fallen soldier lying along z.
  static std::shared_ptr<Mesh> Corpse();
  // The corpse as the corpse manager draws it: standing on its feet, its thickness about the
  // origin, a hundredth of its size, so that a scale of 100 and a quarter turn about x lay
  // it on its back or its front.
  static std::shared_ptr<Mesh> InstancedCorpse();

  // Posts and two rails along x, centred on the origin.
  static std::shared_ptr<Mesh> Fence(float length);
  // A tank trap of three crossed steel beams.
  static std::shared_ptr<Mesh> Hedgehog();
  static std::shared_ptr<Mesh> StreetLight();
  static std::shared_ptr<Mesh> Well();
  // A parapet of bags along x, centred on the origin.
  static std::shared_ptr<Mesh> Sandbags(float length);

  // Burnt-out tanks, facing +z: a hull on its tracks, and what sat on it.
  static std::shared_ptr<Mesh> WreckHull(float length, float width);
  static std::shared_ptr<Mesh> WreckCasemate();
  // Centred on its ring; the gun points along +z.
  static std::shared_ptr<Mesh> WreckTurret();
};
