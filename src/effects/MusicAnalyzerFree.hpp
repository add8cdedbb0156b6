// Turns the latest output samples of a looping song into a colour: three sample bands become
// red, green and blue. One analyser per scene, reached through its slot.
#pragma once
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class TypeRegistry;
}  // namespace engine

class MusicAnalyzerFree : public engine::Component {
 public:
  static engine::Ref<MusicAnalyzerFree> instance;

  engine::Ref<engine::AudioSource> audio;
  std::array<float, 128> spectrum{};
  float minVolume = 0.005f;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string Song;
  float multiplyRed = 1.2142857f;
  float multiplyGreen = 0.34f;
  float multiplyBlue = 0.54f;

  void awake() override;
  void start() override;
  void update() override;
  void AnalyzeMusic();
  void UpdateColor();
  const glm::vec4& GetColor() const { return color; }
  float spectrumFactor() const { return spectrumMultiply; }

  static void describe(engine::TypeRegistry& types);

 private:
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  float spectrumMultiply = 1.0f;
};
