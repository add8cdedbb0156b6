/*
 * Collects an ad request call by call and keeps the run's client as a borrowed pointer. Each
 * builder method changes the request and returns the builder, so calls chain.
 */
#include "platform/KovraAds.hpp"

namespace platform {
namespace {
KovraAds* current = nullptr;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(const std::string& deviceId) {
  request_.testDevices.push_back(deviceId);
  return *this;
}
AdRequestBuilder& AdRequestBuilder::addKeyword(const std::string& keyword) {
  request_.keywords.push_back(keyword);
  return *this;
}
// The single-value setters overwrite, so the last call wins, while the list methods append.
AdRequestBuilder& AdRequestBuilder::setGender(Gender gender) {
  request_.gender = gender;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::setBirthday(AdDate date) {
  request_.birthday = date;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool tag) {
  request_.childDirectedTreatment = tag;
  return *this;
}
// A key given twice stays in the list twice, in call order.
AdRequestBuilder& AdRequestBuilder::addExtra(const std::string& key, const std::string& value) {
  request_.extras.emplace_back(key, value);
  return *this;
}

void useKovra(KovraAds* client) { current = client; }
KovraAds* kovra() { return current; }

}  // namespace platform
