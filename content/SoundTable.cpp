/*
 * Describes sounds as recipes and makes no samples itself. Fixed rows cover the shared library,
 * ambience and match sounds, while the two Of overloads derive a set from a weapon's or gadget's
 * own figures. A recipe lists its name, kind, length in seconds, pitch, rate and gain, and the
 * synthesizer's case for the kind decides how pitch and rate are read. SoundBank caches clips by
 * name alone, so each different recipe needs its own name.
 */
#include "content/SoundTable.h"

namespace {
using K = SoundKind;
using L = SoundList;

// Slot orders are the asset library's: otherSounds 0/1 falling cries (slow, fast), 2 the
// charge whistle, 3 the charge, 4 the repair; explosionSound 0..2 blasts, 3 a vehicle's,
// 4 and 5 the close layer; debrisSounds 0..3 brick, 4..8 wood.
const std::vector<LibrarySound> LIBRARY = {
    {L::otherSounds, {"Cry_Fall_Slow", K::Cry, 1.2f, 240.f, 0.f, 0.8f}},
    {L::otherSounds, {"Cry_Fall_Fast", K::Cry, 1.8f, 300.f, 0.f, 0.9f}},
    {L::otherSounds, {"Charge_Whistle", K::Whistle, 1.2f, 2600.f, 0.f, 0.7f}},
    {L::otherSounds, {"Charge_Hurrah", K::Cheer, 3.f, 180.f, 0.f, 0.8f}},
    {L::otherSounds, {"Vehicle_Repair", K::Clank, 2.f, 900.f, 3.f, 0.7f}},

    {L::explosionSound, {"Blast_A", K::Blast, 3.f, 55.f, 0.f, 1.f}},
    {L::explosionSound, {"Blast_B", K::Blast, 3.2f, 48.f, 0.f, 1.f}},
    {L::explosionSound, {"Blast_C", K::Blast, 2.8f, 62.f, 0.f, 1.f}},
    {L::explosionSound, {"Blast_Vehicle", K::Blast, 5.f, 38.f, 0.f, 1.f}},
    {L::explosionSound, {"Blast_Close_A", K::BlastClose, 1.5f, 90.f, 0.f, 1.f}},
    {L::explosionSound, {"Blast_Close_B", K::BlastClose, 1.7f, 75.f, 0.f, 1.f}},

    {L::fireSounds, {"Fire_Catch_A", K::Fire, 3.f, 400.f, 20.f, 0.8f}},
    {L::fireSounds, {"Fire_Catch_B", K::Fire, 3.f, 350.f, 25.f, 0.8f}},
    {L::fireSounds, {"Fire_Catch_C", K::Fire, 3.f, 450.f, 15.f, 0.8f}},

    {L::debrisSounds, {"Debris_Brick_A", K::Debris, 1.4f, 350.f, 8.f, 0.8f}},
    {L::debrisSounds, {"Debris_Brick_B", K::Debris, 1.6f, 300.f, 10.f, 0.8f}},
    {L::debrisSounds, {"Debris_Brick_C", K::Debris, 1.2f, 380.f, 7.f, 0.8f}},
    {L::debrisSounds, {"Debris_Brick_D", K::Debris, 1.8f, 320.f, 12.f, 0.8f}},
    {L::debrisSounds, {"Debris_Wood_A", K::Debris, 1.2f, 900.f, 6.f, 0.7f}},
    {L::debrisSounds, {"Debris_Wood_B", K::Debris, 1.4f, 1000.f, 8.f, 0.7f}},
    {L::debrisSounds, {"Debris_Wood_C", K::Debris, 1.f, 850.f, 5.f, 0.7f}},
    {L::debrisSounds, {"Debris_Wood_D", K::Debris, 1.6f, 950.f, 9.f, 0.7f}},
    {L::debrisSounds, {"Debris_Wood_E", K::Debris, 1.3f, 1100.f, 7.f, 0.7f}},

    {L::fearScream, {"Cry_Fear_A", K::Cry, 1.f, 260.f, 0.f, 0.8f}},
    {L::fearScream, {"Cry_Fear_B", K::Cry, 1.2f, 220.f, 0.f, 0.8f}},
    {L::fearScream, {"Cry_Fear_C", K::Cry, 0.9f, 280.f, 0.f, 0.8f}},
    {L::deathScream, {"Cry_Death_A", K::Cry, 1.4f, 200.f, 0.f, 0.9f}},
    {L::deathScream, {"Cry_Death_B", K::Cry, 1.6f, 180.f, 0.f, 0.9f}},
    {L::deathScream, {"Cry_Death_C", K::Cry, 1.2f, 230.f, 0.f, 0.9f}},

    {L::footstepStone, {"Step_Stone_A", K::Step, 0.25f, 1400.f, 0.f, 0.5f}},
    {L::footstepStone, {"Step_Stone_B", K::Step, 0.25f, 1600.f, 0.f, 0.5f}},
    {L::footstepStone, {"Step_Stone_C", K::Step, 0.25f, 1200.f, 0.f, 0.5f}},
    {L::footstepConcrete, {"Step_Concrete_A", K::Step, 0.22f, 2200.f, 0.f, 0.5f}},
    {L::footstepConcrete, {"Step_Concrete_B", K::Step, 0.22f, 2500.f, 0.f, 0.5f}},
    {L::footstepConcrete, {"Step_Concrete_C", K::Step, 0.22f, 2000.f, 0.f, 0.5f}},

    {L::weaponRattle, {"Rattle_A", K::Mechanism, 0.35f, 2400.f, 3.f, 0.4f}},
    {L::weaponRattle, {"Rattle_B", K::Mechanism, 0.4f, 2000.f, 4.f, 0.4f}},
    {L::weaponSwitch, {"Switch_A", K::Mechanism, 0.5f, 1800.f, 2.f, 0.6f}},
    {L::weaponSwitch, {"Switch_B", K::Mechanism, 0.6f, 1600.f, 3.f, 0.6f}},

    {L::bulletRicochet, {"Crack_A", K::Crack, 0.5f, 2800.f, 0.f, 0.8f}},
    {L::bulletRicochet, {"Crack_B", K::Crack, 0.6f, 2400.f, 0.f, 0.8f}},
    {L::bulletRicochet, {"Crack_C", K::Crack, 0.45f, 3200.f, 0.f, 0.8f}},
    {L::bulletImpactDirt, {"Impact_Dirt_A", K::Thud, 0.3f, 900.f, 0.f, 0.7f}},
    {L::bulletImpactDirt, {"Impact_Dirt_B", K::Thud, 0.3f, 1100.f, 0.f, 0.7f}},
    {L::bulletImpactDirt, {"Impact_Dirt_C", K::Thud, 0.3f, 800.f, 0.f, 0.7f}},
    {L::bulletImpactBody, {"Impact_Body_A", K::Thud, 0.25f, 300.f, 0.f, 0.9f}},
    {L::bulletImpactBody, {"Impact_Body_B", K::Thud, 0.25f, 250.f, 0.f, 0.9f}},

    {L::bulletShellCase, {"Casing_A", K::Clink, 0.3f, 3800.f, 0.f, 0.4f}},
    {L::bulletShellCase, {"Casing_B", K::Clink, 0.3f, 4300.f, 0.f, 0.4f}},
    {L::bulletShellCase, {"Casing_C", K::Clink, 0.3f, 3400.f, 0.f, 0.4f}},
    {L::ShellCase, {"ShellCase_A", K::Clink, 1.2f, 700.f, 0.f, 0.7f}},
    {L::ShellCase, {"ShellCase_B", K::Clink, 1.2f, 620.f, 0.f, 0.7f}},

    {L::hitMarker, {"HitMarker", K::Tick, 0.12f, 3000.f, 1.f, 0.6f}},
    {L::hitMarkerHeadshot, {"HitMarker_Headshot", K::Tick, 0.2f, 4200.f, 2.f, 0.7f}},
};

// Bigger calibres boom lower and ring longer.
float BodyPitch(float calibre) { return 2200.f / calibre; }

// The model's name goes in front because the bank keys on the full name; without it, two weapons'
// "Close" recipes would share one clip.
std::string Named(WeaponModel model, std::string_view part) { return EnumName(model) + "_" + std::string(part); }
// Gadgets share the weapons' naming scheme, so a gadget and a weapon with equal EnumName text
// would collide in the bank.
std::string Named(GadgetModel model, std::string_view part) { return EnumName(model) + "_" + std::string(part); }
}  // namespace

// The span views the table without copying it. Rows of one list are told apart by their order, so
// insert or move rows with the slot numbers above in mind.
std::span<const LibrarySound> SoundTable::Library() { return LIBRARY; }

// Derives every recipe from the weapon's calibre, timings and fire mode. The calibre must not be
// zero, since the pitch divides by it.
WeaponSounds SoundTable::Of(const WeaponKind& weapon) {
  // A calibre of 9 gives about 244 Hz, and 12.7 gives about 173 Hz.
  const float pitch = BodyPitch(weapon.calibre);
  // Stretches lengths relative to calibre 9: at 12.7 the factor is 1.41, so the single shot lasts
  // about 0.71 s instead of 0.5 s and the tail about 1.7 s instead of 1.2 s.
  const float heavy = weapon.calibre / 9.f;
  // The suppressed pistol is barely louder than its own mechanism.
  const float loudness = weapon.model == WeaponModel::Welrod ? 0.25f : 1.f;
  WeaponSounds sounds;
  // The clip takes 90% of the reload, so it ends before the reload does. A 2 s reload gives a 1.8
  // s clip with its three clicks at 0.18, 0.63 and 1.08 s.
  sounds.reloadSound = {Named(weapon.model, "Reload"), K::Mechanism, weapon.reloadTime * 0.9f, 1700.f, 3.f, 0.6f};
  sounds.weaponSoundSub = {Named(weapon.model, "Sub"), K::Sub, 0.35f * heavy, pitch * 0.4f, 0.f, 0.9f * loudness};
  // A looping weapon gets a one-second clip holding fireRate shots, so the rate is read as shots
  // per second. Other weapons get one shot whose length follows the calibre. The loudness factor
  // is applied in the single-shot branch alone.
  sounds.weaponSoundClose = weapon.hasSoundLoop
                                ? SoundRecipe{Named(weapon.model, "Close"), K::ReportLoop, 1.f, pitch,
                                            static_cast<float>(weapon.fireRate), 0.9f}
                                : SoundRecipe{Named(weapon.model, "Close"), K::Report, 0.5f * heavy, pitch, 0.f,
                                            0.95f * loudness};
  sounds.weaponSoundTail = {Named(weapon.model, "Tail"), K::Tail, 1.2f * heavy, pitch, 0.f, 0.4f * loudness};
  // Makes the same choice as the close sound, so a looping weapon also loops from afar. Both
  // branches drop the pitch to 35%, and the single shot also changes kind, to a dull rumble that
  // starts slightly late.
  sounds.weaponSoundDistant = weapon.hasSoundLoop
                                  ? SoundRecipe{Named(weapon.model, "Distant"), K::ReportLoop, 1.f, pitch * 0.35f,
                                              static_cast<float>(weapon.fireRate), 0.6f}
                                  : SoundRecipe{Named(weapon.model, "Distant"), K::Distant, 1.6f * heavy, pitch * 0.35f,
                                              0.f, 0.7f * loudness};
  // Four clicks are spread over the bolt's working time. For other weapons the list stays empty.
  if (weapon.boltAction)
    sounds.boltActionSound.push_back({Named(weapon.model, "Bolt"), K::Mechanism, weapon.boltTime, 2100.f, 4.f, 0.6f});
  // This model carries two more single shots, the automatic one first and the semi-automatic one
  // second. The automatic shot is shorter, slightly lower and a little quieter.
  if (weapon.model == WeaponModel::BAR1918A2) {
    sounds.extraSounds.push_back({Named(weapon.model, "Close_Auto"), K::Report, 0.45f, pitch * 0.95f, 0.f, 0.95f});
    sounds.extraSounds.push_back({Named(weapon.model, "Close_Semi"), K::Report, 0.55f, pitch, 0.f, 1.f});
  }
  return sounds;
}

// Unlike the weapons, gadgets share fixed lengths and pitches here; just the reload's length comes
// from the gadget. Whether it is a launcher changes the gains alone, so the others keep the full
// set of recipes at a low level.
GadgetSounds SoundTable::Of(const GadgetKind& gadget) {
  GadgetSounds sounds;
  sounds.reloadSound = {Named(gadget.model, "Reload"), K::Mechanism, gadget.reloadTime * 0.9f, 1200.f, 3.f, 0.6f};
  sounds.gadgetSoundSub = {Named(gadget.model, "Sub"), K::Sub, 0.6f, 60.f, 0.f, gadget.launcher ? 0.9f : 0.2f};
  // Launch is a hiss that swells over 50 ms above a short thud. Both have fixed cut-offs, so this
  // pitch does not affect the sound.
  sounds.gadgetSoundClose = {Named(gadget.model, "Close"), K::Launch, 1.f, 500.f, 0.f, gadget.launcher ? 0.9f : 0.2f};
  sounds.gadgetSoundTail = {Named(gadget.model, "Tail"), K::Tail, 1.5f, 150.f, 0.f, gadget.launcher ? 0.4f : 0.1f};
  sounds.gadgetSoundDistant = {Named(gadget.model, "Distant"), K::Distant, 2.f, 70.f, 0.f,
                               gadget.launcher ? 0.6f : 0.1f};
  return sounds;
}

// Copies the small-arms casing rows in table order, which gives Casing_A to Casing_C. The
// ShellCase rows belong to a separate list and are left out.
std::vector<SoundRecipe> SoundTable::CasingClinks() {
  std::vector<SoundRecipe> clinks;
  for (const LibrarySound& row : LIBRARY)
    if (row.list == L::bulletShellCase) clinks.push_back(row.sound);
  return clinks;
}

// For Hiss the pitch is the low-pass cut-off, and the rate is not read.
SoundRecipe SoundTable::OverheatHiss() { return {"Overheat_Hiss", K::Hiss, 1.f, 3000.f, 0.f, 0.5f}; }

const AmbienceSounds& SoundTable::Ambience() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The groups are matched to the struct's members by position, so a change of order there
  // must be made here too.
  static const AmbienceSounds sounds = {
      {{"Ambience_RoomTone", K::RoomTone, 8.f, 140.f, 0.f, 0.5f},
       {"Ambience_Wind", K::Wind, 10.f, 500.f, 9.f, 0.6f},
       {"Ambience_Rain", K::Rain, 8.f, 3500.f, 14.f, 0.6f}},
      {{"Music_Fields", K::Pad, 24.f, 110.f, 4.f, 0.5f}, {"Music_Dusk", K::Pad, 24.f, 98.f, 6.f, 0.5f}},
      {{"Music_Advance", K::March, 16.f, 55.f, 112.f, 0.6f}},
      {{"Ambience_Birds", K::Birds, 2.5f, 3800.f, 5.f, 0.4f}, {"Ambience_Shelling", K::Shelling, 6.f, 45.f, 3.f, 0.7f}},
  };
  return sounds;
}

// Builds a new set on each call, also matched to members by position. War_Ambience holds 12 shots
// a third of a second apart, from its rate of 3 over 4 s.
MatchSounds SoundTable::Match() {
  return {
      {"War_Ambience", K::ReportLoop, 4.f, 70.f, 3.f, 0.5f},
      {"Sea_Surf", K::Hiss, 4.f, 400.f, 0.f, 0.4f},
      {"Ear_Ring", K::Whistle, 2.f, 4200.f, 0.f, 0.4f},
      {"April_Win", K::Cheer, 2.5f, 220.f, 0.f, 0.8f},
      {"April_Lose", K::Cry, 1.5f, 160.f, 0.f, 0.8f},
  };
}
