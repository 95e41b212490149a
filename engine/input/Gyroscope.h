#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// What the device's gyroscope measured this frame. Readings stay zero (attitude identity)
// while it is switched off or the device has none.
struct GyroReading {
  Vector3 rotationRate;
  Vector3 rotationRateUnbiased;
  Quaternion attitude = Quaternion::identity;
  Vector3 gravity;
  Vector3 userAcceleration;
};

// The device's gyroscope: game code switches it on and reads it; an input source reports
// whether the device has one and what it measures.
class Gyroscope {
 public:
  bool enabled = false;
  float updateInterval = 1.f / 60.f;

  // Rotation speed in radians per second about the device's axes.
  Vector3 rotationRate() const { return live() ? reading_.rotationRate : Vector3::zero; }
  Vector3 rotationRateUnbiased() const { return live() ? reading_.rotationRateUnbiased : Vector3::zero; }
  Quaternion attitude() const { return live() ? reading_.attitude : Quaternion::identity; }
  Vector3 gravity() const { return live() ? reading_.gravity : Vector3::zero; }
  Vector3 userAcceleration() const { return live() ? reading_.userAcceleration : Vector3::zero; }

  bool supported() const { return supported_; }
  void SetSupported(bool supported) { supported_ = supported; }
  void SetReading(const GyroReading& reading) { reading_ = reading; }

 private:
  bool live() const { return enabled && supported_; }
  bool supported_ = false;
  GyroReading reading_;
};
