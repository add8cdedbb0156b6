/*
 * Draws each frame: render() runs the cameras' 3D views with their image effects, then the
 * overlays, then the UI, and finishes the frame itself when headless. How much is drawn depends on
 * what the constructor managed to create: without a renderer render() returns at once, without a
 * canvas the 3D view is drawn alone. A later renderer fault switches off only the 3D part.
 * Screenshots and pixel reads go to the context and are refused when there is no renderer.
 */
#include "engine/graphics/Graphics.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/data/LoadContext.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ImageEffect.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

#include <filesystem>

namespace engine {
namespace {
Graphics* currentGraphics = nullptr;
}  // namespace

Graphics* Graphics::current() { return currentGraphics; }

// Builds in order of dependence and stops at the first thing it can't do without. A null context
// leaves the shaders, renderer and canvas null, while materials and meshes still work.
Graphics::Graphics(Runtime& runtime, UiSystem& ui, std::unique_ptr<gfx::GraphicsContext> context)
    : runtime_(runtime), ui_(ui), context_(std::move(context)), meshes_(runtime.contentDir()) {
  currentGraphics = this;
  const std::string materialsFile = runtime.contentPath("materials.json");
  try {
    if (std::filesystem::exists(materialsFile)) materials_.load(materialsFile);
  } catch (const LoadError& e) {
    // A refused materials file is logged and start-up goes on; exceptions other than LoadError
    // still leave the constructor.
    log::error(e.what());
  }
  if (!context_) return;
  shaders_ = std::make_unique<gfx::ShaderLibrary>(runtime.contentDir());
  renderer_ = std::make_unique<gfx::Renderer>(*context_, *shaders_);
  if (!renderer_->ok()) {
    log::error("drawing is off: " + renderer_->error());
    // canDraw() tests this pointer, so dropping the failed renderer makes it false and turns
    // render() into a no-op.
    renderer_.reset();
    return;
  }
  canvas_ = std::make_unique<gfx::Canvas>(*context_, *shaders_, runtime.contentDir());
  if (!canvas_->ok()) log::error("UI drawing: " + canvas_->error());
  // Must come before compileAll(), so that the shaders the materials ask for are among those
  // compiled. A shader that isn't found is logged and handed back as null.
  materials_.bindShaders([this](const std::string& name) {
    std::string error;
    auto shader = shaders_->findDeferred(name, &error);
    if (!shader) log::error("material shader '" + name + "': " + error);
    return shader;
  });
  // Every program the renderer, the canvas and the materials draw with, before the first scene
  // loads; a failure shows when it is first drawn with, as before.
  shaders_->compileAll();
  gfx::Shader::releaseCompiler();
}

Graphics::~Graphics() {
  // A newer Graphics may have taken the place already; its pointer must stay.
  if (currentGraphics == this) currentGraphics = nullptr;
}

int Graphics::addOverlay(std::function<void(gfx::Canvas&, float)> draw) {
  overlays_.emplace_back(nextOverlay_, std::move(draw));
  return nextOverlay_++;
}

void Graphics::removeOverlay(int handle) {
  std::erase_if(overlays_, [handle](const auto& o) { return o.first == handle; });
}

// One walk over the active objects submits the meshes and gathers the cameras and the light; the
// views are drawn afterwards, since every camera needs the full set of meshes.
void Graphics::drawCameras() {
  std::vector<Camera*> cameras;
  Light* light = nullptr;
  renderer_->beginFrame();
  runtime_.visitActive([&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (!c->enabled() || c->removed()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
        std::string error;
        if (const gfx::Mesh* mesh = meshes_.mesh(r->mesh, error)) {
          renderer_->submit(*mesh, r->drawnMaterial(), o.worldMatrix(), r->castShadows, r->onlyWithShadows);
        }
      } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
        cameras.push_back(cam);
      } else if (auto* l = dynamic_cast<Light*>(c.get()); l && !light) {
        light = l;
      }
    }
  });
  // Stable, so cameras of equal depth draw in the order the walk met them.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // drawUiOnlyNextFrame() sets 1; this frame lowers it to 0, so the next one draws the 3D view
  // again.
  if (uiOnlyFrames_ > 0) {
    --uiOnlyFrames_;
    renderer_->clearScreen(cameras.empty() ? gfx::CameraParams{}.horizonColor : cameras.front()->horizonColor);
    return;
  }
  renderer_->setLight(light ? light->params() : gfx::LightParams{});
  // The height is at least 1 here, so a zero-height window doesn't divide by zero.
  const float aspect = static_cast<float>(context_->width()) / static_cast<float>(std::max(1, context_->height()));
  if (cameras.empty()) {
    gfx::CameraParams sky;
    renderer_->setCamera(sky);
    renderer_->render3D(nullptr);
    return;
  }
  bool effectsRan = false;
  for (Camera* camera : cameras) {
    renderer_->setCamera(camera->params(aspect));
    // Each effect is kept under both its types: guard() takes the Component, the call needs the
    // ImageEffect.
    std::vector<std::pair<Component*, ImageEffect*>> effects;
    for (const auto& c : camera->gameObject().components()) {
      if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && c->enabled() && !c->removed()) effects.emplace_back(c.get(), e);
    }
    if (effects.empty()) {
      renderer_->render3D(nullptr);
      continue;
    }
    // Off-screen only when an effect needs the image.
    effectsRan = true;
    int slot = 0;
    renderer_->render3D(renderer_->effectTarget(slot));
    // The two targets swap roles after each pass and the last pass goes to the screen. With three
    // effects: target 0 to 1, 1 to 0, 0 to the screen.
    for (std::size_t i = 0; i < effects.size(); ++i) {
      const gfx::RenderTarget* source = renderer_->effectTarget(slot);
      gfx::RenderTarget* destination = i + 1 == effects.size() ? nullptr : renderer_->effectTarget(1 - slot);
      const bool ran = runtime_.guard(effects[i].first, "onRenderImage",
                                      [&] { effects[i].second->onRenderImage(*renderer_, *source, destination); });
      // An effect that failed is replaced by a plain copy, so the next pass, or the screen, still
      // gets the picture.
      if (!ran) renderer_->blit(source, destination, nullptr);
      slot = 1 - slot;
    }
  }
  // The splash's effect leaves two screen-sized targets behind: the menus after it need none.
  if (!effectsRan) renderer_->releaseEffectTargets();
}

void Graphics::sceneChanged() {
  if (!canvas_) return;
  std::string book, bold;
  for (const auto& root : runtime_.roots()) {
    // Walks the whole tree without asking whether objects are active, so hidden panels have their
    // glyphs prepared too.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
      if (auto* text = o.getComponent<Text>()) (text->bold ? bold : book) += text->text;
      if (auto* image = o.getComponent<Image>()) {
        if (const Sprite* sprite = ui_.sprites().find(image->sprite)) {
          (sprite->glyphFont == gfx::Font::Bold ? bold : book) += sprite->glyph;
        }
      }
      for (const auto& c : o.children()) collect(*c);
    };
    collect(*root);
  }
  canvas_->prepareText(gfx::Font::Book, book);
  canvas_->prepareText(gfx::Font::Bold, bold);
}

void Graphics::render() {
  if (!renderer_) return;
  ui_.setScreenSize(context_->drawableWidth(), context_->drawableHeight());
  context_->clearBars();
  if (!threeDOff_) drawCameras();
  if (!renderer_->ok() && !threeDOff_) {
    log::error("3D drawing is off: " + renderer_->error());
    // Stays set, so the error is logged once and later frames go straight to the UI.
    threeDOff_ = true;
  }
  if (!canvas_) {
    if (context_->headless()) context_->finish();
    return;
  }
  // Loops over a copy, so an overlay may add or remove overlays while it draws.
  canvas_->begin();
  // Overlays (the minimap) lie on the view, under the UI, so a panel that opens covers them.
  for (auto& [handle, draw] : std::vector(overlays_)) draw(*canvas_, ui_.scale());
  ui_.paint(*canvas_);
  canvas_->end();
  gfx::Shader::releaseCompiler();
  // Nothing is presented off-screen, so each frame is finished here: otherwise the driver keeps
  // queueing frames, hundreds of megabytes a second.
  if (context_->headless()) context_->finish();
}

bool Graphics::screenshot(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "nothing is drawn in this run (no GL context)";
    return false;
  }
  const auto folder = std::filesystem::path(path).parent_path();
  // Taking the error code keeps a failed folder creation from throwing; the result comes from the
  // save itself.
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return context_->saveScreenshot(path, error);
}

bool Graphics::pixel(int x, int y, glm::u8vec4& rgba, std::string& error) {
  if (!renderer_) {
    error = "nothing is drawn in this run (no GL context)";
    return false;
  }
  gfx::Image image;
  context_->readPixels(image);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
            std::to_string(image.width) + "x" + std::to_string(image.height) + " frame";
    return false;
  }
  // Four bytes per pixel, row by row: in a 100-wide image, x 3 and y 2 give (200 + 3) * 4 = 812.
  // The cast makes the product size_t rather than int.
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  rgba = {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
  return true;
}

}  // namespace engine
