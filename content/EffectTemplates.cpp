/*
 * Builds the template objects for bullets, casings, effects, grenades, the grenade warning and the
 * crosshair, and registers a builder for each under its template name. The builders attach
 * components and then store pointers to them in the gameplay script's fields, so the component has
 * to exist before the script is wired. Several builders are lambdas that refer to rows of the
 * constant tables, so those rows must outlive the registration.
 */
#include "content/EffectTemplates.h"

#include "content/ArmsAssets.h"
#include "content/ArmsContent.h"
#include "content/ArmsMeshes.h"
#include "content/ArmsParts.h"
#include "content/EffectTable.h"
#include "content/GrenadeTable.h"
#include "content/IconPainter.h"
#include "content/SoundSynth.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "soldier/Bullet.h"
#include "soldier/BulletShell.h"
#include "soldier/Grenade.h"

namespace {
using Parts = ArmsParts;

constexpr Color TRACER{1.f, 0.85f, 0.4f};
constexpr float INDICATOR_SIZE = 64.f;

// The bullet's collider grows with its scale in flight; at launch it is 2 cm thick and 20 cm
// long. A mass of 1 makes the launch impulse its speed.
Object* MakeBullet() {
  Object* root = Object::Create(ArmsContent::BULLET);
  root->layer = Physics::BulletLayer;
  root->tag = "Bullet";
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(1.f);
  // With no drag the body does not slow down by itself in flight.
  body->drag = 0.f;
  body->angularDrag = 0.f;
  // This size is local and is multiplied by the object's scale, which is why scaling the bullet
  // also resizes its collider.
  root->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
  auto* bullet = root->AddComponent<Bullet>();
  bullet->bulletRigid = body;
  // The visible streak is a child, so Bullet has a handle to it that is separate from the object
  // carrying the body and collider.
  Object* tracer = Parts::Child(*root, "Tracer");
  Parts::AddModel(*tracer, ArmsAssets::SharedMesh("Tracer", ArmsMeshes::Tracer),
                  ArmsAssets::UnlitMaterial("Tracer", TRACER));
  bullet->bulletGraphic = tracer;
  return root;
}

// The casing is a 10 gram body with a box 12 mm across and 5 cm long. Its sound source starts
// silent and is handed to BulletShell together with the clips.
Object* MakeBulletShell() {
  Object* root = Object::Create(ArmsContent::BULLET_SHELL);
  root->layer = Physics::ItemLayer;
  Parts::AddModel(*root, ArmsAssets::SharedMesh("Casing", ArmsMeshes::Casing), ArmsAssets::ArmsMaterial());
  root->AddComponent<BoxCollider>()->SetSize({0.012f, 0.012f, 0.05f});
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(0.01f);
  body->drag = 0.2f;
  auto* source = root->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.f;
  source->minDistance = 0.5f;
  source->maxDistance = 12.f;
  // Linear rolloff brings the clink down to nothing at maxDistance, so casings are heard only
  // within 12 m.
  source->rolloffMode = AudioRolloffMode::Linear;
  source->dopplerLevel = 0.f;
  source->volume = 0.5f;
  auto* shell = root->AddComponent<BulletShell>();
  shell->_rigid = body;
  shell->source = source;
  for (const SoundRecipe& clink : SoundTable::CasingClinks()) shell->sounds.push_back(SoundBank::Clip(clink));
  return root;
}

// An effect plays when it is activated; a blast's first child sounds it.
Object* MakeEffect(const EffectKind& effect) {
  Object* root = Object::Create(effect.templateName);
  Parts::AddEmitter(*root, effect);
  // The sound object has to stay child 0, so put any further child after it. No clip is set here;
  // whoever plays the blast has to supply one.
  if (effect.soundChild) {
    auto* source = Parts::Child(*root, "Sound")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.f;
    source->minDistance = 5.f;
    source->maxDistance = effect.soundMaxDistance;
    source->dopplerLevel = 0.f;
  }
  return root;
}

// Builds one grenade kind. Stick grenades get a capsule along the handle and the others a sphere,
// and either one ends up in the same collider field of Grenade.
Object* MakeGrenade(const GrenadeKind& kind) {
  Object* root = Object::Create(ArmsContent::GrenadeTemplate(kind.model));
  root->layer = Physics::ItemLayer;
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(kind.mass);
  body->drag = kind.drag;
  body->angularDrag = 0.5f;
  // Small and fast: without it a throw at the feet passes through the ground.
  body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
  Collider* collider = nullptr;
  if (kind.stick) {
    auto* capsule = root->AddComponent<CapsuleCollider>();
    // Direction 2 is the z axis, the one the handle runs along.
    capsule->SetDirection(2);
    capsule->SetRadius(kind.headRadius);
    capsule->SetHeight(kind.handleLength + 0.075f);
    // Height and centre together make the capsule run from -handleLength to +0.075 on z. For a
    // handle of 0.25 the height is 0.325 and the centre -0.0875, giving ends at -0.25 and 0.075.
    // Change the 0.075 in both places or the ends shift.
    capsule->SetCenter({0.f, 0.f, (0.075f - kind.handleLength) * 0.5f});
    collider = capsule;
  } else {
    auto* sphere = root->AddComponent<SphereCollider>();
    // The sphere is 30 percent wider than the head radius: a radius of 0.03 gives a collider of
    // 0.039.
    sphere->SetRadius(kind.headRadius * 1.3f);
    collider = sphere;
  }
  auto* grenade = root->AddComponent<Grenade>();
  grenade->model = kind.model;
  grenade->timer = kind.fuse;
  grenade->isDummy = kind.isDummy;
  grenade->_rigid = body;
  grenade->_col = collider;
  // The model's name is part of the key, so each kind asks for a mesh of its own.
  const std::string key = "Grenade_" + EnumName(kind.model);
  grenade->grenadeGraphics = &Parts::ModelChild(*root, "Model", ArmsAssets::SharedMesh(key, [&kind] {
                                return ArmsMeshes::Grenade(kind);
                              }))->gameObject();
  return root;
}

// Appends one square image as the next child of the parent. The sprite may be null, as it is for
// the icon, and raycastTarget is off so that the warning does not catch input meant for controls
// beneath it.
Image* AddIndicatorImage(Object& parent, std::string_view name, std::shared_ptr<Sprite> sprite) {
  Object* child = Parts::Child(parent, name);
  RectTransform::Of(*child).SetSizeDelta({INDICATOR_SIZE, INDICATOR_SIZE});
  auto* image = child->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->raycastTarget = false;
  return image;
}

// The recipe's name identifies the sprite in the bank, and the drawing is passed along as a
// callback, so two recipes must not share a name.
std::shared_ptr<Sprite> IconSprite(const IconRecipe& icon) {
  return IconBank::SpriteOf(std::string(icon.name), [&icon] { return IconPainter::Draw(icon); });
}

// The on-screen grenade warning: child 0 the arrow, child 1 the ring, child 2 the grenade's
// icon (set per grenade), faded by its canvas group.
Object* MakeGrenadeIndicator() {
  Object* root = Object::Create(ArmsContent::GRENADE_INDICATOR);
  RectTransform::Of(*root).SetSizeDelta({INDICATOR_SIZE, INDICATOR_SIZE});
  root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // The order of these three calls sets the child indices, so a new image belongs after them.
  AddIndicatorImage(*root, "Arrow", IconSprite(IconTable::IndicatorArrow()));
  AddIndicatorImage(*root, "Ring", IconSprite(IconTable::IndicatorRing()));
  // At a scale of 0.6 the 64 unit image covers 38.4 units, which leaves it inside the ring.
  AddIndicatorImage(*root, "Icon", nullptr)->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
  return root;
}

// A quad in front of the camera showing one of the crosshair textures.
Object* MakeCrosshair() {
  Object* root = Object::Create(ArmsContent::CROSSHAIR);
  // The crosshair makes its own material instead of taking one from ArmsAssets, so changing its
  // texture leaves the other models alone.
  auto material = std::make_shared<Material>("Unlit");
  material->name = "Crosshair";
  material->SetRenderQueue(Material::transparentQueue);
  // Starts with the second recipe, so the table needs at least two entries.
  const IconRecipe& standard = IconTable::Crosshairs()[1];
  material->SetMainTexture(
      IconBank::Texture(std::string(standard.name), [&standard] { return IconPainter::Draw(standard); }));
  MeshRenderer* renderer =
      Parts::AddModel(*root, ArmsAssets::SharedMesh("Quad", ArmsMeshes::Quad), std::move(material));
  // A quad hanging in front of the camera would otherwise throw a shadow into the world.
  renderer->shadowCastingMode = ShadowCastingMode::Off;
  renderer->receiveShadows = false;
  return root;
}
}  // namespace

void RegisterEffectTemplates() {
  Templates::Register(ArmsContent::BULLET, MakeBullet);
  Templates::Register(ArmsContent::BULLET_SHELL, MakeBulletShell);
  // The loop variable is a pointer, so it is captured by value; a reference to it would dangle
  // once the iteration ends.
  for (const EffectKind* effect :
       {&EffectTable::ImpactDefault(), &EffectTable::ImpactBlood(), &EffectTable::ImpactWaterSplash()})
    Templates::Register(effect->templateName, [effect] { return MakeEffect(*effect); });
  // Here the loop variable is itself a reference, so the capture refers to the table row, which
  // lives as long as the program.
  for (const EffectKind& effect : EffectTable::Explosions())
    Templates::Register(effect.templateName, [&effect] { return MakeEffect(effect); });
  for (const EffectKind& effect : EffectTable::Fires())
    Templates::Register(effect.templateName, [&effect] { return MakeEffect(effect); });
  // The name is computed from the model in the same way as in MakeGrenade, so the registered name
  // and the object's name agree.
  for (const GrenadeKind& kind : GrenadeTable::All())
    Templates::Register(ArmsContent::GrenadeTemplate(kind.model), [&kind] { return MakeGrenade(kind); });
  Templates::Register(ArmsContent::GRENADE_INDICATOR, MakeGrenadeIndicator);
  Templates::Register(ArmsContent::CROSSHAIR, MakeCrosshair);
}
