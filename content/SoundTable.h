#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/GadgetTable.h"
#include "content/WeaponTable.h"

// What a synthesised clip sounds like (SoundSynth makes it).
enum class SoundKind {
  Report,      // a shot heard close by: a crack over a thump
  ReportLoop,  // a burst of reports at `rate` a second, seamless when looped
  Sub,         // the low thump the shooter feels
  Tail,        // the echo that follows a report
  Distant,     // a far shot: a dull boom
  Launch,      // a rocket leaving its tube
  Mechanism,   // `rate` metallic clicks spread over the clip: reloads and bolts
  Blast,       // an explosion's roar
  BlastClose,  // the sharp layer of a close explosion
  Fire,        // crackling flames
  Hiss,        // a hot barrel
  Debris,      // `rate` falling pieces; low pitch for brick, higher for wood
  Cry,         // a soldier's voice
  Cheer,       // several voices charging
  Whistle,     // a trilled whistle
  Step,        // a footstep
  Crack,       // a bullet passing close
  Thud,        // a bullet hitting ground or a body
  Clink,       // a cartridge case landing; low pitch for a tank shell case
  Clank,       // `rate` wrench blows a second
  Tick,        // the hit marker; `rate` ticks
  RoomTone,    // the low hush of open country, seamless when looped
  Engine,      // a tank's engine: a drone at `pitch` throbbing `rate` times a second, seamless when looped
  Tracks,      // track links clattering `rate` times a second, seamless when looped
  Wind,        // gusts rising and falling `rate` times a minute, seamless when looped
  Rain,        // rain on fields and roofs, `rate` close drops a second, seamless when looped
  Birds,       // `rate` calls of a small bird
  Shelling,    // `rate` far-off guns rumbling
  Pad,         // calm music: slow chords over a drone at `pitch`, a chord every `rate` seconds
  March,       // battle music: drums and a bass ostinato at `rate` beats a minute
};

struct SoundRecipe {
  std::string name;
  SoundKind kind;
  float length;  // seconds
  float pitch;   // Hz of the body of the sound
  float rate;
  float gain;  // peak level, 0..1
};

// The asset library's sound lists, each filled in the row order of the table.
enum class SoundList {
  otherSounds,
  explosionSound,
  fireSounds,
  debrisSounds,
  fearScream,
  deathScream,
  footstepStone,
  footstepConcrete,
  weaponRattle,
  weaponSwitch,
  bulletRicochet,
  bulletImpactDirt,
  bulletImpactBody,
  bulletShellCase,
  ShellCase,
  hitMarker,
  hitMarkerHeadshot,
};

struct LibrarySound {
  SoundList list;
  SoundRecipe sound;
};

// A firearm's clips; `boltActionSound` and `extraSounds` only where the weapon has them.
struct WeaponSounds {
  SoundRecipe reloadSound, weaponSoundSub, weaponSoundClose, weaponSoundTail, weaponSoundDistant;
  std::vector<SoundRecipe> boltActionSound;
  std::vector<SoundRecipe> extraSounds;
};

struct GadgetSounds {
  SoundRecipe reloadSound, gadgetSoundSub, gadgetSoundClose, gadgetSoundTail, gadgetSoundDistant;
};

// The sounds of the world around the soldier.
struct AmbienceSounds {
  // The ambience's clips: 0 the room tone of fair weather, 1 the wind, 2 the rain.
  std::vector<SoundRecipe> weather;
  std::vector<SoundRecipe> backgroundMusic;
  std::vector<SoundRecipe> battleMusic;
  // Heard now and then from afar.
  std::vector<SoundRecipe> distant;
};

// The match controller's own sources and the result's holiday joke.
struct MatchSounds {
  SoundRecipe warAmbience, sea, earRing, aprilFoolsWin, aprilFoolsLose;
};

struct SoundTable {
  static std::span<const LibrarySound> Library();
  static WeaponSounds Of(const WeaponKind& weapon);
  static GadgetSounds Of(const GadgetKind& gadget);
  // The clinks of a rifle cartridge case landing, for the casing template.
  static std::vector<SoundRecipe> CasingClinks();
  static SoundRecipe OverheatHiss();
  static const AmbienceSounds& Ambience();
  static MatchSounds Match();
};
