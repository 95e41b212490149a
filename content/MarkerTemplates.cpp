/*
 * Builds the map's marker buttons and the flag pole in code and registers a factory for each under
 * its template name. The button factories take their root from MarkerRoot, make it pressable with
 * MakePressable, then add parts with Part and Label; the pole factory combines two meshes that are
 * built once per thread. Parts are told apart by child index, so the order in which a factory adds
 * them is part of its contract.
 */
#include "content/MarkerTemplates.h"

#include <memory>
#include <mutex>
#include <vector>

#include "content/MeshBuilder.h"
#include "engine/anim/Cloth.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "world/FlagUI.h"

namespace {
constexpr Vector2 BOTTOM_LEFT{0.f, 0.f};
constexpr Vector2 MIDDLE{0.5f, 0.5f};
const Color INK{0.95f, 0.93f, 0.86f, 1.f};
const Color BACKING{0.08f, 0.09f, 0.07f, 0.75f};
constexpr float POLE_HEIGHT = 10.5f;
constexpr float CLOTH_WIDTH = 2.4f;
constexpr float CLOTH_HEIGHT = 1.5f;

// A marker's root: placed by its anchored position in screen pixels from the bottom left.
Object* MarkerRoot(std::string_view name, Vector2 size) {
  Object* root = Object::Create(name);
  RectTransform& rect = RectTransform::Of(*root);
  // Equal anchors make the size delta the marker's real size, and the middle pivot centres it: 56
  // wide at x = 100 covers 72 to 128.
  rect.SetAnchorMin(BOTTOM_LEFT);
  rect.SetAnchorMax(BOTTOM_LEFT);
  rect.SetPivot(MIDDLE);
  rect.SetSizeDelta(size);
  return root;
}

template <class T>
T* Part(Transform& parent, std::string_view name, Vector2 position, Vector2 size) {
  T* part = PlaceUiChild<T>(parent, name, MIDDLE, position, size);
  // Parts lie over the root's image, so they let presses through to it. Parts that reach beyond
  // the root, such as the tank badge, therefore do not widen the area that can be pressed.
  part->raycastTarget = false;
  return part;
}

Text* Label(Transform& parent, std::string_view name, Vector2 size, int fontSize) {
  Text* label = Part<Text>(parent, name, Vector2::zero, size);
  label->fontSize = fontSize;
  label->fontStyle = FontStyle::Bold;
  label->color = INK;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

Button* MakePressable(Object& root, Vector2 size) {
  auto* hit = root.AddComponent<Image>();
  // The button needs a graphic to be pressed on, so the root gets an invisible one;
  // MakePathPointButton colours it afterwards to use it as a plate too.
  hit->color = Color::clear;
  RectTransform::Of(root).SetSizeDelta(size);
  root.AddComponent<CanvasGroup>();
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = hit;
  return button;
}

// Child 0 the capture ring, child 1 the holder's colour, child 2 the flag's letter.
Object* MakeFlagButton() {
  Object* root = MarkerRoot("FlagButton", {56.f, 56.f});
  Button* button = MakePressable(*root, {56.f, 56.f});
  auto* marker = root->AddComponent<FlagUI>();
  marker->_rect = &RectTransform::Of(*root);
  marker->button = button;
  // MakePressable has added this group, so it must have run before this line or the pointer would
  // be null.
  marker->canvasGroup = root->GetComponent<CanvasGroup>();
  Image* fill = Part<Image>(root->transform(), "Fill", Vector2::zero, {52.f, 52.f});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;
  // The ring starts empty. MainCol is added later and covers the middle of this image, so of its
  // 52 pixels a rim of (52 - 40) / 2 = 6 stays in view.
  fill->SetFillAmount(0.f);
  marker->fill = fill;
  Image* holder = Part<Image>(root->transform(), "MainCol", Vector2::zero, {40.f, 40.f});
  holder->color = {0.2f, 0.2f, 0.2f, 1.f};
  marker->mainCol = holder;
  marker->_name = Label(root->transform(), "Name", {40.f, 40.f}, 24);
  return root;
}

// Child 0 the mark of a path's first point, child 1 the point's number.
Object* MakePathPointButton() {
  Object* root = MarkerRoot("PathPointButton", {28.f, 28.f});
  MakePressable(*root, {28.f, 28.f});
  root->GetComponent<Image>()->color = BACKING;
  // At 34 across, the mark reaches 3 pixels past the 28 pixel plate on each side.
  Part<Image>(root->transform(), "First", Vector2::zero, {34.f, 34.f})->color = INK;
  Label(root->transform(), "Number", {28.f, 28.f}, 16);
  return root;
}

// Child 0 the frame, child 1 holds the flag picture, child 2 the tank badge: its line, its
// back, its tank mark and (child 3) the box with the count.
Object* MakeNationButton() {
  Object* root = MarkerRoot("NationButton", {72.f, 52.f});
  MakePressable(*root, {72.f, 52.f});
  Part<Image>(root->transform(), "Frame", Vector2::zero, {72.f, 52.f})->color = INK;
  // The flag's holder is clear and just gives the picture a parent; 66 by 46 inside the 72 by 52
  // frame leaves a border of 3.
  Transform& flag = Part<Image>(root->transform(), "Flag", Vector2::zero, {66.f, 46.f})->transform();
  flag.gameObject().GetComponent<Image>()->color = Color::clear;
  // A RawImage shows a texture directly, with no sprite made for it.
  Part<RawImage>(flag, "Picture", Vector2::zero, {66.f, 46.f});
  // The badge is a clear 2 by 2 anchor for its parts, whose positions count from it: the count box
  // at 60 stands 90 + 60 = 150 right of the button's centre.
  Transform& badge = Part<Image>(root->transform(), "Tanks", {90.f, 0.f}, {2.f, 2.f})->transform();
  badge.gameObject().GetComponent<Image>()->color = Color::clear;
  Part<Image>(badge, "Line", Vector2::zero, {2.f, 36.f})->color = INK;
  Part<Image>(badge, "Back", Vector2::zero, {44.f, 26.f})->color = BACKING;
  Part<Image>(badge, "Tank", {-8.f, 0.f}, {18.f, 10.f})->color = INK;
  Transform& count = Part<Image>(badge, "Count", {60.f, 0.f}, {26.f, 26.f})->transform();
  count.gameObject().GetComponent<Image>()->color = BACKING;
  Label(count, "Number", {26.f, 26.f}, 16);
  return root;
}

// A cloth quad hanging from its top corner at the pole, seen from both sides, with the
// picture of the holding nation's flag.
std::shared_ptr<Mesh> ClothMesh() {
  // One mesh per thread, handed to every pole made there, so an edit to this mesh itself would
  // reach them all.
  static thread_local std::shared_ptr<Mesh> mesh;
  if (mesh) return mesh;
  mesh = std::make_shared<Mesh>("FlagCloth");
  const float w = CLOTH_WIDTH, h = CLOTH_HEIGHT;
  const std::vector<Vector3> corners = {{0.f, 0.f, 0.f}, {w, 0.f, 0.f}, {w, -h, 0.f}, {0.f, -h, 0.f}};
  std::vector<Vector3> vertices = corners;
  // Each side has its own four vertices. If both shared them, RecalculateNormals would average two
  // opposite directions and they would cancel out.
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  mesh->SetVertices(vertices);
  // Both sides use the same coordinates at the same corners, so the picture reads mirrored from
  // behind.
  mesh->SetUV({{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}});
  // The second side repeats the first with 4 added and the winding reversed: 0, 1, 2 becomes 4, 6,
  // 5, which faces the other way.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> PoleMesh() {
  static thread_local std::shared_ptr<Mesh> mesh;
  if (mesh) return mesh;
  MeshBuilder builder;
  builder.AddCylinder(0.06f, POLE_HEIGHT, 6, {0.55f, 0.5f, 0.42f, 1.f});
  // The blob's centre is tied to POLE_HEIGHT, so it follows when the pole's height changes.
  builder.AddBlob({0.12f, 0.12f, 0.12f}, {0.7f, 0.62f, 0.3f, 1.f}, {{0.f, POLE_HEIGHT, 0.f}});
  mesh = builder.Build("FlagPole");
  return mesh;
}

Object* MakeFlagPole() {
  Object* pole = Object::Create("FlagPole");
  pole->AddComponent<MeshFilter>()->SetSharedMesh(PoleMesh());
  auto* poleMaterial = pole->AddComponent<MeshRenderer>();
  // Materials are made anew on every call while the meshes are shared, so one pole's cloth can
  // show another picture than the next one's.
  auto wood = std::make_shared<Material>();
  wood->SetColor(Color::white);
  poleMaterial->SetSharedMaterial(std::move(wood));
  Object* cloth = Object::Create("Cloth");
  // No position is set, so the cloth starts at the pole's origin; raising it is left to whoever
  // uses the template.
  cloth->transform().SetParent(&pole->transform(), false);
  cloth->AddComponent<Cloth>();
  cloth->AddComponent<MeshFilter>()->SetSharedMesh(ClothMesh());
  auto material = std::make_shared<Material>();
  material->name = "FlagCloth";
  material->SetColor(Color::white);
  cloth->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return pole;
}
}  // namespace

void MarkerTemplates::Register() {
  static std::once_flag once;
  // Repeated or simultaneous calls register once, and later callers wait until that is done. If a
  // registration throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    Templates::Register(FLAG_BUTTON, MakeFlagButton);
    Templates::Register(NATION_BUTTON, MakeNationButton);
    Templates::Register(FLAG_POLE, MakeFlagPole);
    Templates::Register(PATH_POINT_BUTTON, MakePathPointButton);
  });
}
