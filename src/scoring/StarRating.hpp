// How a run of a level is rated in stars, and the best rating each level keeps in the progress
// store ("Stars" + level index, 0..3, only ever raised). Depends on the progress store.
#pragma once
#include <array>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

namespace scoring {

// Par times come from the autopilot, which lines up without hesitating; a player on a phone's
// controls needs about half as long again, so the time star allows par plus 50 %.
inline constexpr float parMargin = 1.5f;
inline constexpr int mostStars = 3;

inline constexpr glm::vec4 earnedColour{1.0f, 0.8f, 0.18f, 1.0f};  // the coins' gold
inline constexpr glm::vec4 missedColour{0.45f, 0.48f, 0.53f, 1.0f};

struct Run {
  bool completed = false;
  int crashes = 0;  // crashes into obstacles and trips out of bounds
  float seconds = 0.0f;
  std::optional<float> parSeconds;  // none: the level has no par, so no time star
};

// One star each, in the order they are shown.
struct Rating {
  bool completed = false;
  bool noCrash = false;
  bool underPar = false;
  int count() const { return completed + noCrash + underPar; }
  std::array<bool, 3> inOrder() const { return {completed, noCrash, underPar}; }
};

Rating rate(const Run& run);
// What the time star asks for: par with the margin.
float allowedSeconds(float parSeconds);
// "1:05" for 65 seconds, rounded up so that the time shown is one the player can beat.
std::string clockText(float seconds);

// The best rating stored for `level`; a value outside 0..3 reads clamped, with one error line
// naming the key, and is left as it is in the store.
int storedStars(int level, const std::string& where);
// Stores `earned` when it beats the stored best; returns the best after the run.
int recordStars(int level, int earned, const std::string& where);

}  // namespace scoring
