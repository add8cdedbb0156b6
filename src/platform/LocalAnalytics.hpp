// Records every progression event as one JSON object per line in a file of the data folder.
#pragma once
#include <string>

#include "platform/AnalyticsClient.hpp"

namespace platform {

class LocalAnalytics : public AnalyticsClient {
 public:
  explicit LocalAnalytics(std::string path) : path_(std::move(path)) {}
  void addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                           const std::string& progression02, const std::string& progression03,
                           std::optional<int> score) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform
