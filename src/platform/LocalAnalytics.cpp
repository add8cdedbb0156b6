#include "platform/LocalAnalytics.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace platform {

void LocalAnalytics::addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, const std::string& progression03,
                                         std::optional<int> score) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::gmtime(&seconds));
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", stamp, static_cast<int>(millis));

  nlohmann::json event = {{"time", full}, {"status", statusName(status)}, {"world", progression01},
                          {"point", progression02}};
  if (!progression03.empty()) event["detail"] = progression03;
  if (score) event["score"] = *score;
  // Opened per event: a crash right after cannot lose a line that was reported written.
  std::FILE* out = std::fopen(path_.c_str(), "a");
  if (!out) {
    engine::log::error("analytics: cannot append to " + path_);
    return;
  }
  const std::string line = event.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), out);
  std::fclose(out);
}

}  // namespace platform
