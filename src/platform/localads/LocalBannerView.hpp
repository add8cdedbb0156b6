// A banner of the local first network: loads, then shows by itself at its place until hidden
// or destroyed; a tap opens the house ad's page and reports leaving the application.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "platform/KovraAds.hpp"
#include "platform/localads/AdLoad.hpp"

namespace platform::localads {

class AdOverlay;
class LocalAds;

class LocalBannerView : public BannerView {
 public:
  LocalBannerView(LocalAds& ads, std::string unit, AdSize size, AdPosition position);
  ~LocalBannerView() override;
  void loadAd(const AdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;

 private:
  void loaded();
  void tapped();
  LocalAds& ads_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  AdLoad load_;
  HouseAd creative_;
  bool hidden_ = false, destroyed_ = false;
  engine::Ref<AdOverlay> overlay_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::localads
