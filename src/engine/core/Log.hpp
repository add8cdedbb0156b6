// The platform log: the game's lines, each with its level. Every line goes to the log file of the
// data folder (a bounded record file) and is kept for the run, so that the headless runner can
// check what was said; the terminal (standard error) shows warnings and errors, and everything
// with verbose on. A line that repeats the one before it more than a few times is counted, not
// kept or written, and the oldest kept lines go when there are many, so an error repeated every
// physics step grows nothing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

// Traces: values the game logs, ad requests and results, what the run does. Not on the terminal.
void info(std::string_view line);
// Something is off but the game goes on as it should (a fallback taken, an object left out).
void warning(std::string_view line);
// Something could not be done (a file, object or key named), or a run's check failed.
void error(std::string_view line);
// Lines kept since start (warnings and errors carry their mark), oldest first.
const std::vector<std::string>& lines();
bool contains(std::string_view text);
// Keeps stderr quiet (tests that provoke errors on purpose); lines are still kept.
void setEcho(bool echo);
// Every line on standard error, traces included.
void setVerbose(bool verbose);
// From now on every line is also appended to this file ("" for none), which is kept under a size
// with one older copy beside it.
void writeTo(const std::string& path);

inline constexpr const char* fileName = "carpark.log";  // in the data folder
inline constexpr std::size_t keptRepeats = 3;     // of one line in a row
inline constexpr std::size_t keptLines = 10000;  // then the oldest half goes

}  // namespace engine::log
