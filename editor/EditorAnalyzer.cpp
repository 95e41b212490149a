/*
 * Checks the placed objects in slices spread over time and reports what it finds on cards. Update
 * drives it: in a viewing mode it starts Analyze once, and otherwise calls TriggerAnalyzer, which
 * stops the run and clears startedAnalyzing so that the next viewing frame starts afresh. Analyze
 * drops the old cards, feeds a Tally, has MakeCard build a hidden card for each finding, then
 * shows them and starts a TypeCard for each. analyzeCache owns the cards; their buttons hold them
 * weakly and call View.
 */
#include "editor/EditorAnalyzer.h"

#include <bit>
#include <cmath>

#include "editor/EditorControls.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/LoadingUI.h"
#include "world/MapManager.h"

namespace {
using EditorControls::Show;
using EditorControls::Shown;
using AnalyzeType = EditorAnalyzer::AnalyzeType;

constexpr std::string_view MARK = "\xC2\xA7";  // "§"
constexpr std::string_view NEGATIVE_SCALE_HINTS[] = {"these can cause physics bugs, like falling through objects.",
                                                     "these can drop performance.",
                                                     "these can mess up collision calculations."};
constexpr std::string_view SAME_SPOT_HINTS[] = {"clipping can cause flickering", "clipping can cause physics issues",
                                                "clipping can mess up collision calculations"};
// CardText limits its index to HINTS - 1, so both hint tables need at least this many entries.
constexpr int HINTS = 3;

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// A number that appears whole.
std::string Amount(int amount) {
  // The marks make the number and its colour tags one typing step, so half a tag never shows up as
  // text.
  return std::string(MARK) + "<color=orange>" + std::to_string(amount) + "</color>" + std::string(MARK);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool HasViewButton(AnalyzeType type) {
  return type == AnalyzeType::negative_scale || type == AnalyzeType::same_spot_objects;
}
}  // namespace

// ---- the walk's findings ----

size_t EditorAnalyzer::Tally::SpotHash::operator()(const Spot& spot) const {
  // Spots that compare equal must hash alike. The hash reads raw bits, and 0 and -0 are equal with
  // different bits, so Count has to rewrite its zeros before the lookup.
  size_t hash = 0;
  for (float value : spot) hash = hash * 1000003u ^ std::bit_cast<uint32_t>(value);
  return hash;
}

void EditorAnalyzer::Tally::Count(size_t index, std::string_view name, Vector3 position, Vector3 eulerAngles,
                                  Vector3 scale) {
  if (scale.x < 0.f || scale.y < 0.f || scale.z < 0.f) negativeScaled_.push_back(index);
  // Exactly the same place and turn; zero's two signs are one spot.
  if (Finite(position) && Finite(eulerAngles)) {
    Spot spot = {position.x, position.y, position.z, eulerAngles.x, eulerAngles.y, eulerAngles.z};
    for (float& value : spot) value = value == 0.f ? 0.f : value;
    // Keeps one entry for each spot, the first object there. If objects 4, 7 and 9 share a spot, 4
    // goes into firstAt_, 7 puts 4 into stacked_, and 9 adds nothing because stackedSeen_ already
    // holds 4. The finding's amount is thus a number of spots, not of objects.
    const auto [first, isNew] = firstAt_.try_emplace(spot, index);
    if (!isNew && stackedSeen_.insert(first->second).second) stacked_.push_back(first->second);
  }
  // An object goes into one count only and the first match wins: a name with both "Smoke" and
  // "Bush" is smoke. This is independent of the two checks above, which can list the same object
  // as well.
  if (Has(name, "Smoke"))
    ++smoke_;
  else if (Has(name, "Bush"))
    ++bushes_;
  else if (Has(name, "Tree_A"))
    ++trees_;
  else
    ++others_;
}

std::vector<EditorAnalyzer::Tally::Finding> EditorAnalyzer::Tally::Findings() const {
  std::vector<Finding> findings;
  if (!negativeScaled_.empty())
    findings.push_back({AnalyzeType::negative_scale, static_cast<int>(negativeScaled_.size()), negativeScaled_});
  if (!stacked_.empty()) findings.push_back({AnalyzeType::same_spot_objects, static_cast<int>(stacked_.size()), stacked_});
  // The enum value doubles as the limit and must be exceeded: 20 smoke objects give no card, 21
  // do. others_ holds just the objects that matched none of the three names.
  for (const auto& [type, count] : {std::pair{AnalyzeType::excessive_smoke, smoke_},
                                    std::pair{AnalyzeType::excessive_bushes, bushes_},
                                    std::pair{AnalyzeType::excessive_trees, trees_},
                                    std::pair{AnalyzeType::excessive_objects, others_}})
    if (count > static_cast<int>(type)) findings.push_back({type, count, {}});
  return findings;
}

// ---- texts ----

std::string_view EditorAnalyzer::TypeName(AnalyzeType type) {
  switch (type) {
    case AnalyzeType::negative_scale: return "negative_scale";
    case AnalyzeType::same_spot_objects: return "same_spot_objects";
    case AnalyzeType::excessive_smoke: return "excessive_smoke";
    case AnalyzeType::excessive_bushes: return "excessive_bushes";
    case AnalyzeType::excessive_trees: return "excessive_trees";
    case AnalyzeType::excessive_objects: return "excessive_objects";
  }
  return "";
}

// Only the two kinds with a view button use the name and the hint; the count kinds quote their
// limit instead. The name stands in square brackets because View later finds it by them.
std::string EditorAnalyzer::CardText(AnalyzeType type, int amount, std::string_view first, int hint) {
  const std::string mark(MARK);
  const std::string named = mark + "<color=orange>[" + std::string(first) + "]</color>" + mark + " ";
  const std::string view = " " + mark + "<color=lime>view</color>" + mark;
  const size_t pick = static_cast<size_t>(std::clamp(hint, 0, HINTS - 1));
  const std::string limit = Amount(static_cast<int>(type));
  switch (type) {
    case AnalyzeType::negative_scale:
      return "found " + Amount(amount) + " negative scaled objects " + named + std::string(NEGATIVE_SCALE_HINTS[pick]) +
             view;
    case AnalyzeType::same_spot_objects:
      return "found " + Amount(amount) + " overlapping spots " + named + std::string(SAME_SPOT_HINTS[pick]) +
             ", one of them needs to be removed." + view;
    case AnalyzeType::excessive_smoke:
      return "found " + Amount(amount) + " smoke particles, keep it below " + limit + " for smoother gameplay.";
    case AnalyzeType::excessive_bushes:
      return "found " + Amount(amount) + " bushes, keep it below " + limit + " for smoother gameplay.";
    case AnalyzeType::excessive_trees:
      return "found " + Amount(amount) + " trees, keep it below " + limit + " for smoother gameplay.";
    case AnalyzeType::excessive_objects:
      return "overall objects are " + Amount(amount) + ", keep it below " + limit + " for smoother gameplay.";
  }
  return "";
}

// A marked segment is joined to the character after it: "a§<b>§c" gives the steps "a" and "<b>c".
// The marks themselves are dropped.
std::vector<std::string> EditorAnalyzer::TypingSteps(std::string_view description) {
  std::vector<std::string> steps;
  size_t at = 0;
  while (true) {
    std::string step;
    // A loop, so that several segments in a row fall into one step. Lengths come from MARK.size()
    // because the sign takes two bytes in UTF-8.
    while (description.substr(at).starts_with(MARK)) {
      const size_t close = description.find(MARK, at + MARK.size());
      // A mark without a partner is left in place and typed below as an ordinary character.
      if (close == std::string_view::npos) break;
      step += description.substr(at + MARK.size(), close - at - MARK.size());
      at = close + MARK.size();
    }
    if (at >= description.size()) {
      // Text that ends in a segment has no character left to carry it, so the segment becomes a
      // step of its own.
      if (!step.empty()) steps.push_back(std::move(step));
      return steps;
    }
    const std::string character = StringUtil::Utf8Truncate(description.substr(at), 1);
    step += character;
    at += character.size();
    steps.push_back(std::move(step));
  }
}

std::string EditorAnalyzer::WithBracketedName(std::string text, std::string_view name) {
  const size_t open = text.find('['), close = text.find(']');
  // A card clicked while its text is still being typed may not have its brackets yet; the text
  // then stays as it is.
  if (open == std::string::npos || close == std::string::npos || open > close) return text;
  return text.replace(open + 1, close - open - 1, name);
}

// ---- the component ----

void EditorAnalyzer::Awake() { Instance = this; }

void EditorAnalyzer::OnDestroy() {
  // If another analyzer has taken over Instance in the meantime, it must not be cleared.
  if (Instance == this) Instance = nullptr;
}

void EditorAnalyzer::Start() {
  Show(cardTemplate, false);
  Show(infoParent, false);
}

void EditorAnalyzer::Update() {
  KorvEditorController* editor = KorvEditorController::Current();
  const LoadingUI* overlay = LoadingUI::Instance;
  if (!editor || !MapManager::Instance || !overlay) return;
  const bool viewing = editor->editMode == KorvEditor::EditMode::none || editor->editMode == KorvEditor::EditMode::logic;
  // Runs on every frame outside the viewing modes, so TriggerAnalyzer has to stay cheap and
  // repeatable.
  if (overlay->IsShowing() || !viewing) {
    TriggerAnalyzer();
    return;
  }
  Show(infoParent, showAnalyzer);
  // The flag stays set after the run has ended, which limits it to one analysis until
  // TriggerAnalyzer clears it.
  if (!startedAnalyzing) {
    startedAnalyzing = true;
    analyzerRoutine = StartRoutine(Analyze());
  }
  const bool running = analyzerRoutine.running();
  if (Image* warning = analyzerWarningImg.get())
    warning->gameObject().SetActive(!running && !analyzeCache.empty() && !Shown(infoParent));
  Show(analyzerLoading, running);
  // -720 degrees a second, two full turns, whatever the frame rate.
  if (running && analyzerLoading) analyzerLoading->transform().Rotate(Vector3(0.f, 0.f, SPINNER_TURN * Time::deltaTime));
}

// Leaves the cards in analyzeCache, merely hidden with their panel; the next Analyze removes them.
// Typing routines are not stopped either, as analyzerRoutine does not cover them.
void EditorAnalyzer::TriggerAnalyzer() {
  StopRoutine(analyzerRoutine);
  analyzerRoutine = RoutineHandle();
  startedAnalyzing = false;
  Show(infoParent, false);
  Show(analyzerLoading, false);
  if (Image* warning = analyzerWarningImg.get()) warning->gameObject().SetActive(false);
}

void EditorAnalyzer::ClearCards() {
  for (const std::shared_ptr<AnalyzeCard>& card : analyzeCache)
    if (Object* object = card->obj.get()) Object::Destroy(object);
  // Drops the owning pointers, so the weak ones in the click handlers expire.
  analyzeCache.clear();
}

void EditorAnalyzer::ToggleAnalyzer() { showAnalyzer = !showAnalyzer; }

Routine EditorAnalyzer::Analyze() {
  ClearCards();
  co_await Wait(STEP_WAIT);
  // Read after the wait, because the map may have changed or gone during it.
  const MapManager* map = MapManager::Instance;
  if (!map || map->spawnedObjects.empty()) {
    // Each way out of the routine resets the handle, so Update sees no running analysis and hides
    // the spinner.
    analyzerRoutine = RoutineHandle();
    co_return;
  }
  // A snapshot of the handles: what is placed meanwhile waits for the next run, and what is
  // erased reads as gone.
  const std::vector<Ref<Object>> placed = map->spawnedObjects;
  Tally tally;
  for (size_t i = 0; i < placed.size(); ++i) {
    // An erased object is skipped but keeps its index, so the tally's indices still fit the
    // snapshot.
    if (const Object* object = placed[i].get()) {
      const Transform& pose = object->transform();
      tally.Count(i, object->name, pose.position(), pose.eulerAngles(), pose.localScale());
    }
    // With 2500 objects it pauses after 1000 and 2000. Erased entries count too, since the index
    // decides.
    if ((i + 1) % OBJECTS_PER_STEP == 0) co_await Wait(STEP_WAIT);
  }
  for (const Tally::Finding& finding : tally.Findings()) {
    std::vector<Ref<Transform>> visited;
    // The objects may have been erased during the pauses since they were counted, hence the second
    // check; a lost one stays as an empty entry.
    for (size_t index : finding.visited)
      visited.push_back(placed[index] ? &placed[index]->transform() : nullptr);
    MakeCard(finding.type, finding.amount, std::move(visited));
  }
  co_await Wait(STEP_WAIT);
  // Reset before the typing starts, so the spinner stops as the cards appear. There is no wait
  // from here on, so the cards become active together.
  analyzerRoutine = RoutineHandle();
  for (const std::shared_ptr<AnalyzeCard>& card : analyzeCache) {
    if (Object* object = card->obj.get()) object->SetActive(true);
    StartRoutine(TypeCard(card->textUi, TypingSteps(card->description)));
  }
}

void EditorAnalyzer::MakeCard(AnalyzeType type, int amount, std::vector<Ref<Transform>> visited) {
  const bool viewing = HasViewButton(type);
  // The text needs the first object's name, so without that object there is no card.
  if (viewing && (visited.empty() || !visited.front())) return;
  const Object* cardObject = cardTemplate.get();
  Object* parent = infoParent.get();
  if (!cardObject || !parent) return;
  Object* object = Object::Instantiate(cardObject->templateName, &parent->transform());
  if (!object) return;
  // Stays hidden until Analyze has made the whole set.
  object->SetActive(false);
  object->name = cardObject->name + "[" + std::string(TypeName(type)) + "]";
  auto card = std::make_shared<AnalyzeCard>();
  card->obj = object;
  card->textUi = EditorControls::ChildComponent<Text>(object, 1);
  card->issuedTr = std::move(visited);
  const std::string first = viewing ? card->issuedTr.front()->name() : std::string();
  card->description = CardText(type, amount, first, Random::Range(0, HINTS));
  if (viewing) {
    Button* button = object->GetComponent<Button>();
    if (!button) {
      button = object->AddComponent<Button>();
      button->targetGraphic = object->GetComponent<Image>();
    }
    // A weak pointer, since an owning one would keep the card alive in its button's listener after
    // ClearCards. A click on a dropped card does nothing.
    button->onClick.AddListener([this, weak = std::weak_ptr<AnalyzeCard>(card)] {
      if (const std::shared_ptr<AnalyzeCard> shown = weak.lock()) View(*shown);
    });
  }
  analyzeCache.push_back(std::move(card));
}

// The steps are taken by value: Analyze passes a temporary and moves on, while this routine still
// reads them after its waits.
Routine EditorAnalyzer::TypeCard(Ref<Text> text, std::vector<std::string> steps) {
  if (Text* label = text.get()) label->text.clear();
  for (const std::string& step : steps) {
    // Looked up again after each wait, as ClearCards may have destroyed the card; the routine then
    // ends.
    Text* label = text.get();
    if (!label) co_return;
    label->text += step;
    co_await Wait(TYPE_WAIT);
  }
}

void EditorAnalyzer::View(AnalyzeCard& card) {
  if (card.issuedTr.empty()) return;
  const size_t index = static_cast<size_t>(card.issuedTrIndex) % card.issuedTr.size();
  Transform* target = card.issuedTr[index].get();
  KorvEditorController* editor = KorvEditorController::Current();
  Camera* camera = editor ? editor->cam.get() : nullptr;
  if (!target || !camera) return;

  Transform& view = camera->transform();
  const Vector3 towardCamera = view.position() - target->position();
  // With the camera exactly on the object there is no direction to keep, so it backs off along -z.
  const Vector3 direction = towardCamera == Vector3::zero ? Vector3(0.f, 0.f, -1.f) : towardCamera.normalized();
  // Moves along the line between the two, so the object is seen from the same side. With the
  // object at the origin and the camera at (0, 30, 40), the direction is (0, 0.6, 0.8) and the new
  // place (0, 9, 12).
  view.SetPosition(target->position() + direction * VIEW_DISTANCE);
  view.LookAt(target->position());
  const Vector3 angles = view.eulerAngles();
  // Yaw goes first, then pitch, so the editor's stored rotation agrees with the turn just made by
  // LookAt.
  editor->camRot = Vector2(angles.y, angles.x);
  // Update counts logic as viewing, so this change of mode does not hide the cards or restart the
  // analysis.
  if (editor->editMode != KorvEditor::EditMode::logic) editor->SelectEditMode("logic");
  editor->ObjectDeselect();
  editor->SetObjInitials(target->gameObject());
  editor->ObjectSelect(target->gameObject(), true, true, std::nullopt);
  // Wraps round: with three objects the clicks visit 0, 1, 2 and then 0 again.
  card.issuedTrIndex = static_cast<int>((index + 1) % card.issuedTr.size());
  if (Text* label = card.textUi.get()) label->text = WithBracketedName(label->text, target->name());
}
