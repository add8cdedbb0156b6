/*
 * Builds a runtime, registers component types in it, then makes the UI, graphics and physics
 * around it and joins them, with sound, to its frame. The destructor takes the systems off the
 * frame, then destroys the runtime while they still exist.
 */
#include "engine/app/GameWorld.hpp"

#include "engine/app/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/LoadContext.hpp"

namespace engine {

GameWorld::GameWorld(const std::string& contentDir, std::uint64_t seed,
                     const std::function<void(Runtime&)>& registerGameTypes,
                     std::unique_ptr<gfx::GraphicsContext> context, std::unique_ptr<Audio> sound)
    : sound_(sound ? std::move(sound) : std::make_unique<Audio>(contentDir)),
      runtime_(std::make_unique<Runtime>(contentDir, seed)) {
  registerEngineTypes(*runtime_);
  if (registerGameTypes) registerGameTypes(*runtime_);
  ui_ = std::make_unique<UiSystem>(*runtime_);
  UiSystem::setCurrent(ui_.get());
  ui_->setScreenSize(static_cast<int>(UiSystem::referenceWidth), static_cast<int>(UiSystem::referenceHeight));
  // A LoadError here is only logged, and the world is still built.
  try {
    ui_->sprites().load(runtime_->contentPath("sprites.json"));
  } catch (const LoadError& e) {
    log::error(e.what());
  }
  graphics_ = std::make_unique<Graphics>(*runtime_, *ui_, std::move(context));
  physics_ = std::make_unique<Physics>(*runtime_);
  for (System* s : std::initializer_list<System*>{ui_.get(), graphics_.get(), sound_.get(), physics_.get()}) {
    runtime_->addSystem(s);
  }
}

GameWorld::~GameWorld() {
  for (System* s : std::initializer_list<System*>{ui_.get(), graphics_.get(), sound_.get(), physics_.get()}) {
    runtime_->removeSystem(s);
  }
  // Cleared only if still ours: with worlds A and then B built, destroying A leaves B's UI
  // current.
  if (UiSystem::current() == ui_.get()) UiSystem::setCurrent(nullptr);
  // Declared before these systems, the runtime would by default be destroyed after them.
  runtime_.reset();  // objects go before the systems they were made in
}

void GameWorld::frames(int count) {
  for (int i = 0; i < count; ++i) runtime_->frame(1.0f / 60.0f);
}

}  // namespace engine
