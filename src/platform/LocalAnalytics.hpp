// Records every progression event as one JSON object per line in a record file of the data folder.
#pragma once
#include <string>

#include "engine/core/RecordFile.hpp"
#include "platform/AnalyticsClient.hpp"

namespace platform {

class LocalAnalytics : public AnalyticsClient {
 public:
  explicit LocalAnalytics(std::string path) : record_(std::move(path)) {}
  void addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                           const std::string& progression02, const std::string& progression03,
                           std::optional<int> score) override;
  const std::string& path() const { return record_.path(); }

 private:
  engine::RecordFile record_;
};

}  // namespace platform
