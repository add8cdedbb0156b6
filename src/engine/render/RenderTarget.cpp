// Framebuffer objects for off-screen drawing.
// Depends on GlFunctions.
#include "engine/render/RenderTarget.hpp"

#include "engine/render/GlFunctions.hpp"

#include <utility>

namespace engine::gfx {

using namespace gl;

// Owns a framebuffer with a colour texture and a depth renderbuffer, where id 0 means nothing is
// held. resize() builds the set and release() deletes it, also on destruction, before a move and
// when a build fails.
RenderTarget::~RenderTarget() { release(); }

// The members' zero defaults are already in place, so the release() inside the assignment finds
// nothing to delete.
RenderTarget::RenderTarget(RenderTarget&& other) noexcept { *this = std::move(other); }

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
  if (this != &other) {
    release();
    // Zeroing the source leaves it empty, so its destructor does not delete the objects that now
    // belong here.
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    fbo_ = std::exchange(other.fbo_, 0);
    color_ = std::exchange(other.color_, 0);
    depth_ = std::exchange(other.depth_, 0);
  }
  return *this;
}

void RenderTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::resize(int width, int height) {
  if (fbo_ && width == width_ && height == height_) return true;
  // Also runs for a zero or negative size, which therefore leaves the target empty.
  release();
  if (width <= 0 || height <= 0) return false;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 is allocated, so a mipmapped filter would make the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    release();
    return false;
  }
  // On success the new framebuffer stays bound, so callers must bind their own target before
  // drawing elsewhere.
  width_ = width;
  height_ = height;
  return true;
}

// Needs a successful resize() first, since framebuffer 0 is the default one.
void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

}  // namespace engine::gfx
