// The platform log: plain lines to standard error, errors marked as such.
// Lines are also kept for the run so the headless runner can check what was said; a line that
// repeats the one before it more than a few times is counted, not kept or echoed, and the
// oldest lines go when there are many, so an error repeated every physics step grows nothing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

void info(std::string_view line);
void error(std::string_view line);
// Lines kept since start (errors carry their "error: " mark), oldest first.
const std::vector<std::string>& lines();
bool contains(std::string_view text);
// Keeps stderr quiet (tests that provoke errors on purpose); lines are still kept.
void setEcho(bool echo);

inline constexpr std::size_t keptRepeats = 3;     // of one line in a row
inline constexpr std::size_t keptLines = 10000;  // then the oldest half goes

}  // namespace engine::log
