// A runtime with every engine system joined to its frame: the UI, drawing (or none), sound
// and physics, with the engine's and the game's component types. The app plays in one;
// tests and benchmarks build their own the same way.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/dynamics/Physics.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/sound/Audio.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

class GameWorld {
 public:
  // `context` may be null (nothing is drawn); `sound` is made headless when null.
  GameWorld(const std::string& contentDir, std::uint64_t seed, const std::function<void(Runtime&)>& registerGameTypes,
            std::unique_ptr<gfx::GraphicsContext> context = nullptr, std::unique_ptr<Audio> sound = nullptr);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  Runtime& runtime() { return *runtime_; }
  UiSystem& ui() { return *ui_; }
  Graphics& graphics() { return *graphics_; }
  Audio& sound() { return *sound_; }
  Physics& physics() { return *physics_; }
  // Runs frames of 1/60 s, as a headless run does.
  void frames(int count);

 private:
  std::unique_ptr<Audio> sound_;  // first in: its clips outlive every source
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Physics> physics_;
};

}  // namespace engine
