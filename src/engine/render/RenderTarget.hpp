// An off-screen colour target (RGBA8 texture) with depth, for image effects.
// Depends on GlFunctions; needs a live GraphicsContext.
#pragma once

namespace engine::gfx {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(int width, int height) { resize(width, height); }
  ~RenderTarget();
  RenderTarget(RenderTarget&& other) noexcept;
  RenderTarget& operator=(RenderTarget&& other) noexcept;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Reallocates only when the size changes; false if the framebuffer is incomplete.
  bool resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return fbo_ != 0; }
  unsigned framebuffer() const { return fbo_; }
  unsigned colorTexture() const { return color_; }
  void bind() const;  // as the draw framebuffer, with a full viewport
  void release();     // gives the GL objects back; resize() makes them again

 private:
  int width_ = 0;
  int height_ = 0;
  unsigned fbo_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};

}  // namespace engine::gfx
