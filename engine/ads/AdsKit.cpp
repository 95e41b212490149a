/*
 * Forwards the static kit calls to the AdsKitSystem of the current engine, which holds the
 * settings. Initialize only queues its outcome, and OnInput later runs it along with the ad
 * formats' events.
 */
#include "engine/ads/AdsKit.h"

#include "engine/ads/AdsKitSystem.h"

namespace {
AdsKitSystem& Kit() { return Engine::Current().System<AdsKitSystem>(); }
}  // namespace

void AdsKitSystem::OnInput() {
  std::vector<std::function<void()>> due;
  // Events may queue more events while they run. Swapping the queue out first keeps this loop's
  // vector unchanged and leaves the new ones for the next call.
  due.swap(queue_);
  for (auto& event : due) event();
}

void AdsKit::SetInitializationHandler(InitializationHandler handler) {
  Kit().initializationHandler = std::move(handler);
}
void AdsKit::SetBuildConfiguration(const AdsBuildConfiguration& configuration) {
  Kit().buildConfiguration = configuration;
}
AdsBuildConfiguration AdsKit::buildConfiguration() { return Kit().buildConfiguration; }

void AdsKit::SetCoppa(bool value) { Kit().coppa = value; }
void AdsKit::SetGdpr(bool value) { Kit().gdpr = value; }
void AdsKit::SetCcpa(bool value) { Kit().ccpa = value; }
bool AdsKit::coppa() { return Kit().coppa; }
bool AdsKit::gdpr() { return Kit().gdpr; }
bool AdsKit::ccpa() { return Kit().ccpa; }
void AdsKit::SetUserId(std::string_view userId) { Kit().userId = std::string(userId); }
std::string AdsKit::userId() { return Kit().userId; }

void AdsKit::Initialize() {
  AdsKitSystem& kit = Kit();
  // After a failed attempt both flags are false, so Initialize can be called again.
  if (kit.initialized || kit.initializing) return;
  kit.initializing = true;
  kit.Queue([&kit] {
    kit.initializing = false;
    // Availability and the handler are read when the event runs, so both may still be set after
    // Initialize was called.
    if (!kit.behaviour.available) {
      if (kit.initializationHandler)
        kit.initializationHandler(std::nullopt,
                                  AdsError{AdsErrorCode::NotAvailable, "ads are not available on this platform"});
      return;
    }
    kit.initialized = true;
    if (kit.initializationHandler)
      kit.initializationHandler(AdsSdkConfiguration{kit.behaviour.countryCode, kit.gdpr}, std::nullopt);
  });
}

bool AdsKit::IsInitialized() { return Kit().initialized; }

AdsInterstitial& AdsKit::Interstitial() { return Kit().interstitial; }
AdsRewarded& AdsKit::Rewarded() { return Kit().rewarded; }

void AdsKit::SetBehaviour(const AdsKitBehaviour& behaviour) { Kit().behaviour = behaviour; }
