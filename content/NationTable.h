#pragma once
#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "match/SharedTypes.h"

// One nation's soldiers and flag. The flag is a field with a bordered upright cross, and for
// a saltire also a bordered diagonal cross beneath it.
struct NationKind {
  NationID nation;
  std::string_view team;
  std::string_view soldierTemplate;
  std::string_view soldierLODTemplate;
  Color uniform;  // soldierMat entry 0, which the hands, sleeves and low-detail boxes wear
  Color helmet;
  Color gear;  // belts, boots, pouches
  Color skin;
  // A wide flat brim rather than a deep flared skirt.
  bool brimmedHelmet;
  Color flagField;
  Color flagCross;
  Color flagBorder;
  bool flagSaltire;
};

struct NationTable {
  // In NationID order: 0 GER (team "Red"), 1 UK (every other team).
  static std::span<const NationKind> All();
  static const NationKind& Of(NationID nation);
};
