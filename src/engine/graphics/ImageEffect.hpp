// A full-screen pass that a component on a camera runs after the camera has drawn:
// it must draw `source` into `destination` (nullptr: the screen), changed or not.
#pragma once

namespace engine {
namespace gfx {
class RenderTarget;
class Renderer;
}  // namespace gfx

class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void onRenderImage(gfx::Renderer& renderer, const gfx::RenderTarget& source,
                             gfx::RenderTarget* destination) = 0;
};

}  // namespace engine
