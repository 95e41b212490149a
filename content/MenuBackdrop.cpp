/*
 * Sets up the 3D scene behind the menu in one pass and hands its moving parts to their
 * controllers. The soldier, lights, flare, camera and music go to the menu controller, and the
 * soldier's weapon mount goes to the loadout editor. The ground and the flare are meshes built in
 * code, while the soldier and the props are instantiated by name. The places are fixed numbers
 * that depend on one another, so moving the soldier also means moving the mound and the camera
 * rig.
 */
#include "content/MenuBackdrop.h"

#include <array>

#include "content/ArmsAssets.h"
#include "content/ArmsParts.h"
#include "content/MeshBuilder.h"
#include "content/NationTable.h"
#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "frontend/ClassAndLoadouts.h"
#include "frontend/MenuControl.h"
#include "match/GameLibrary.h"

namespace {
constexpr Color kEarth{0.34f, 0.29f, 0.22f, 1.f};
constexpr Color kGrass{0.24f, 0.31f, 0.17f, 1.f};

// A wide field, and the mound the soldier stands on, its top at his feet.
void BuildGround() {
  Object* ground = Object::Create("Menu Ground");
  ArmsParts::AddModel(*ground, ArmsAssets::SharedMesh("MenuGround", [] {
                        MeshBuilder mesh;
                        // One unit thick and centred at -0.5, so its upper face lies at y = 0, the
                        // height at which the props are placed.
                        mesh.AddBox({200.f, 1.f, 200.f}, kGrass, {{0.f, -0.5f, 0.f}});
                        // The height of 0.7 and the z of 1 match the soldier's position, {0, 0.7,
                        // 1}. Change one without the other and he floats or sinks.
                        mesh.AddFrustum(7.f, 7.f, 3.f, 3.f, 0.7f, 0.f, kEarth, {{0.f, 0.f, 1.f}});
                        return mesh.Build("MenuGround");
                      }),
                      ArmsAssets::ArmsMaterial());
  // Props that show through the fog round the soldier.
  const struct {
    const char* name;
    Vector3 position;
    float yaw;
  } props[] = {{"Editor_Objects/Sandbags_A", {-1.5f, 0.f, 4.5f}, 20.f},
               {"Editor_Objects/Hedgehog_A", {4.f, 0.f, -4.f}, 35.f},
               {"Editor_Objects/Tree_B", {-6.f, 0.f, -8.f}, 0.f},
               {"Editor_Objects/Tree_A", {-12.f, 0.f, 6.f}, 0.f},
               {"Editor_Objects/Fence_Wood", {6.f, 0.f, 9.f}, -30.f}};
  for (const auto& prop : props)
    Object::Instantiate(prop.name, prop.position, Quaternion::Euler(0.f, prop.yaw, 0.f));
}

// The range has no bearing on a directional light, which does not fade with distance; for the main
// light only the angles set afterwards decide how it falls.
Light* MakeLight(const char* name, LightType type, Vector3 position, Color color, float intensity, float range) {
  Object* object = Object::Create(name);
  object->transform().SetPosition(position);
  auto* light = object->AddComponent<Light>();
  light->type = type;
  light->color = color;
  light->intensity = intensity;
  light->range = range;
  return light;
}

// A pale star far off in the sky, facing the camera's wide pose.
Object* MakeLensFlare() {
  Object* flare = Object::Create("Lens Flare");
  flare->transform().SetPosition({-30.f, 14.f, -8.f});
  flare->transform().SetEulerAngles({-20.f, 80.f, 0.f});
  ArmsParts::AddModel(*flare, ArmsAssets::SharedMesh("LensFlare", [] {
                        MeshBuilder mesh;
                        // Two thin bars crossed at the centre make the rays, and a small square
                        // makes the core.
                        mesh.AddBox({1.f, 0.08f, 0.01f}, Color::white);
                        mesh.AddBox({0.08f, 1.f, 0.01f}, Color::white);
                        mesh.AddBox({0.25f, 0.25f, 0.01f}, Color::white);
                        return mesh.Build("LensFlare");
                      }),
                      ArmsAssets::UnlitMaterial("LensFlare", {1.f, 0.95f, 0.8f, 1.f}));
  // Scaled to nothing, so the flare stays out of sight until something gives it a size.
  flare->transform().SetLocalScale(Vector3::zero);
  return flare;
}

// Takes the last entry of the calm music, so that list must not be empty, and a track added at its
// end becomes the menu's theme.
AudioSource* MakeMusic(Object& holder, const GameLibrary& library) {
  auto* music = holder.AddComponent<AudioSource>();
  // The dusk theme of the match's calm music.
  music->clip = SoundBank::Clip(SoundTable::Ambience().backgroundMusic.back());
  music->loop = true;
  music->playOnAwake = true;
  // A blend of 0 makes the sound flat, so its loudness does not change with the camera's distance.
  music->spatialBlend = 0.f;
  // Without mixer groups the music keeps its default output.
  if (!library.mixerGroups.empty()) music->outputAudioMixerGroup = library.mixerGroups.front();
  return music;
}
}  // namespace

void BuildMenuBackdrop(MenuControl& menu, ClassAndLoadouts& loadouts, const GameLibrary& library) {
  BuildGround();
  Object* soldier = Object::Instantiate(NationTable::Of(NationID::UK).soldierTemplate, {0.f, 0.7f, 1.f},
                                        Quaternion::Euler(0.f, 60.f, 0.f));
  menu.menuSoldier = soldier;
  // A null soldier leaves the gun holder as it was. The search takes in inactive children, and it
  // does not stop at a match, so with two objects of that name the last one found is kept.
  if (soldier)
    for (Transform* t : soldier->GetComponentsInChildren<Transform>(true))
      if (t->gameObject().name == "GunHolder") loadouts.gunHolder = &t->gameObject();

  Light* main = MakeLight("Main Light", LightType::Directional, {0.f, 10.f, 0.f}, {0.4f, 0.5f, 1.f, 1.f}, 1.2f, 10.f);
  // The yaw lies close to the camera rig's -118, so the light reaches the soldier from nearly the
  // viewer's side, and the pitch of 10 keeps it low.
  main->transform().SetEulerAngles({10.f, -109.f, 0.f});
  menu.mainLight = main;
  menu.backLight = MakeLight("Back Light", LightType::Point, {-2.f, 2.5f, -1.f}, {0.6f, 0.7f, 1.f, 1.f}, 2.f, 8.f);
  menu.redLight = MakeLight("Red Light", LightType::Point, {2.5f, 1.2f, 3.5f}, {1.f, 0.25f, 0.1f, 1.f}, 2.5f, 9.f);
  menu.lensflare = MakeLensFlare();

  Object* rig = Object::Create("Camera Rig");
  rig->transform().SetLocalPosition({10.f, 0.4f, 7.f});
  // From the rig at x 10, z 7 the soldier at x 0, z 1 lies at a yaw of about -121, so -118 places
  // him a little off the middle of the view.
  rig->transform().SetLocalEulerAngles({-3.f, -118.f, 0.f});
  Object* camera = Object::Create("Menu Camera");
  camera->tag = "MainCamera";
  // With false the camera keeps its local pose, which is still zero, and so takes the rig's place
  // and angles. With true it would keep its world pose and stay at the origin.
  camera->transform().SetParent(&rig->transform(), false);
  auto* view = camera->AddComponent<Camera>();
  view->fieldOfView = 50.f;
  menu.cam = view;
  menu.musicSource = MakeMusic(menu.gameObject(), library);
}
