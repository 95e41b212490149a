/*
 * Fills a GameLibrary from the content tables: templates, then icons, then sounds and the mixer,
 * and last the nations and scope pictures. Lists keep the order of their tables, and lists filled
 * side by side match index by index. Each list is cleared or assigned whole, so filling a library
 * again leaves no duplicates. Templates are stored by name alone, and RegisterArmsContent ties
 * those names to the code that makes the objects.
 */
#include "content/ArmsAssets.h"
#include "content/ArmsContent.h"
#include "content/EffectTable.h"
#include "content/GadgetTable.h"
#include "content/GameMixer.h"
#include "content/GrenadeTable.h"
#include "content/IconPainter.h"
#include "content/IconTable.h"
#include "content/NationTable.h"
#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "content/WeaponTable.h"
#include "engine/image/RenderTexture.h"
#include "match/GameLibrary.h"

namespace {
// The scope pictures: the larger one serves the ultra graphics level.
constexpr int SCOPE_PICTURE = 256;
// Width and height alike, as the pictures are square.
constexpr int SCOPE_PICTURE_ULTRA = 512;

std::shared_ptr<Sprite> IconSprite(const IconRecipe& icon) {
  return IconBank::SpriteOf(std::string(icon.name), [&icon] { return IconPainter::Draw(icon); });
}

// Draws the same kind of recipe as IconSprite but gives the bare texture, for the lists that hold
// textures instead of sprites.
std::shared_ptr<Texture2D> IconTexture(const IconRecipe& icon) {
  return IconBank::Texture(std::string(icon.name), [&icon] { return IconPainter::Draw(icon); });
}

// Keeps the recipes' order, so an icon's index in the result is its index in the table.
GameLibrary::Icons Sprites(std::span<const IconRecipe> icons) {
  GameLibrary::Icons sprites;
  for (const IconRecipe& icon : icons) sprites.push_back(IconSprite(icon));
  return sprites;
}

GameLibrary::Textures Textures(std::span<const IconRecipe> icons) {
  GameLibrary::Textures textures;
  for (const IconRecipe& icon : icons) textures.push_back(IconTexture(icon));
  return textures;
}

// Finds the library's vector for a sound row's list tag. The two hit markers are single clips
// without a vector and give null, so a caller has to deal with them first.
GameLibrary::Clips* ListOf(GameLibrary& library, SoundList list) {
  switch (list) {
    case SoundList::otherSounds:
      return &library.otherSounds;
    case SoundList::explosionSound:
      return &library.explosionSound;
    case SoundList::fireSounds:
      return &library.fireSounds;
    case SoundList::debrisSounds:
      return &library.debrisSounds;
    case SoundList::fearScream:
      return &library.fearScream;
    case SoundList::deathScream:
      return &library.deathScream;
    case SoundList::footstepStone:
      return &library.footstepStone;
    case SoundList::footstepConcrete:
      return &library.footstepConcrete;
    case SoundList::weaponRattle:
      return &library.weaponRattle;
    case SoundList::weaponSwitch:
      return &library.weaponSwitch;
    case SoundList::bulletRicochet:
      return &library.bulletRicochet;
    case SoundList::bulletImpactDirt:
      return &library.bulletImpactDirt;
    case SoundList::bulletImpactBody:
      return &library.bulletImpactBody;
    case SoundList::bulletShellCase:
      return &library.bulletShellCase;
    case SoundList::ShellCase:
      return &library.ShellCase;
    case SoundList::hitMarker:
    case SoundList::hitMarkerHeadshot:
      return nullptr;
  }
  // With no default case above, a compiler that checks enum switches can point out a list added
  // without its own case.
  return nullptr;
}

// Fills the lists of each family in one loop, so that index i means the same weapon in weapons,
// weaponsProp and weaponVector, and likewise for gadgets and grenades. Adding to one list alone
// would shift it against its siblings.
void FillTemplates(GameLibrary& library) {
  library.weapons.clear();
  library.weaponsProp.clear();
  library.weaponVector.clear();
  for (const WeaponKind& weapon : WeaponTable::All()) {
    library.weapons.push_back({ArmsContent::WeaponTemplate(weapon.model)});
    library.weaponsProp.push_back({ArmsContent::WeaponPropTemplate(weapon.model)});
    // Weapons, gadgets and grenades share the "Icon_" prefix, so their model names have to differ
    // for the icon names to differ.
    library.weaponVector.push_back(
        IconBank::SpriteOf("Icon_" + EnumName(weapon.model), [&weapon] { return IconPainter::Weapon(weapon); }));
  }
  library.gadgets.clear();
  library.gadgetsProp.clear();
  library.gadgetVector.clear();
  for (const GadgetKind& gadget : GadgetTable::All()) {
    library.gadgets.push_back({ArmsContent::GadgetTemplate(gadget.model)});
    library.gadgetsProp.push_back({ArmsContent::GadgetPropTemplate(gadget.model)});
    library.gadgetVector.push_back(
        IconBank::SpriteOf("Icon_" + EnumName(gadget.model), [&gadget] { return IconPainter::Gadget(gadget); }));
  }
  library.grenades.clear();
  library.grenadeVector.clear();
  // Grenades have no list of props, unlike the two families above.
  for (const GrenadeKind& grenade : GrenadeTable::All()) {
    library.grenades.push_back({ArmsContent::GrenadeTemplate(grenade.model)});
    library.grenadeVector.push_back(
        IconBank::SpriteOf("Icon_" + EnumName(grenade.model), [&grenade] { return IconPainter::Grenade(grenade); }));
  }
  // The explosions and fires are told apart by position alone here, so reordering their tables
  // changes which effect an index gives.
  library.explosions.clear();
  for (const EffectKind& effect : EffectTable::Explosions())
    library.explosions.push_back({std::string(effect.templateName)});
  library.fires.clear();
  for (const EffectKind& effect : EffectTable::Fires()) library.fires.push_back({std::string(effect.templateName)});
  library.bullet = {std::string(ArmsContent::BULLET)};
  library.bulletShell = {std::string(ArmsContent::BULLET_SHELL)};
  library.bulletImpact_Default = {std::string(EffectTable::ImpactDefault().templateName)};
  library.bulletImpact_Blood = {std::string(EffectTable::ImpactBlood().templateName)};
  library.bulletImpact_WaterSplash = {std::string(EffectTable::ImpactWaterSplash().templateName)};
  library.grenadeIndicatorPrefab = {std::string(ArmsContent::GRENADE_INDICATOR)};
  library.crosshair = {std::string(ArmsContent::CROSSHAIR)};
  library.bulletDamageFallOff = EffectTable::BulletDamageFallOff();
}

void FillIcons(GameLibrary& library) {
  library.otherVectors = Sprites(IconTable::OtherVectors());
  library.weaponVectorOptic = Sprites(IconTable::Optics());
  library.weaponVectorSight = Sprites(IconTable::Sights());
  library.weaponVectorMagnification = IconSprite(IconTable::Magnification());
  library.crosshairTextures = Textures(IconTable::Crosshairs());
  library.classLabelTextures = Textures(IconTable::ClassLabels());
}

void FillSounds(GameLibrary& library) {
  // Steps through the enum by number, so the tags from otherSounds to ShellCase must be contiguous
  // and each must have a vector in ListOf, whose result is used unchecked. The hit markers
  // therefore have to stay outside this range. Clearing all lists before the rows are read also
  // empties a list that no row names.
  for (SoundList list = SoundList::otherSounds; list <= SoundList::ShellCase;
       list = static_cast<SoundList>(static_cast<int>(list) + 1))
    ListOf(library, list)->clear();
  // Rows are appended in table order, so the order of rows with the same tag sets the clip indexes
  // in that list.
  for (const LibrarySound& row : SoundTable::Library()) {
    std::shared_ptr<AudioClip> clip = SoundBank::Clip(row.sound);
    // Taken out before ListOf, which has no vector for the markers. Should several rows carry the
    // same marker, the last one stays.
    if (row.list == SoundList::hitMarker)
      library.hitMarker = clip;
    else if (row.list == SoundList::hitMarkerHeadshot)
      library.hitMarkerHeadshot = clip;
    else
      ListOf(library, row.list)->push_back(std::move(clip));
  }
  // The mixer and its groups are taken from the same GameMixer, so that the groups belong to the
  // mixer stored beside them.
  GameMixer& mixer = GameMixer::Current();
  library.mixer = mixer.mixer();
  library.mixerGroups = mixer.groups();
}
}  // namespace

// The steps write to separate members, so none of them relies on another having run first.
void FillGameLibrary(GameLibrary& library) {
  FillTemplates(library);
  FillIcons(library);
  FillSounds(library);
  library.nations.clear();
  for (const NationKind& nation : NationTable::All()) library.nations.push_back(ArmsAssets::Nation(nation.nation));
  // Index 0 holds the 256 picture and index 1 the 512 one. Both are made anew on each call, so
  // libraries don't share scope pictures.
  library.scopeRenderers = {std::make_shared<RenderTexture>(SCOPE_PICTURE, SCOPE_PICTURE, 16),
                            std::make_shared<RenderTexture>(SCOPE_PICTURE_ULTRA, SCOPE_PICTURE_ULTRA, 16)};
}
