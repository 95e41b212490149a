#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

class Material;
class Mesh;

// An emitter's state: whether it plays and emits, its clock and its settings. No particle
// is simulated one by one; a drawing backend reads these to show the effect. With a mesh
// and a material in `renderer`, the emitter draws its particles itself, as instances of
// the mesh: each frame it emits, particle k of the live ones was born k / rate seconds
// before the latest birth, started at a point of the shape's box drawn anew each life and
// has moved at startSpeed along the emitter's +z since, all in the emitter's own space, so
// the effect follows the emitter.
class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor = Color::white;
    float simulationSpeed = 1.f;
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.f;
    float rateOverTimeMultiplier = 1.f;
    float rateOverDistance = 0.f;
    float rateOverDistanceMultiplier = 1.f;
  };

  struct ShapeModule {
    // Particles start anywhere in a box of this size around the emitter.
    Vector3 scale{1.f, 1.f, 1.f};
  };
  struct RendererModule {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  RendererModule renderer;

  // With children, every emitter below this one follows.
  void Play(bool withChildren = true);
  // Emission ends; the system stays playing until its last particles would have died.
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Forgets every particle emitted so far.
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  // Particles made by Emit and by the rate over time since the last Clear, at most
  // maxParticles.
  int particleCount() const { return particleCount_; }

  // The instances drawn this frame, in world space; empty while nothing is drawn.
  const std::vector<Matrix4x4>& drawnParticles() const { return matrices_; }

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  template <class Fn>
  void ForEach(bool withChildren, Fn&& fn);
  void AddParticles(float count);

  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.f;
  float stoppedFor_ = 0.f;
  float pending_ = 0.f;
  int particleCount_ = 0;
  // Emitting time since Play, which the drawn particles are placed by.
  float emittingFor_ = 0.f;
  std::vector<Matrix4x4> matrices_;
};
