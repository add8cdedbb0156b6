/*
 * Builds the UTC time stamp of the local services' records.
 */
#include "platform/ServiceRecord.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

std::string utcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // strftime has no milliseconds, so they are taken separately and padded: 7 ms becomes ".007".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::gmtime(&seconds));
  char full[48];
  std::snprintf(full, sizeof full, "%s.%03dZ", stamp, static_cast<int>(millis));
  return full;
}

}  // namespace platform
