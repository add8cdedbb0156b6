// The wall-clock stamp of the local services' records (each a line of an engine::RecordFile).
#pragma once
#include <string>

namespace platform {

// 2026-01-31T12:00:00.123Z
std::string utcStamp();

}  // namespace platform
