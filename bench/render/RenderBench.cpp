// Frame costs of the renderer at 1280x720 off-screen: an empty frame with one effect pass,
// 1,000 lit boxes with and without shadows, a HUD's worth of 2D drawing and a dialog over the screen.
// Depends on engine_render, Google Benchmark and a headless GL ES 3.0 context.
#include "engine/render/Canvas.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Renderer.hpp"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace engine::gfx;

// Members are destroyed in reverse order of declaration, so materials, meshes, canvas, renderer
// and shaders go before the context they were made from. Keep the context first when adding
// members.
struct Stage {
  std::unique_ptr<GraphicsContext> context;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<Mesh> box, ground;
  std::unique_ptr<Material> boxMaterial, groundMaterial, hexMaterial;
};

// Points at main's local Stage and owns nothing. It is set before the benchmarks run and they
// dereference it unchecked, so none may run outside that span.
Stage* stage = nullptr;

// The eye is about 51 units from the origin it looks at (the root of 25² + 45²), so the middle of
// the scene already lies beyond fogStart.
CameraParams overviewCamera() {
  CameraParams camera;
  camera.position = {0, 25, 45};
  camera.view = glm::lookAt(camera.position, {0, 0, 0}, {0, 1, 0});
  camera.projection = glm::perspective(glm::radians(55.0f), 1280.0f / 720.0f, 0.3f, 300.0f);
  camera.fogStart = 40.0f;
  camera.fogEnd = 200.0f;
  return camera;
}

// Queues the ground and 1,000 boxes, 40 columns by 25 rows, with x from -39 to 39 and z from -30
// to 30. Box 41 is column 1, row 1, so it sits at x = -37, z = -27.5, and 41 % 3 = 2 lifts it to y
// = 1.0. Nothing is rendered until the caller reaches render3D.
void submitBoxes() {
  Renderer& r = *stage->renderer;
  r.submit(*stage->ground, *stage->groundMaterial, glm::mat4(1.0f), false);
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 40) * 2.0f - 39.0f, z = static_cast<float>(i / 40) * 2.5f - 30.0f;
    r.submit(*stage->box, *stage->boxMaterial, glm::translate(glm::mat4(1.0f), {x, 0.5f + (i % 3) * 0.25f, z}));
  }
}

// The body shared by the box benchmarks: they differ just in path and shadow strength, so their
// times can be subtracted from one another. The boxes are submitted again in each iteration, which
// makes the submission part of the measured cost.
void litBoxes(benchmark::State& state, RenderPath path, float shadowStrength) {
  Renderer& r = *stage->renderer;
  CameraParams camera = overviewCamera();
  camera.path = path;
  LightParams light;
  light.shadowStrength = shadowStrength;
  for (auto _ : state) {
    r.beginFrame();
    r.setCamera(camera);
    r.setLight(light);
    submitBoxes();
    r.render3D();
    stage->context->finish();
  }
  state.counters["draws"] = r.stats().drawCalls;
}

// No mesh is submitted, so the time is that of frame set-up plus one blit from the effect target
// through hexMaterial.
void BM_EmptyFrameWithPostPass(benchmark::State& state) {
  Renderer& r = *stage->renderer;
  for (auto _ : state) {
    r.beginFrame();
    r.setCamera(overviewCamera());
    RenderTarget* scene = r.effectTarget(0);
    r.render3D(scene);
    r.blit(scene, nullptr, stage->hexMaterial.get());
    stage->context->finish();
  }
}

// The gap between this and the next benchmark is the price of shadows, as strength is the sole
// difference.
void BM_1000LitBoxesShadows(benchmark::State& state) { litBoxes(state, RenderPath::PerPixel, 1.0f); }
void BM_1000LitBoxesNoShadows(benchmark::State& state) { litBoxes(state, RenderPath::PerPixel, 0.0f); }
// Keeps the shadow strength at 1, so it compares with the shadowed per-pixel run and differs from
// it by the path alone.
void BM_1000BoxesVertexLit(benchmark::State& state) { litBoxes(state, RenderPath::VertexLit, 1.0f); }

void BM_HudCanvas(benchmark::State& state) {
  Canvas& c = *stage->canvas;
  DropShadow shadow;
  for (auto _ : state) {
    c.begin();
    for (int i = 0; i < 40; ++i) {
      // Ten columns by four rows: item 37 is column 7, row 3, at x = 864, y = 474. The last column
      // ends at x = 1204 and the last row at y = 574, so everything stays inside 1280x720 and gets
      // drawn.
      const float x = 24.0f + static_cast<float>(i % 10) * 120.0f, y = 24.0f + static_cast<float>(i / 10) * 150.0f;
      c.drawRoundedRect({x, y, 100, 100}, 20, {0.1f, 0.1f, 0.12f, 0.8f}, &shadow);
      c.drawArc({x + 50, y + 50}, 40, 6, 0.0f, 4.0f, {0.3f, 0.9f, 0.3f, 1});
      c.drawText(Font::Bold, 32, "1234", {x, y, 100, 100}, {HAlign::Centre, VAlign::Middle}, {1, 1, 1, 1},
                 {0, 0, 0, 1}, 2.0f);
    }
    c.end();
    stage->context->finish();
  }
}

// A dialog over the screen: the full-screen shade, a card with its shadow, two buttons, text.
void BM_DialogCanvas(benchmark::State& state) {
  Canvas& c = *stage->canvas;
  DropShadow shadow;
  for (auto _ : state) {
    c.begin();
    // The shade comes first because the translucent card and its text have to blend over it.
    c.drawRoundedRect({0, 0, 1280, 720}, 0, {0.02f, 0.03f, 0.06f, 0.62f});
    c.drawRoundedRect({240, 125, 800, 470}, 20, {0.08f, 0.1f, 0.14f, 0.82f}, &shadow);
    c.drawText(Font::Bold, 52, "YOUR PRIVACY", {240, 200, 800, 64}, {HAlign::Centre, VAlign::Middle}, {1, 1, 1, 1},
               {0, 0, 0, 1}, 2.0f);
    c.drawText(Font::Book, 26, "Your progress and settings are saved on this device.\nAds keep the game free.",
               {280, 280, 720, 120}, {HAlign::Centre, VAlign::Middle}, {1, 1, 1, 1}, {0, 0, 0, 0}, 0.0f);
    // The buttons span 340 to 620 and 660 to 940, which leaves a gap of 40 centred on the card's
    // middle at x = 640.
    for (float x : {340.0f, 660.0f}) {
      c.drawRoundedRect({x, 482, 280, 96}, 22, {0.18f, 0.7f, 0.32f, 1}, &shadow);
      c.drawText(Font::Bold, 34, "ACCEPT", {x, 482, 280, 96}, {HAlign::Centre, VAlign::Middle}, {1, 1, 1, 1},
                 {0, 0, 0, 0}, 0.0f);
    }
    c.end();
    stage->context->finish();
  }
}

// Wall time is used here because waiting for the GPU uses little CPU time. Five repetitions are
// reduced to their aggregates.
BENCHMARK(BM_EmptyFrameWithPostPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_1000LitBoxesShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_1000LitBoxesNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_1000BoxesVertexLit)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HudCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DialogCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede context creation, when Mesa reads it. The final 0 keeps a value the caller has
  // already set.
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  Stage s;
  std::string error;
  ContextOptions options;
  options.headless = true;
  s.context = GraphicsContext::create(options, error);
  if (!s.context) {
    std::fprintf(stderr, "bench_render: no GL: %s\n", error.c_str());
    return 1;
  }
  s.shaders = std::make_unique<ShaderLibrary>(CARPARK_CONTENT_DIR);
  s.renderer = std::make_unique<Renderer>(*s.context, *s.shaders);
  s.canvas = std::make_unique<Canvas>(*s.context, *s.shaders, CARPARK_CONTENT_DIR);
  // Either object may have failed, so both error texts are printed.
  if (!s.renderer->ok() || !s.canvas->ok()) {
    std::fprintf(stderr, "bench_render: %s %s\n", s.renderer->error().c_str(), s.canvas->error().c_str());
    return 1;
  }
  s.box = std::make_unique<Mesh>(primitives::box({1, 1, 1}));
  s.ground = std::make_unique<Mesh>(primitives::plane(120, 120));
  s.boxMaterial = std::make_unique<Material>(s.renderer->standardShader());
  s.boxMaterial->setColor("_Color", {0.9f, 0.4f, 0.1f, 1});
  s.groundMaterial = std::make_unique<Material>(s.renderer->standardShader());
  s.groundMaterial->setColor("_Color", {0.4f, 0.4f, 0.4f, 1});
  s.hexMaterial = std::make_unique<Material>(s.shaders->find("Super_Hexagon"));
  // Published once every member is filled, as the benchmarks use them without checks.
  stage = &s;

  benchmark::Initialize(&argc, argv);
  // The context entries go into the report's header, so they are added before the run starts.
  benchmark::AddCustomContext("gl_renderer", s.context->rendererName());
  benchmark::AddCustomContext("gl_version", s.context->glVersion());
  benchmark::AddCustomContext("gl_path", s.context->backendName());
  benchmark::AddCustomContext("hardware_threads", std::to_string(std::thread::hardware_concurrency()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Cleared before s is destroyed on return, so the global does not outlive its Stage.
  stage = nullptr;
  return 0;
}
