// Depends on the UI texts of its children and the scene's audio sources.
#include "scoring/StarRow.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/ui/Text.hpp"
#include "scoring/StarRating.hpp"

namespace scoring {

// Indexes count from 0 and the child names from 1, so index 0 is "Star1".
engine::GameObject& StarRow::star(int i) const { return gameObject().requireChild("Star" + std::to_string(i + 1)); }

// Keeps the authored sizes, because the pop animation overwrites the font size each frame and
// needs the full size to scale from.
void StarRow::awake() {
  for (int i = 0; i < 3; ++i) size_[i] = star(i).requireComponent<engine::Text>().fontSize;
}

// Colours and reasons are set now, while everything is hidden; the update only reveals them.
// Clearing the popped flags lets the chimes ring again on a repeated show.
void StarRow::show(const std::array<bool, 3>& earned, const std::array<std::string, 3>& reasons) {
  earned_ = earned;
  popped_ = {};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& s = star(i);
    s.requireComponent<engine::Text>().color = earned[i] ? earnedColour : missedColour;
    s.setActive(false);
    engine::GameObject& reason = s.requireChild("Reason");
    reason.requireComponent<engine::Text>().text = earned[i] ? "" : reasons[i];
    reason.setActive(false);
  }
  clock_ = 0.0f;
  showing_ = true;
}

void StarRow::ring() {
  if (sound.empty()) return;
  if (engine::GameObject* source = runtime().find(sound)) {
    if (auto* audio = source->getComponent<engine::AudioSource>()) audio->play();
  }
}

void StarRow::update() {
  if (!showing_) return;
  clock_ += runtime().time().deltaTime;
  for (int i = 0; i < 3; ++i) {
    // Each star has its own progress, negative until its turn. With the default timings the third
    // star starts at 0.35 + 2 * 0.35 = 1.05 s and lands at 1.45 s.
    const float t = (clock_ - firstDelay - i * interval) / popSeconds;
    if (t < 0.0f) continue;
    engine::GameObject& s = star(i);
    s.setActive(true);
    // The popped flag keeps the chime to the first frame in which the star is visible.
    if (!popped_[i] && earned_[i]) ring();
    popped_[i] = true;
    // Ease out with a back: past full size around two thirds in, then settling at 1.
    const float x = std::min(1.0f, t) - 1.0f;
    // With the default overshoot of 1.9 the scale is 0 at the start, about 1.11 at half time and
    // exactly 1 at the end.
    const float scale = 1.0f + (overshoot + 1.0f) * x * x * x + overshoot * x * x;
    s.requireComponent<engine::Text>().fontSize = size_[i] * std::max(0.0f, scale);
    if (t >= 1.0f && !earned_[i]) s.requireChild("Reason").setActive(true);
  }
  if (settled()) showing_ = false;
}

void StarRow::describe(engine::TypeRegistry& types) {
  types.add<StarRow>("StarRow")
      .field("firstDelay", &StarRow::firstDelay)
      .field("interval", &StarRow::interval)
      .field("popSeconds", &StarRow::popSeconds)
      .field("overshoot", &StarRow::overshoot)
      .field("sound", &StarRow::sound);
}

}  // namespace scoring
