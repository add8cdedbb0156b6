// The shadow camera fit: casters land inside the map, a focus sphere is covered and snapped.
// Depends on engine_render (maths only).
#include "engine/render/ShadowFit.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine::gfx {
namespace {

glm::vec3 toMap(const ShadowCamera& c, const glm::vec3& p) { return glm::vec3(c.uvMatrix * glm::vec4(p, 1.0f)); }

TEST(ShadowFit, CastersFillTheMapAndNearerMeansSmallerDepth) {
  ShadowFit fit({0.3f, -1.0f, 0.2f});
  const Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
  const glm::vec3 places[] = {{-20, 0, 5}, {15, 3, -8}, {0, 10, 0}};
  for (const glm::vec3& p : places) fit.addCaster(unit, glm::translate(glm::mat4(1.0f), p));
  const ShadowCamera camera = fit.finish(2048, {}, 0.0f);
  glm::vec3 lo(1.0f), hi(0.0f);
  for (const glm::vec3& p : places) {
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner = p + glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
      const glm::vec3 m = toMap(camera, corner);
      lo = glm::min(lo, m);
      hi = glm::max(hi, m);
    }
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(lo[k], 0.0f);
    EXPECT_LT(hi[k], 1.0f);
    EXPECT_GT(hi[k] - lo[k], 0.9f) << "the casters use most of the map";
  }
  // Higher up is nearer to a light that shines down.
  EXPECT_LT(toMap(camera, {0, 10, 0}).z, toMap(camera, {0, 0, 0}).z);
  EXPECT_GT(camera.texelWorld, 0.0f);
}

TEST(ShadowFit, FocusSphereIsCoveredAndSnappedToTexels) {
  ShadowFit fit({0.0f, -1.0f, 0.0f});  // straight down must not break the light's axes
  fit.addCaster({glm::vec3(-1.0f), glm::vec3(1.0f)}, glm::translate(glm::mat4(1.0f), {0, 30, 0}));
  // Texels are 20 m / 1024 here; both foci lie inside the same one.
  const ShadowCamera a = fit.finish(1024, {0.005f, 0, 0.005f}, 10.0f);
  const ShadowCamera b = fit.finish(1024, {0.006f, 0, 0.006f}, 10.0f);
  for (const glm::vec3& p : {glm::vec3(9, 0, 0), glm::vec3(-9, 0, 0), glm::vec3(0, 0, 9), glm::vec3(0, 0, -9)}) {
    const glm::vec3 m = toMap(a, p);
    EXPECT_GT(m.x, 0.0f);
    EXPECT_LT(m.x, 1.0f);
    EXPECT_GT(m.y, 0.0f);
    EXPECT_LT(m.y, 1.0f);
  }
  // A caster high above the focus stays in front of the near plane.
  EXPECT_GT(toMap(a, {0, 30, 0}).z, 0.0f);
  // Moving the focus by less than a texel leaves the map where it was.
  EXPECT_EQ(a.uvMatrix, b.uvMatrix);
}

TEST(ShadowFit, AViewMovingAlongKeepsTheMapStillForMetresAndAlwaysCovered) {
  const glm::vec3 light{-0.35f, -1.0f, -0.45f};
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
  const Bounds lot{glm::vec3(-100, -0.1f, -100), glm::vec3(100, 0, 100)};
  const Bounds car{glm::vec3(-1, 0, -2), glm::vec3(1, 1.5f, 2)};
  int changes = 0;
  ShadowCamera last;
  for (int step = 0; step <= 200; ++step) {
    SCOPED_TRACE(step);
    // A car driving 20 m along x in 10 cm steps, the camera behind and above it.
    const glm::vec3 carAt{-10.0f + step * 0.1f, 0, 0};
    const glm::vec3 eye = carAt + glm::vec3(-7, 4, 0);
    const glm::mat4 clipFromWorld = projection * glm::lookAt(eye, carAt + glm::vec3(5, 0, 0), {0, 1, 0});
    ShadowFit fit(light);
    fit.limitToView(clipFromWorld, 60.0f);
    fit.addCaster(lot, glm::mat4(1.0f));
    fit.addCaster(car, glm::translate(glm::mat4(1.0f), carAt));
    const ShadowCamera camera = fit.finish(1024, {}, 0.0f);
    if (step > 0 && camera.uvMatrix != last.uvMatrix) ++changes;
    last = camera;
    // Every bit of ground the camera sees up to 60 m ahead lies in the map.
    const glm::mat4 worldFromClip = glm::inverse(clipFromWorld);
    const glm::vec3 ahead = glm::normalize(carAt + glm::vec3(5, 0, 0) - eye);
    for (float x = -1.0f; x <= 1.0f; x += 0.25f) {
      for (float y = -1.0f; y <= 1.0f; y += 0.25f) {
        const glm::vec4 n = worldFromClip * glm::vec4(x, y, -1, 1), f = worldFromClip * glm::vec4(x, y, 1, 1);
        const glm::vec3 from = glm::vec3(n) / n.w, along = glm::vec3(f) / f.w - from;
        if (along.y >= 0.0f) continue;  // sky
        const glm::vec3 ground = from - along * (from.y / along.y);
        if (glm::dot(ground - eye, ahead) > 60.0f) continue;
        const glm::vec3 m = toMap(camera, ground);
        EXPECT_TRUE(m.x >= 0.0f && m.x <= 1.0f && m.y >= 0.0f && m.y <= 1.0f) << x << " " << y;
      }
    }
  }
  // The map moves in steps of several metres, not with every texel the camera travels.
  EXPECT_LE(changes, 6);
  EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace engine::gfx
