#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

class Image;
class Object;
class Text;
class Transform;

// Looks over the placed objects of the map in the editor's background and warns about what
// costs performance or breaks physics: negative scales, objects stacked on one spot, and too
// many smoke emitters, bushes, trees or other objects. Each finding is a card whose text is
// typed out; the cards of negative scales and stacked objects fly the camera to the objects
// one after another and select them. It runs while the editor views the map (none and
// logic) and starts over whenever the editor returns to free viewing or loads a map.
class EditorAnalyzer : public Component {
 public:
  static inline thread_local EditorAnalyzer* Instance = nullptr;

  // The values of the count findings are their limits.
  enum class AnalyzeType {
    negative_scale = 0,
    same_spot_objects = 1,
    excessive_smoke = 20,
    excessive_bushes = 300,
    excessive_trees = 600,
    excessive_objects = 3000,
  };

  struct AnalyzeCard {
    Ref<Object> obj;
    // Rich text; "§" marks segments that appear at once.
    std::string description;
    Ref<Text> textUi;
    // The objects the card's view button visits, in turn.
    std::vector<Ref<Transform>> issuedTr;
    int issuedTrIndex = 0;
  };

  // What one walk over the placed objects found, by their index in the walk.
  class Tally {
   public:
    struct Finding {
      AnalyzeType type;
      int amount = 0;
      // Indices of the objects to visit; empty for the count findings.
      std::vector<size_t> visited;
    };
    void Count(size_t index, std::string_view name, Vector3 position, Vector3 eulerAngles, Vector3 scale);
    // In card order: negative scales, stacked spots, then the counts that pass their limits.
    std::vector<Finding> Findings() const;

   private:
    using Spot = std::array<float, 6>;
    struct SpotHash {
      size_t operator()(const Spot& spot) const;
    };
    int smoke_ = 0, bushes_ = 0, trees_ = 0, others_ = 0;
    std::vector<size_t> negativeScaled_;
    std::vector<size_t> stacked_;
    std::unordered_map<Spot, size_t, SpotHash> firstAt_;
    std::unordered_set<size_t> stackedSeen_;
  };

  static constexpr float STEP_WAIT = 0.1f;
  static constexpr float TYPE_WAIT = 0.015f;
  static constexpr int OBJECTS_PER_STEP = 1000;
  static constexpr float SPINNER_TURN = -720.f;
  static constexpr float VIEW_DISTANCE = 15.f;

  static std::string_view TypeName(AnalyzeType type);
  // The card's text; `first` names the first visited object, `hint` picks one of the kind's
  // three hints (0 to 2).
  static std::string CardText(AnalyzeType type, int amount, std::string_view first, int hint);
  // The pieces the card's text grows by, one a wait: the segments between two "§" whole,
  // then one character (a whole code point).
  static std::vector<std::string> TypingSteps(std::string_view description);
  // The text with what stands between its first "[" and first "]" replaced by the name.
  static std::string WithBracketedName(std::string text, std::string_view name);

  std::vector<std::shared_ptr<AnalyzeCard>> analyzeCache;
  // Scene values: the card template (child 1 holds its text), the card panel, the icon shown
  // when findings exist but the panel is hidden, and the spinner of a running analysis.
  Ref<Object> cardTemplate;
  Ref<Object> infoParent;
  Ref<Image> analyzerWarningImg;
  Ref<Object> analyzerLoading;
  RoutineHandle analyzerRoutine;

  // Stops a running analysis; the next frame in which the editor views the map starts one.
  void TriggerAnalyzer();
  void ClearCards();
  void ToggleAnalyzer();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine Analyze();
  void MakeCard(AnalyzeType type, int amount, std::vector<Ref<Transform>> visited);
  Routine TypeCard(Ref<Text> text, std::vector<std::string> steps);
  void View(AnalyzeCard& card);

  bool startedAnalyzing = false;
  bool showAnalyzer = true;
};
