#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/engine.h"

namespace cf {

enum class HapticImpact { Light, Medium, Heavy };

/// The device's vibration. The engine holds one; the shipped one is offline.
class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Whether the device can play impacts at all.
  virtual bool IsSupported() const = 0;
  /// Readies the haptic engine; impacts before it do nothing.
  virtual void Start() = 0;
  /// Lets the haptic engine go.
  virtual void Release() = 0;
  virtual void Play(HapticImpact impact) = 0;
  /// A plain buzz of the motor: the device's own length without a value, else `milliseconds`.
  virtual void Vibrate(std::optional<int64_t> milliseconds) = 0;
  /// Stops a buzz under way.
  virtual void CancelVibration() = 0;
};

/// Haptics of a device without vibration: it supports nothing and plays nothing.
class OfflineHaptics final : public Haptics {
 public:
  bool IsSupported() const override { return false; }
  void Start() override {}
  void Release() override {}
  void Play(HapticImpact) override {}
  void Vibrate(std::optional<int64_t>) override {}
  void CancelVibration() override {}
};

/// The engine's haptics, offline until the host installs others.
class HapticsSlot {
 public:
  static Haptics& Of(Engine& engine) { return *engine.Static<HapticsSlot>().haptics; }
  static void Install(Engine& engine, std::unique_ptr<Haptics> haptics) {
    engine.Static<HapticsSlot>().haptics = std::move(haptics);
  }

 private:
  std::unique_ptr<Haptics> haptics = std::make_unique<OfflineHaptics>();
};

}  // namespace cf
