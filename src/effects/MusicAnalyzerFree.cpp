/*
 * Plays a looping song and derives a colour from its current output at each update. awake claims
 * the shared slot or removes a duplicate, start sets up the audio source, and update reads 128
 * samples before it sums three index ranges into red, green and blue. Other components read the
 * result through GetColor.
 */
#include "effects/MusicAnalyzerFree.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/sound/AudioSource.hpp"
#include "engine/core/TypeRegistry.hpp"

engine::Ref<MusicAnalyzerFree> MusicAnalyzerFree::instance;

namespace {
// Both ends are included, and last must stay below the 128 samples that level indexes.
struct Band {
  int first, last;
};
constexpr Band redBand{1, 2}, greenBand{5, 25}, blueBand{36, 127};

// Samples 0.3 and 0.2 with a gain of 1.2 give 0.6. A negative sum becomes 0.
float level(const std::array<float, 128>& samples, Band band, float gain) {
  float sum = 0.0f;
  for (int i = band.first; i <= band.last; ++i) sum += samples[static_cast<std::size_t>(i)];
  return std::clamp(sum * gain, 0.0f, 1.0f);
}
}  // namespace

void MusicAnalyzerFree::awake() {
  if (MusicAnalyzerFree* earlier = instance.get(); earlier && earlier != this) {
    engine::log::info("Duplicated MusicAnalyzer gameObject was removed.");
    runtime().destroy(gameObject());
    return;
  }
  instance = engine::Ref<MusicAnalyzerFree>::to(this);
}

void MusicAnalyzerFree::start() {
  audio = engine::Ref<engine::AudioSource>::to(gameObject().getComponent<engine::AudioSource>());
  audio.setLabel("MusicAnalyzerFree.audio");
  audio->setClip(Song);
  audio->play();
  audio->setLoop(true);
}

void MusicAnalyzerFree::update() {
  AnalyzeMusic();
  UpdateColor();
}

void MusicAnalyzerFree::AnalyzeMusic() {
  // A listener volume of exactly 0 is raised at each update, so it does not stay at 0 while this
  // component runs.
  if (engine::Audio::listenerVolume() == 0.0f) engine::Audio::setListenerVolume(minVolume);
  audio->getOutputData(spectrum.data(), static_cast<int>(spectrum.size()), 0);
  // A muted source would make the factor unbounded; its output is silence, so read it as such.
  const float volume = audio->volume();
  // Undoes the source's own volume, so a quiet source still gives full colours: a volume of 0.25
  // makes the factor 4.
  spectrumMultiply = volume > 0.0f ? 1.0f / volume : 0.0f;
}

void MusicAnalyzerFree::UpdateColor() {
  red = level(spectrum, redBand, multiplyRed * spectrumMultiply);
  green = level(spectrum, greenBand, multiplyGreen * spectrumMultiply);
  blue = level(spectrum, blueBand, multiplyBlue * spectrumMultiply);
  color = {red, green, blue, 1.0f};
}

void MusicAnalyzerFree::describe(engine::TypeRegistry& types) {
  types.add<MusicAnalyzerFree>("MusicAnalyzerFree")
      .field("Song", &MusicAnalyzerFree::Song)
      .field("color", &MusicAnalyzerFree::color)
      .field("multiplyRed", &MusicAnalyzerFree::multiplyRed)
      .field("multiplyGreen", &MusicAnalyzerFree::multiplyGreen)
      .field("multiplyBlue", &MusicAnalyzerFree::multiplyBlue);
}
