/*
 * Turns a progression event into one line of JSON and appends it to the record file.
 */
#include "platform/LocalAnalytics.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "platform/ServiceRecord.hpp"

namespace platform {

void LocalAnalytics::addProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, const std::string& progression03,
                                         std::optional<int> score) {
  // World and point are written even when empty, while the detail needs a text and the score a
  // value; a score of 0 is still written.
  nlohmann::json event = {{"time", utcStamp()}, {"status", statusName(status)}, {"world", progression01},
                          {"point", progression02}};
  if (!progression03.empty()) event["detail"] = progression03;
  if (score) event["score"] = *score;
  if (!record_.append(event.dump())) engine::log::error("analytics: cannot append to " + record_.path());
}

}  // namespace platform
