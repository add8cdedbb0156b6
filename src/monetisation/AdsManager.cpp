#include "monetisation/AdsManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/TypeRegistry.hpp"

engine::Ref<AdsManager> AdsManager::instance;

void AdsManager::LogProgressionEvent(platform::ProgressionStatus status, const std::string& world,
                                     const std::string& point) {
  engine::log::info(std::string("Prog:: ") + platform::statusName(status) + ":" + point);
  if (auto* client = platform::analytics()) client->addProgressionEvent(status, world, point);
}

void AdsManager::awake() { instance = engine::Ref<AdsManager>::to(this); }

void AdsManager::HideBanner() { bannerVisible_ = false; }

void AdsManager::describe(engine::TypeRegistry& types) { types.add<AdsManager>("AdsManager"); }
