/*
 * Checks that the registered weapons, gadgets, grenades, nations, mixer, sounds and textures agree
 * with the tables and with what the code using them reads. The fixture registers the content and
 * fills one GameLibrary. Its tests then instantiate prefabs by name and compare the components
 * found on them with the rows of WeaponTable and GadgetTable. Model enum values serve as indices
 * into both the tables and the library's vectors, so the order of slots is part of what is
 * checked. The plain tests need no engine: they compare table rows with each other or synthesise
 * sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/ArmsAnimations.h"
#include "content/ArmsContent.h"
#include "content/EditorTextures.h"
#include "content/GadgetTable.h"
#include "content/SoundSynth.h"
#include "content/WeaponTable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "match/GameLibrary.h"
#include "soldier/Bullet.h"
#include "soldier/BulletShell.h"
#include "soldier/Gadget.h"
#include "soldier/Grenade.h"
#include "soldier/Weapon.h"

namespace {
// Each test gets a fresh engine and a newly filled library. The engine is a member, so it exists
// before SetUp creates the first object. The library pointer does not own anything; the component
// belongs to the object created in SetUp.
struct ArmsContentTest : ::testing::Test {
  Engine engine;
  GameLibrary* library = nullptr;

  void SetUp() override {
    RegisterArmsContent();
    library = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    FillGameLibrary(*library);
  }
  // Makes a new instance on each call and leaves it in the scene. Null means either that no
  // template has the prefab's name or that the instance lacks the component, so callers print the
  // name to tell which slot failed.
  template <class T>
  static T* Built(const Prefab& prefab) {
    Object* object = Object::Instantiate(prefab.name);
    return object ? object->GetComponent<T>() : nullptr;
  }
};

// The controller is dereferenced unchecked, so the animator must already have one.
float ClipLength(const Animator& animator, const std::string& state) {
  return animator.runtimeAnimatorController()->GetClipLength(state);
}

TEST_F(ArmsContentTest, EveryWeaponModelHasItsOwnWeaponAndPropInItsSlotWithTheTablesValues) {
  // One camera controller holds the clips of all weapons, told apart by the model name inside
  // "Cam_..._Reload" and "Cam_..._Bolt_Action".
  const auto rig = ArmsAnimations::CameraRig();
  // These sizes are asserted, not just expected, because the loop below indexes the library's
  // vectors with every enum value.
  ASSERT_EQ(library->weapons.size(), enum_names::WeaponModel.size());
  ASSERT_EQ(library->weaponsProp.size(), enum_names::WeaponModel.size());
  ASSERT_EQ(library->weaponVector.size(), enum_names::WeaponModel.size());
  for (size_t slot = 0; slot < enum_names::WeaponModel.size(); ++slot) {
    const WeaponKind& kind = WeaponTable::All()[slot];
    SCOPED_TRACE(EnumName(kind.model));
    // A row out of enum order would have its values compared with another model's prefab, so the
    // test stops here instead of reporting a string of misleading differences.
    ASSERT_EQ(static_cast<size_t>(kind.model), slot);
    // The weapon and its prop must pass the same checks, down to ammunition, sights and sounds.
    for (const Prefab& prefab : {library->weapons[slot], library->weaponsProp[slot]}) {
      Weapon* weapon = Built<Weapon>(prefab);
      ASSERT_NE(weapon, nullptr) << prefab.name;
      EXPECT_EQ(weapon->model, kind.model);
      EXPECT_EQ(weapon->weaponClass, kind.weaponClass);
      EXPECT_EQ(weapon->fireRate, kind.fireRate);
      EXPECT_EQ(weapon->damage, kind.damage);
      // The names cross over: ammo is compared with the table's magazine, and mag with its spare.
      EXPECT_EQ(weapon->ammo, kind.magazine);
      EXPECT_EQ(weapon->mag, kind.spare);
      EXPECT_EQ(weapon->boltAction, kind.boltAction);
      EXPECT_TRUE(weapon->muzzleFlash && weapon->shellPos && weapon->firePoint);
      ASSERT_TRUE(weapon->_anim);
      EXPECT_FLOAT_EQ(ClipLength(*weapon->_anim, EnumName(kind.model) + "_Reload"), kind.reloadTime);
      // This runs for every weapon, so where there is no bolt clip the controller has to report
      // the same length the table gives as boltTime.
      EXPECT_FLOAT_EQ(ClipLength(*weapon->_anim, EnumName(kind.model) + "_Bolt_Action"), kind.boltTime)
          << "only bolt-action weapons have a bolt clip";
      // Comparing two truth values checks both directions: a shell case where the table says a
      // magazine drops, and none where it does not. The overheat particle below and the bolt sound
      // further down work the same way.
      EXPECT_EQ(weapon->shellCase.valid(), kind.dropsMagazine);
      EXPECT_EQ(weapon->overHeatParticle.get() != nullptr, kind.overheats);
      EXPECT_EQ(weapon->bipod.size(), static_cast<size_t>(kind.bipodLegs));
      ASSERT_EQ(weapon->weaponSights.size(), kind.sights.size());
      // The order of sights matters as well as their number, since entry i of the weapon must have
      // the type of entry i in the table. Only entry 0 may be active on a fresh instance.
      for (size_t i = 0; i < kind.sights.size(); ++i) {
        EXPECT_EQ(weapon->weaponSights[i].type, kind.sights[i]);
        EXPECT_EQ(weapon->weaponSights[i].sightObj->activeSelf(), i == 0) << "sight 0 shows until a loadout picks";
      }
      EXPECT_TRUE(weapon->reloadSound && weapon->weaponSoundSub && weapon->weaponSoundClose &&
                  weapon->weaponSoundTail && weapon->weaponSoundDistant);
      EXPECT_EQ(weapon->boltActionSound != nullptr, kind.boltAction);
      EXPECT_FALSE(weapon->weaponRender.empty());
    }
    // The camera's clips must last exactly as long as the weapon's own, or the view would end its
    // movement before or after the hands do.
    EXPECT_FLOAT_EQ(rig->GetClipLength("Cam_" + EnumName(kind.model) + "_Reload"), kind.reloadTime);
    EXPECT_FLOAT_EQ(rig->GetClipLength("Cam_" + EnumName(kind.model) + "_Bolt_Action"), kind.boltTime);
  }
  const Weapon* bar = Built<Weapon>(library->weapons[static_cast<size_t>(WeaponModel::BAR1918A2)]);
  EXPECT_EQ(bar->extraSounds.size(), 2u) << "full-automatic and semi-automatic reports";
  EXPECT_EQ(bar->fireMode, WeaponFireMode::FullAuto);
}

// Damage a second if every round hits, the weight of a weapon in a fight.
float DamagePerSecond(WeaponModel model) {
  // This treats fireRate as rounds per second. For the BAR1918A2, with damage 24 and fireRate 9,
  // the result is 216.
  const WeaponKind& kind = WeaponTable::Of(model);
  return static_cast<float>(kind.damage * kind.fireRate);
}

// Mostly compares weapons with each other, so the numbers in the table can be tuned freely as long
// as the order between the classes holds.
TEST(WeaponTable, RiflesHitHardAndSlowSubMachineGunsFastAndWeakMachineGunsHeavy) {
  const std::vector<WeaponModel> rifles = {WeaponModel::M1Garand, WeaponModel::Kar98k};
  const std::vector<WeaponModel> smgs = {WeaponModel::MP40, WeaponModel::Sten, WeaponModel::ThompsonM1A1,
                                         WeaponModel::M3GreaseGun};
  const std::vector<WeaponModel> mgs = {WeaponModel::MG42, WeaponModel::MG34, WeaponModel::M2Browning};
  for (const WeaponModel rifle : rifles)
    for (const WeaponModel smg : smgs) {
      // Strictly more than double: a rifle with damage 90 passes only against a submachine gun
      // whose damage is below 45.
      EXPECT_GT(WeaponTable::Of(rifle).damage, 2 * WeaponTable::Of(smg).damage)
          << EnumName(rifle) << " vs " << EnumName(smg);
      EXPECT_LT(WeaponTable::Of(rifle).fireRate, WeaponTable::Of(smg).fireRate);
      EXPECT_GT(WeaponTable::Of(rifle).range, WeaponTable::Of(smg).range);
    }
  for (const WeaponModel mg : mgs) {
    // Each machine gun has to beat every one of these in damage per second and pay for it with a
    // longer reload.
    for (const WeaponModel other :
         {WeaponModel::STG44, WeaponModel::MP40, WeaponModel::ThompsonM1A1, WeaponModel::M1Garand}) {
      EXPECT_GT(DamagePerSecond(mg), DamagePerSecond(other)) << EnumName(mg) << " vs " << EnumName(other);
      EXPECT_GT(WeaponTable::Of(mg).reloadTime, WeaponTable::Of(other).reloadTime);
    }
    EXPECT_TRUE(WeaponTable::Of(mg).hasSoundLoop && WeaponTable::Of(mg).overheats);
  }
  EXPECT_GE(WeaponTable::Of(WeaponModel::Kar98k).damage, 90) << "a bolt-action hit nearly kills";
  EXPECT_EQ(WeaponTable::Of(WeaponModel::BAR1918A2).fireRate, 9) << "starts as the fire-mode switch's full-automatic";
  EXPECT_EQ(WeaponTable::Of(WeaponModel::BAR1918A2).damage, 24);
}

TEST(WeaponTable, EveryClassRoleHasAPrimaryAndASidearmAndTheDefaultLoadoutsAreAllowed) {
  // allowedClass is a single string searched for the role's name, so a role counts as allowed
  // wherever its name occurs in that text.
  for (const std::string_view role : enum_names::ClassRole) {
    bool primary = false, sidearm = false;
    for (const WeaponKind& kind : WeaponTable::All()) {
      // The conditional below selects which of the two flags to set. Any weapon class other than
      // primary counts as a sidearm.
      if (kind.allowedClass.find(role) == std::string_view::npos) continue;
      (kind.weaponClass == Weapon::WeaponClass::primary ? primary : sidearm) = true;
    }
    EXPECT_TRUE(primary && sidearm) << role;
  }
  struct Default {
    std::string_view role;
    WeaponModel primary;
  };
  // Only the first entry spells out its type; the list's element type is deduced from it and the
  // remaining entries convert to it.
  for (const Default d : {Default{"assault", WeaponModel::STG44},
                          {"medic", WeaponModel::MP40},
                          {"support", WeaponModel::MG42},
                          {"scout", WeaponModel::Kar98k},
                          {"tanker", WeaponModel::MP40}}) {
    EXPECT_NE(WeaponTable::Of(d.primary).allowedClass.find(d.role), std::string_view::npos) << d.role;
    // The M1915 is the one sidearm checked for all five roles, so dropping a role from its
    // allowedClass fails here even if another sidearm allows that role.
    EXPECT_NE(WeaponTable::Of(WeaponModel::M1915).allowedClass.find(d.role), std::string_view::npos) << d.role;
  }
  EXPECT_NE(GadgetTable::Of(GadgetModel::Bazooka).allowedClass.find("assault"), std::string_view::npos);
  // Sight order is significant: index 1 must be the scope, and the size check comes first so that
  // reading it stays within the vector.
  const std::vector<Weapon::WeaponSightTypes>& scout = WeaponTable::Of(WeaponModel::Kar98k).sights;
  ASSERT_GE(scout.size(), 2u);
  EXPECT_EQ(scout[1], Weapon::WeaponSightTypes::scope) << "the scout's default scope is the telescopic sight slot";
  // Holds both ways: a primary must list at least one sight, and a weapon of another class must
  // list none.
  for (const WeaponKind& kind : WeaponTable::All())
    EXPECT_EQ(kind.weaponClass == Weapon::WeaponClass::primary, !kind.sights.empty()) << EnumName(kind.model);
}

TEST_F(ArmsContentTest, EveryGadgetAndGrenadeModelHasItsTemplateInItsSlot) {
  ASSERT_EQ(library->gadgets.size(), enum_names::GadgetModel.size());
  ASSERT_EQ(library->gadgetsProp.size(), enum_names::GadgetModel.size());
  ASSERT_EQ(library->gadgetVector.size(), enum_names::GadgetModel.size());
  // As with the weapons, the slot number is the model's enum value, and both the gadget and its
  // prop are built and checked.
  for (size_t slot = 0; slot < enum_names::GadgetModel.size(); ++slot) {
    const GadgetKind& kind = GadgetTable::All()[slot];
    SCOPED_TRACE(EnumName(kind.model));
    for (const Prefab& prefab : {library->gadgets[slot], library->gadgetsProp[slot]}) {
      Gadget* gadget = Built<Gadget>(prefab);
      ASSERT_NE(gadget, nullptr) << prefab.name;
      EXPECT_EQ(static_cast<size_t>(gadget->model), slot);
      EXPECT_FLOAT_EQ(ClipLength(*gadget->_anim, EnumName(kind.model) + "_Reload"), kind.reloadTime);
      // The launcher flag decides two things together: a launcher starts with a round and has a
      // muzzle flash, while any other gadget has neither.
      EXPECT_EQ(gadget->ammo > 0, kind.launcher) << "a pouch holds no round to fire";
      EXPECT_EQ(gadget->muzzleFlash.get() != nullptr, kind.launcher);
    }
  }
  // The loop above has already stopped the test if this slot yields no Gadget, so the pointer is
  // used directly. A positive length shows that the deploy clip exists.
  const Gadget* panzerfaust = Built<Gadget>(library->gadgets[static_cast<size_t>(GadgetModel::Panzerfaust)]);
  EXPECT_GT(ClipLength(*panzerfaust->_anim, "Panzerfaust_Deploy"), 0.f);

  ASSERT_EQ(library->grenades.size(), 2u);
  ASSERT_EQ(library->grenadeVector.size(), 2u);
  // The enum value is again the index, so swapping the two grenade templates would fail the model
  // comparison.
  for (const GrenadeModel model : {GrenadeModel::MK2, GrenadeModel::M24}) {
    Grenade* grenade = Built<Grenade>(library->grenades[static_cast<size_t>(model)]);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->model, model);
    EXPECT_FLOAT_EQ(grenade->timer, 3.f);
    EXPECT_FALSE(grenade->isDummy);
    EXPECT_TRUE(grenade->_rigid && grenade->_col && grenade->grenadeGraphics);
  }
}

TEST_F(ArmsContentTest, TheLibrarysSlotsHoldWhatTheirUsersExpect) {
  ASSERT_EQ(library->explosions.size(), 3u);
  // Each blast needs a child object, and its AudioSource must sit on child 0 rather than on the
  // root.
  for (const Prefab& explosion : library->explosions) {
    Object* blast = Object::Instantiate(explosion.name);
    ASSERT_NE(blast, nullptr) << explosion.name;
    ASSERT_GE(blast->transform().childCount(), 1);
    EXPECT_NE(blast->transform().GetChild(0)->gameObject().GetComponent<AudioSource>(), nullptr)
        << "the blast sound plays on the first child";
  }
  // Slots 1 and 2 have fixed meanings, shell and vehicle, so reordering the explosions would play
  // the wrong one.
  EXPECT_NE(library->explosions[1].name.find("Shell"), std::string::npos);
  EXPECT_NE(library->explosions[2].name.find("Vehicle"), std::string::npos);
  ASSERT_GE(library->fires.size(), 1u);
  EXPECT_TRUE(library->fires[0].valid());

  for (const Prefab* prefab :
       {&library->bullet, &library->bulletShell, &library->bulletImpact_Default, &library->bulletImpact_Blood,
        &library->bulletImpact_WaterSplash, &library->grenadeIndicatorPrefab, &library->crosshair})
    EXPECT_TRUE(prefab->valid()) << prefab->name;
  Bullet* bullet = Built<Bullet>(library->bullet);
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->bulletRigid && bullet->bulletGraphic);
  EXPECT_FLOAT_EQ(bullet->bulletRigid->mass(), 1.f);
  EXPECT_EQ(bullet->gameObject().tag, "Bullet");
  // The shell prefab must carry as many sounds as the library lists for shell cases.
  EXPECT_EQ(Built<BulletShell>(library->bulletShell)->sounds.size(), library->bulletShellCase.size());
  Object* indicator = Object::Instantiate(library->grenadeIndicatorPrefab.name);
  EXPECT_EQ(indicator->transform().childCount(), 3) << "arrow, ring, icon";

  EXPECT_EQ(library->otherVectors.size(), 7u);
  EXPECT_EQ(library->crosshairTextures.size(), 4u);
  EXPECT_GE(library->otherSounds.size(), 5u);
  EXPECT_EQ(library->explosionSound.size(), 6u);
  EXPECT_EQ(library->debrisSounds.size(), 9u);
  EXPECT_GE(library->fireSounds.size(), 3u);
  EXPECT_TRUE(library->hitMarker && library->hitMarkerHeadshot && library->weaponVectorMagnification);
  for (const std::string_view role : enum_names::ClassRole) {
    // Names are lowered before the search because the role names are lower case. Exactly one match
    // is required, so both a missing label and a second label containing the same role fail.
    const auto labelled = std::count_if(library->classLabelTextures.begin(), library->classLabelTextures.end(),
                                        [&](const std::shared_ptr<Texture2D>& texture) {
                                          std::string name = texture->name;
                                          std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                                          return name.find(role) != std::string::npos;
                                        });
    EXPECT_EQ(labelled, 1) << role;
  }
  std::set<std::string> sightTypes;
  // Keeps what follows the first underscore, so "a_scope" gives "scope". A name without one is
  // kept whole, because npos + 1 wraps to 0. The set merges icons that share a sight type.
  for (const auto& icon : library->weaponVectorSight) sightTypes.insert(icon->name.substr(icon->name.find('_') + 1));
  EXPECT_EQ(sightTypes, (std::set<std::string>{"patridge", "pitchfork", "triangle", "scope"}));
  EXPECT_EQ(library->scopeRenderers.size(), 2u);
  // Index 1 must be the wider target, so the order of the two scope textures matters.
  EXPECT_GT(library->scopeRenderers[1]->width(), library->scopeRenderers[0]->width()) << "the ultra picture is larger";

  // The falloff: full up close, weaker with distance, never zero.
  EXPECT_FLOAT_EQ(library->bulletDamageFallOff.Evaluate(0.f), 1.f);
  // The comparison is strict, so a curve that is flat between 0.5 and 1 fails.
  EXPECT_LT(library->bulletDamageFallOff.Evaluate(1.f), library->bulletDamageFallOff.Evaluate(0.5f));
  // Samples far out along the curve to show that it levels off above 0.3 and does not run down to
  // zero.
  EXPECT_GT(library->bulletDamageFallOff.Evaluate(100.f), 0.3f);
}

TEST_F(ArmsContentTest, TheNationsDressTheirSoldiersWhatTheSoldierModelNeeds) {
  ASSERT_EQ(library->nations.size(), 2u);
  for (size_t slot = 0; slot < 2; ++slot) {
    const NationObject& nation = *library->nations[slot];
    // A nation's ID doubles as its index in the library.
    EXPECT_EQ(static_cast<size_t>(nation.nationID), slot);
    EXPECT_FALSE(nation.soldierMat.empty());
    EXPECT_TRUE(nation.flag && nation.flagVector);
    Object* soldier = Object::Instantiate(nation.soldierPrefab.name);
    ASSERT_NE(soldier, nullptr) << nation.soldierPrefab.name;
    auto* animator = soldier->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Bones are found through the animator's humanoid mapping, so the soldier's rig must map at
    // least these three.
    for (const HumanBodyBones bone : {HumanBodyBones::Head, HumanBodyBones::Spine, HumanBodyBones::RightHand})
      EXPECT_NE(animator->GetBoneTransform(bone), nullptr);
    EXPECT_GE(animator->GetBoneTransform(HumanBodyBones::RightHand)->childCount(), 1) << "props hang on child 0";
    EXPECT_GT(ClipLength(*animator, "Death_Back"), 0.f);
    // Layer indices start at 0, so using layer 4 takes at least five layers.
    EXPECT_GE(animator->runtimeAnimatorController()->layers.size(), 5u) << "layer 4 takes the kicks";
    const auto renderers = soldier->GetComponentsInChildren<Renderer>();
    // Exactly one renderer may have "Helmet" in its object's name; none or two would both fail.
    EXPECT_EQ(std::count_if(renderers.begin(), renderers.end(),
                            [](Renderer* r) { return r->gameObject().name.find("Helmet") != std::string::npos; }),
              1);
    const auto colliders = soldier->GetComponentsInChildren<Collider>();
    EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(), [](Collider* c) {
      return c->gameObject().name.find("Head") != std::string::npos;
    })) << "a head hit is a contact with a collider named Head";
    Object* lod = Object::Instantiate(nation.soldierLODPrefab.name);
    ASSERT_NE(lod, nullptr);
    // The distant model needs its renderer on the root object, unlike the full soldier, whose
    // renderers are searched for among its children.
    EXPECT_NE(lod->GetComponent<Renderer>(), nullptr);
  }
}

TEST_F(ArmsContentTest, TheMixerRoutesBlastsAndVehiclesAndKeepsTheMenusParameters) {
  ASSERT_NE(library->mixer, nullptr);
  EXPECT_FALSE(library->mixer->FindMatchingGroups("Explosives").empty());
  ASSERT_GE(library->mixerGroups.size(), 6u);
  // The vehicle groups are picked by index, so the order of mixerGroups is fixed, not only its
  // content.
  for (const size_t slot : {2u, 3u, 5u}) EXPECT_NE(library->mixerGroups[slot]->name.find("Vehicle"), std::string::npos);
  for (const char* parameter : {"GameVol", "SFXVol", "MusicVol", "SimpleLowpass"}) {
    float value = 0.f;
    // Only the returned flag matters here: it tells whether the mixer knows the parameter,
    // whatever its value.
    EXPECT_TRUE(library->mixer->GetFloat(parameter, value)) << parameter;
  }
  // Sets a volume through the first library and reads it back through a second. A mixer created
  // anew for each library would lose the player's setting on every scene change.
  ASSERT_TRUE(library->mixer->SetFloat("MusicVol", -20.f));
  GameLibrary* nextScene = Object::Create("Next")->AddComponent<GameLibrary>();
  FillGameLibrary(*nextScene);
  float music = 0.f;
  nextScene->mixer->GetFloat("MusicVol", music);
  EXPECT_FLOAT_EQ(music, -20.f) << "one mixer for every scene of a peer";
}

TEST(SoundSynth, ClipsHaveTheirLengthAreNotSilentAndComeOutTheSameEveryTime) {
  const SoundRecipe reload = SoundTable::Of(WeaponTable::Of(WeaponModel::Kar98k)).reloadSound;
  // Two separate syntheses of the same recipe must match sample for sample, so nothing in the
  // generator may depend on state left by an earlier call.
  const auto a = SoundSynth::Make(reload), b = SoundSynth::Make(reload);
  EXPECT_EQ(a->data(), b->data());
  // The recipe asks for nine tenths of the reload time. A clip holds whole samples, so its length
  // may miss the request by up to one sample, 1 / FREQUENCY seconds.
  EXPECT_NEAR(a->length(), WeaponTable::Of(WeaponModel::Kar98k).reloadTime * 0.9f, 1.f / SoundSynth::FREQUENCY);
  for (const LibrarySound& row : SoundTable::Library()) {
    const auto clip = SoundBank::Clip(row.sound);
    EXPECT_NEAR(clip->length(), row.sound.length, 1.f / SoundSynth::FREQUENCY) << row.sound.name;
    // The loudest sample, positive or negative, must equal the recipe's gain: a silent clip gives
    // 0, and one that is not normalised misses the gain.
    float peak = 0.f;
    for (const float sample : clip->data()) peak = std::max(peak, std::fabs(sample));
    EXPECT_NEAR(peak, row.sound.gain, 1e-4f) << row.sound.name;
  }
  // Compares the pointers, not the samples: the bank must hand back the same clip for the same
  // recipe.
  EXPECT_EQ(SoundBank::Clip(reload), SoundBank::Clip(reload)) << "made once, shared";
}

TEST_F(ArmsContentTest, TheCubeTexturesAreTheGeneratorsOutputAndTheLibraryLoadsThemAll) {
  // The built-in files must be registered before Resources::Load can find them, and before the
  // frame below runs.
  RegisterBuiltinResources();
  const std::vector<EditorTextures::File> generated = EditorTextures::Generate();
  ASSERT_FALSE(generated.empty());
  for (const EditorTextures::File& file : generated) {
    const auto builtin = Resources::Load("Editor_Textures/" + file.name);
    ASSERT_TRUE(builtin) << file.name << ": rebuild with make-editor-textures";
    // With both end iterators given, a difference in length fails too, not only a differing byte.
    EXPECT_TRUE(std::equal(builtin->begin(), builtin->end(), file.bytes.begin(), file.bytes.end())) << file.name;
  }
  // The fixture filled the library before the built-in files were registered, so the texture list
  // is read only after a frame has run.
  engine.Frame(1.f / 60.f);
  ASSERT_EQ(library->editorObjectTextures.size(), generated.size());
  // The set drops repeated names and makes the search for each texture's partner simple.
  std::set<std::string> names;
  for (const auto& texture : library->editorObjectTextures) {
    EXPECT_EQ(texture->width(), EditorTextures::SIZE);
    names.insert(texture->name);
  }
  // Every base texture needs a normal map: "Brick" passes only if "Brick_normal" is there too.
  // Names that contain "_normal" pass by themselves.
  for (const std::string& name : names)
    EXPECT_TRUE(name.find("_normal") != std::string::npos || names.count(name + "_normal")) << name;
  EXPECT_TRUE(names.count("Brick"));
}
}  // namespace
