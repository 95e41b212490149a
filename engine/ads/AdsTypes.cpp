/*
 * Builds one-line log texts; messages and names go in as they are, without quotes or escaping, so
 * an empty placement leaves nothing after its label.
 */
#include "engine/ads/AdsTypes.h"

#include "engine/core/NumberText.h"

std::string AdsError::ToString() const {
  return "AdsError(code: " + std::to_string(code) + ", message: " + message + ")";
}

std::string AdsSdkConfiguration::ToString() const {
  return std::string("AdsSdkConfiguration(country: ") + countryCode +
         ", consent: " + (consentGiven ? "true" : "false") + ")";
}

std::string AdsAdValue::ToString() const {
  return "AdsAdValue(placement: " + placement + ", network: " + network +
         ", revenue: " + NumberText::Shortest(revenue) + " " + currency + ")";
}
