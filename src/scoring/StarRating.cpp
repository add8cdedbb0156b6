/*
 * Turns the facts of a run into stars and keeps the best count per level in the progress store.
 * Recording reads the old best through the same clamping as display does, so both agree on it.
 */
#include "scoring/StarRating.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/store/ProgressStore.hpp"
#include "progress/Keys.hpp"

namespace scoring {

Rating rate(const Run& run) {
  Rating s;
  s.completed = run.completed;
  s.noCrash = run.completed && run.crashes == 0;
  // The test for a par comes first, since the dereference after it needs one.
  s.underPar = run.completed && run.parSeconds && run.seconds <= allowedSeconds(*run.parSeconds);
  return s;
}

float allowedSeconds(float parSeconds) { return parSeconds * parMargin; }

std::string clockText(float seconds) {
  // Rounding up happens before the split into minutes, so 59.2 becomes 60 and reads "1:00", never
  // "0:60".
  const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

int storedStars(int level, const std::string& where) {
  const std::string key = progress::stars(level);
  const int stored = engine::prefs::getInt(key);  // a value of the wrong type reads as 0, and the store says so
  if (stored >= 0 && stored <= mostStars) return stored;
  const int clamped = std::clamp(stored, 0, mostStars);
  engine::log::error(where + ": stored \"" + key + "\" " + std::to_string(stored) + " is outside 0.." +
                     std::to_string(mostStars) + "; read as " + std::to_string(clamped));
  return clamped;
}

int recordStars(int level, int earned, const std::string& where) {
  const int best = storedStars(level, where);
  // An equal rating writes nothing.
  if (earned <= best) return best;
  engine::prefs::setInt(progress::stars(level), earned);
  return earned;
}

}  // namespace scoring
