// How the local services keep their records: one line at a time appended to a file of the
// data folder, stamped with the wall-clock time.
#pragma once
#include <string>

namespace platform {

// 2026-01-31T12:00:00.123Z
std::string utcStamp();
// Opened per line, so a crash right after cannot lose a line that was reported written.
// False when the file cannot be appended to.
bool appendLine(const std::string& path, const std::string& line);

}  // namespace platform
