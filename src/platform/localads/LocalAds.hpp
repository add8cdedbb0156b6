// The two local ad networks of a run with what they share: the settings from the content
// folder, the ledger in the data folder and, once a game world exists, the stage they draw
// on. The app and the tests make one, attach it to their runtime and hand its clients to
// the game through useKovra and useZelto.
#pragma once
#include <memory>
#include <string>

#include "platform/localads/AdLedger.hpp"
#include "platform/localads/AdSettings.hpp"
#include "platform/localads/AdStage.hpp"

namespace engine {
class Runtime;
}

namespace platform::localads {

class LocalKovraAds;
class LocalZeltoAds;

class LocalAds {
 public:
  explicit LocalAds(const std::string& dataDir);
  ~LocalAds();

  // Reads <content>/ads.json and joins the runtime's frames; detach before the runtime goes.
  void attach(engine::Runtime& runtime);
  void detach();

  AdSettings& settings() { return settings_; }
  AdLedger& ledger() { return ledger_; }
  // Null while no runtime is attached: nothing can be loaded or shown then.
  AdStage* stage() { return stage_.get(); }
  LocalKovraAds& first() { return *first_; }
  LocalZeltoAds& second() { return *second_; }

 private:
  AdSettings settings_;
  AdLedger ledger_;
  engine::Runtime* runtime_ = nullptr;
  std::unique_ptr<AdStage> stage_;
  std::unique_ptr<LocalKovraAds> first_;
  std::unique_ptr<LocalZeltoAds> second_;
};

}  // namespace platform::localads
