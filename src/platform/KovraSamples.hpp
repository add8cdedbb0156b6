// The first network's published sample identifiers: a client serves test ads for them, never
// live ones, so a build made with them cannot earn or break anything.
#pragma once

namespace platform::kovra_samples {

inline constexpr const char* androidAppId = "kovra-app~sample-android";
inline constexpr const char* androidBanner = "kovra-unit/sample-android-banner";
inline constexpr const char* androidInterstitial = "kovra-unit/sample-android-interstitial";
inline constexpr const char* androidRewarded = "kovra-unit/sample-android-rewarded";
inline constexpr const char* iosAppId = "kovra-app~sample-ios";
inline constexpr const char* iosBanner = "kovra-unit/sample-ios-banner";
inline constexpr const char* iosInterstitial = "kovra-unit/sample-ios-interstitial";

}  // namespace platform::kovra_samples
