// The local view's effects, each frame on every peer, as render and audio state: the
// muffling and ear ringing, the out-of-area rule with its grey-out, the screen shader's blur
// and exposure, the war ambience and the sea, and the underwater view with its fog.
#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/MatchLoop.h"
#include "match/ViewEffects.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

namespace {
template <class T>
T Ask(const std::function<T()>& callOut, T otherwise) {
  return callOut ? callOut() : otherwise;
}
}  // namespace

// The order matters. The timer from OutOfAreaRule drives the grey-out in ScreenEffects, and
// MuffleEffects lets the muffling fade before UnderwaterAndFog sets it again for the next frame.
// The last two steps also run without a local player.
void GameManager::LocalViewEffects() {
  PlayerControl* local = PlayerControl::Local;
  MuffleEffects();
  if (local) {
    OutOfAreaRule(*local);
    ScreenEffects(*local);
  }
  AmbientSounds();
  UnderwaterAndFog(local);
}

void GameManager::MuffleEffects() {
  muffleSound = Mathf::MoveTowards(muffleSound, 0.f, ViewEffects::MUFFLE_RECOVERY * Time::deltaTime);
  if (muffleSound > 0.f)
    if (const GameLibrary* library = GameLibrary::Instance; library && library->mixer)
      library->mixer->SetFloat("SimpleLowpass", ViewEffects::LowpassCutoff(muffleSound));
  if (AudioSource* ringing = earRing.get()) ringing->volume = ViewEffects::EarRingVolume(muffleSound);
}

// A full returnCombatTimer doubles as the sign that no countdown is running; ScreenEffects reads
// it that way.
void GameManager::OutOfAreaRule(PlayerControl& local) {
  Text* warning = returnCombat.get();
  if (!local.ready || !outOfArea_) {
    returnCombatTimer = MatchLoop::RETURN_COMBAT_TIME;
    if (warning) warning->gameObject().SetActive(false);
    return;
  }
  returnCombatTimer -= Time::deltaTime;
  // After the first hit the timer restarts from the repeat time, so damage keeps coming while the
  // player stays outside. The health test stops the commands once the player is dead.
  if (returnCombatTimer < 0.f && local.Health() >= 1) {
    returnCombatTimer = MatchLoop::RETURN_COMBAT_REPEAT;
    // The word "bounds" is what GameUtility::GetTheMessage looks for to write the line about
    // trying to escape.
    local.SendCommand(&PlayerControl::CmdDamageEntities, static_cast<uint8_t>(DamageType::accident), uint8_t{0},
                      static_cast<uint8_t>(MatchLoop::BOUNDS_DAMAGE), local.netId(), uint8_t{0},
                      std::string("bounds"));
  }
  if (!warning) return;
  // The play bounds are recalculated only as the warning appears, not on each frame spent outside.
  if (!warning->gameObject().activeSelf()) {
    if (MapManager* map = MapManager::Instance) map->CalculatePlayBounds();
    warning->gameObject().SetActive(true);
  }
  warning->text = MatchLoop::ReturnCombatText(returnCombatTimer);
}

void GameManager::ScreenEffects(const PlayerControl& local) {
  // The exact float comparison holds because OutOfAreaRule resets the timer by assigning this same
  // constant.
  const bool counting = returnCombatTimer != MatchLoop::RETURN_COMBAT_TIME;
  camGrayscale = Mathf::MoveTowards(camGrayscale, counting ? ViewEffects::OUT_OF_AREA_GREY : 0.f,
                                    ViewEffects::GREY_SPEED * Time::deltaTime);
  Shader::SetGlobalFloat("_GlobalCamGrayscale", camGrayscale);

  ViewEffects::Look look;
  look.deployed = local.ready;
  const PlayerCombat* combat = local.GetPlayerCombat();
  look.aiming = combat && combat->aiming;
  look.mouseX = local.mouseX;
  look.mouseY = local.mouseY;
  look.earRing = ViewEffects::EarRingVolume(muffleSound);
  const PlayerHUD* hud = local.GetPlayerHud();
  look.suppression = hud ? hud->suppressAmount : 0.f;
  look.camShake = local.camShake;
  const ViewEffects::Blur blur = ViewEffects::BlurTarget(look);
  // Unscaled time keeps the blur moving while the host is paused, and the cap at 1 stops a long
  // frame from overshooting the target.
  blurDir = Vector2::Lerp(blurDir, blur.target, std::min(ViewEffects::BLUR_SPEED * Time::unscaledDeltaTime, 1.f));
  Shader::SetGlobalVector("_GlobalCamBlurDir", Vector4(blurDir.x, blurDir.y, 0.f, 0.f));
  Shader::SetGlobalFloat("_GlobalCamEdgeBlur", blur.edge);
  // Sends the value reached last frame; the step towards the new target follows at the end.
  Shader::SetGlobalFloat("_GlobalCamExposure", exposureAmount);

  const AmbienceManager* ambience = AmbienceManager::Instance;
  const bool snow = ambience && ambience->terrainCondition == TerrainCondition::snowCondition;
  const float exposure =
      ViewEffects::ExposureTarget(local.ready, local._lookDir.x, combat ? combat->recoilSpring.x : 0.f, snow);
  exposureAmount = Mathf::MoveTowards(exposureAmount, exposure, ViewEffects::EXPOSURE_SPEED * Time::deltaTime);
}

void GameManager::AmbientSounds() {
  // Fades by one unit per second, so full intensity takes MAX_WAR_INTENSITY seconds to fall
  // silent. The clamp also cuts down whatever was added above the maximum, which keeps the volume
  // below within 0 to 1.
  warIntensity = std::clamp(Mathf::MoveTowards(warIntensity, 0.f, Time::deltaTime), 0.f,
                            ViewEffects::MAX_WAR_INTENSITY);
  if (AudioSource* war = warAmbience.get()) {
    war->volume = warIntensity / ViewEffects::MAX_WAR_INTENSITY;
    // A paused host has no delta time, so the intensity would not fade; muting is what silences
    // it.
    war->mute = IsGamePaused();
  }
  const Camera* camera = activeCamera.get();
  AudioSource* sea = seaSound.get();
  if (!camera || !sea) return;
  const TerrainManager* terrain = TerrainManager::Instance;
  // Without a terrain the sea is judged at a scale of 1.
  sea->volume = ViewEffects::SeaVolume(camera->transform().position(),
                                       terrain ? terrain->TerrainTransform().localScale().x : 1.f);
}

void GameManager::UnderwaterAndFog(const PlayerControl* local) {
  // Seat and water set the muffling anew on each frame, so the fading in MuffleEffects shows only
  // after leaving them. Water is tested second and wins over the seat.
  if (const PlayerVehicle* seat = local ? local->GetPlayerVehicle() : nullptr; seat && seat->IsInMufflingView())
    muffleSound = ViewEffects::TANK_MUFFLE;
  const bool underWater = local && local->isUnderWater;
  const AmbienceManager* ambience = AmbienceManager::Instance;
  if (underWater) muffleSound = ViewEffects::UNDERWATER_MUFFLE;
  // The negative height scale turns the plane over, so that its surface faces a viewer below it.
  if (Transform* sea = seaPlane.get()) sea->SetLocalScale(Vector3(1.f, underWater ? -1.f : 1.f, 1.f));
  if (!ambience) return;
  // Computed from the stored mainLightColor each time; multiplying the sun's own colour would
  // darken it further every frame.
  if (Light* sun = ambience->mainLight.get())
    sun->color = underWater ? ambience->mainLightColor * ViewEffects::UNDERWATER_LIGHT : ambience->mainLightColor;
  if (!local) return;

  if (underWater) {
    const Color murk = ambience->sceneFogColor * ViewEffects::UNDERWATER_FOG;
    // The fog colour serves as the memory of which state is set, so the fog and shader values are
    // written only on entering the water.
    if (RenderSettings::fogColor != murk) {
      RenderSettings::fogColor = murk;
      RenderSettings::fogDensity = ViewEffects::UNDERWATER_FOG_DENSITY;
      Shader::SetGlobalFloat("_SkyFogAmount", 1.f);
    }
    return;
  }
  // On surfacing the density jumps straight back to the scene's value; otherwise the slow blend
  // below would have to start from the underwater density.
  if (RenderSettings::fogColor != ambience->sceneFogColor) {
    RenderSettings::fogColor = ambience->sceneFogColor;
    RenderSettings::fogDensity = ambience->sceneFog;
    Shader::SetGlobalFloat("_SkyFogAmount", ambience->skyFog);
  }
  const GameLibrary* library = GameLibrary::Instance;
  // The overview is the time before deploying with no spawn position chosen; a free-fly camera
  // keeps the normal fog.
  const bool overview = !local->ready && local->GetSpawnPos() == Vector3::zero &&
                        !(library && library->IsFreeFlyCamera());
  const float target = overview ? ambience->sceneFog * ViewEffects::OVERVIEW_FOG_SHARE : ambience->sceneFog;
  // Covers a share of the remaining gap equal to the frame time, so a frame of 0.02 seconds closes
  // 2 percent of it. Unscaled time lets this go on during a pause.
  RenderSettings::fogDensity =
      Mathf::Lerp(RenderSettings::fogDensity, target, std::min(Time::unscaledDeltaTime, 1.f));
}
