/*
 * Joins both networks to a runtime: attach loads the settings and registers a new stage as a
 * system, and detach undoes the registration.
 */
#include "platform/localads/LocalAds.hpp"

#include "engine/core/Runtime.hpp"
#include "platform/localads/AdControlArt.hpp"
#include "platform/localads/AdCreativeArt.hpp"
#include "platform/localads/AdOverlay.hpp"
#include "platform/localads/LocalKovraAds.hpp"
#include "platform/localads/LocalZeltoAds.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace platform::localads {

LocalAds::LocalAds(const std::string& dataDir)
    : ledger_(dataDir + "/ads.jsonl"),
      first_(std::make_unique<LocalKovraAds>(*this)),
      second_(std::make_unique<LocalZeltoAds>(*this)) {}

LocalAds::~LocalAds() { detach(); }

void LocalAds::attach(engine::Runtime& runtime) {
  detach();
  auto& types = runtime.types();
  // Attaching again to the same runtime finds the overlay type known and skips all three
  // descriptions.
  if (!types.find(typeid(AdOverlay))) {
    AdOverlay::describe(types);
    AdCreativeArt::describe(types);
    AdControlArt::describe(types);
  }
  settings_.load(runtime.contentPath("ads.json"));
  runtime_ = &runtime;
  stage_ = std::make_unique<AdStage>(runtime);
  runtime.addSystem(stage_.get());
}

void LocalAds::detach() {
  if (!runtime_) return;
  // The runtime was given a raw pointer, so the stage must leave it before being destroyed.
  runtime_->removeSystem(stage_.get());
  stage_.reset();
  runtime_ = nullptr;
}

}  // namespace platform::localads
