#pragma once
#include <string>

#include "engine/core/Color.h"

// Errors, configurations and ad values are logged by the game as their text.
struct AdsError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

struct AdsSdkConfiguration {
  std::string countryCode;
  bool consentGiven = false;
  std::string ToString() const;
};

struct AdsAdValue {
  std::string placement;
  std::string network;
  std::string currency = "USD";
  double revenue = 0.0;
  std::string ToString() const;
};

struct AdsPrivacyDialogConfiguration {
  Color titleBackgroundColor = Color::white;
  Color titleTextColor = Color::black;
  Color contentBackgroundColor = Color::white;
  Color contentTextColor = Color::black;
  Color buttonBackgroundColor = Color::white;
  Color buttonTextColor = Color::black;
};

struct AdsBuildConfiguration {
  // The kit's own consent dialog; the game shows its own instead.
  bool userPrivacyDialogEnabled = true;
  AdsPrivacyDialogConfiguration privacyDialog;
  // The phone's app-tracking permission request.
  bool appTrackingAuthorizationRequest = false;
};

// Error codes the kit reports.
namespace AdsErrorCode {
inline constexpr int NotAvailable = 1;
inline constexpr int NotInitialized = 2;
inline constexpr int NoFill = 3;
inline constexpr int NotLoaded = 4;
}  // namespace AdsErrorCode
