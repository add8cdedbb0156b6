// Drawing for the runtime: the shared materials and meshes (always there), and, where a GL
// context could be had, the renderer, the 2D canvas and the shaders. Draws every frame:
// the 3D view of each camera with its image effects, then the UI.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/graphics/MaterialLibrary.hpp"
#include "engine/graphics/MeshLibrary.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/GraphicsContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShaderLibrary.hpp"

namespace engine {

class UiSystem;

class Graphics : public System {
 public:
  // `context` may be null: then nothing is drawn and effects report no support.
  Graphics(Runtime& runtime, UiSystem& ui, std::unique_ptr<gfx::GraphicsContext> context);
  ~Graphics() override;

  static Graphics* current();

  MaterialLibrary& materials() { return materials_; }
  MeshLibrary& meshes() { return meshes_; }
  bool canDraw() const { return renderer_ != nullptr; }
  gfx::GraphicsContext* context() { return context_.get(); }
  gfx::Renderer* renderer() { return renderer_.get(); }
  gfx::ShaderLibrary* shaders() { return shaders_.get(); }
  gfx::Canvas* canvas() { return canvas_.get(); }

  // Drawn over the 3D view and under the UI every frame (the minimap); removed by handle.
  int addOverlay(std::function<void(gfx::Canvas&, float uiScale)> draw);
  void removeOverlay(int handle);

  void render() override;
  // The next frame shows the UI over the first camera's horizon colour, without the 3D view: a
  // game's first picture comes before the driver builds what the 3D view's first draw needs.
  void drawUiOnlyNextFrame() { uiOnlyFrames_ = 1; }
  // A new scene: its texts' glyphs are baked now, together, instead of one by one in its first frames.
  void sceneChanged() override;
  // Saves the last drawn frame; false with `error` set when nothing is drawn.
  bool screenshot(const std::string& path, std::string& error);
  // The colour of a pixel of the last drawn frame, from the top-left corner.
  bool pixel(int x, int y, glm::u8vec4& rgba, std::string& error);

 private:
  void drawCameras();
  Runtime& runtime_;
  UiSystem& ui_;
  std::unique_ptr<gfx::GraphicsContext> context_;  // first in, last out: GL objects go before it
  MaterialLibrary materials_;
  MeshLibrary meshes_;
  std::unique_ptr<gfx::ShaderLibrary> shaders_;
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<gfx::Canvas> canvas_;
  std::vector<std::pair<int, std::function<void(gfx::Canvas&, float)>>> overlays_;
  int nextOverlay_ = 1;
  bool threeDOff_ = false;
  int uiOnlyFrames_ = 0;  // a shader of the 3D view failed: the UI still draws
};

}  // namespace engine
