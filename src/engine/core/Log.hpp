// The platform log: plain lines to standard error, errors marked as such.
// Every line is also kept for the run so the headless runner can check what was said.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

void info(std::string_view line);
void error(std::string_view line);
// Lines written since start (errors carry their "error: " mark).
const std::vector<std::string>& lines();
bool contains(std::string_view text);
// Keeps stderr quiet (tests that provoke errors on purpose); lines are still kept.
void setEcho(bool echo);

}  // namespace engine::log
