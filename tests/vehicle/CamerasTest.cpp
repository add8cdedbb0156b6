// The car cameras: the chase view frames the car in the upper middle and moves evenly with it;
// the orbit view turns with drags on the free screen only; the enabled switch picks one.
#include "DrivingWorld.hpp"

#include <algorithm>
#include <vector>

#include "engine/graphics/Camera.hpp"
#include "vehicle/CarFollowCamera.hpp"
#include "vehicle/CarOrbitCamera.hpp"

using namespace vehicle_test;

namespace {

engine::GameObject& rig(DrivingWorld& w) { return *w.carObject().findChild("CarCam"); }

// Where a point `height` above the car's origin shows in the picture of the rig's camera: -1..1, y up.
glm::vec2 onScreen(DrivingWorld& w, float height = 0.7f) {
  auto& camera = w.runtime->requireWithTag("PlayerCam").requireComponent<engine::Camera>();
  const auto p = camera.params(1280.0f / 720.0f);
  const glm::vec4 clip = p.projection * p.view * glm::vec4(w.carObject().position() + glm::vec3(0, height, 0), 1.0f);
  return glm::vec2(clip) / clip.w;
}

}  // namespace

TEST(Cameras, TheChaseViewSitsBehindAndAboveAndFramesTheCarInTheUpperMiddle) {
  WorldOptions o;
  o.carHeading = 60.0f;
  DrivingWorld w(o);
  w.seconds(0.5);
  const glm::vec3 eye = rig(w).position();
  const glm::vec3 toCamera = eye - w.carObject().position();
  EXPECT_LT(glm::dot(toCamera, w.carObject().forward()), -5.0f) << "behind";
  EXPECT_GT(toCamera.y, 2.0f) << "above";
  const glm::vec2 at = onScreen(w);
  EXPECT_LT(std::fabs(at.x), 0.05f) << "centred across";
  EXPECT_GT(at.y, 0.05f) << "above the middle, clear of the thumbs";
  EXPECT_LT(at.y, 0.5f) << "but well inside the picture";
}

TEST(Cameras, CarAndCameraMoveEvenlyFromFrameToFrame) {
  WorldOptions o;
  o.carPosition = {0, 0, -170};
  DrivingWorld w(o);
  w.press("Gas");
  w.seconds(5.0);
  ASSERT_GT(w.car().speed(), 50.0f);
  // 60 frames a second over 50 physics steps: drawn from the raw steps, every fifth frame would
  // stand still or jump.
  std::vector<float> carSteps, cameraSteps, screenY;
  glm::vec3 car = w.carObject().position(), eye = rig(w).position();
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    carSteps.push_back(glm::length(w.carObject().position() - car));
    cameraSteps.push_back(glm::length(rig(w).position() - eye));
    screenY.push_back(onScreen(w).y);
    car = w.carObject().position();
    eye = rig(w).position();
  }
  for (const auto* steps : {&carSteps, &cameraSteps}) {
    float worst = 0.0f;
    for (std::size_t i = 1; i < steps->size(); ++i) worst = std::max(worst, std::fabs((*steps)[i] / (*steps)[i - 1] - 1.0f));
    EXPECT_LT(worst, 0.02f) << "the largest change of a frame's step from the last";
  }
  const auto [lo, hi] = std::minmax_element(screenY.begin(), screenY.end());
  EXPECT_LT(*hi - *lo, 0.002f) << "the car holds its place in the picture";
}

TEST(Cameras, TheOrbitViewTurnsWithDragsOnTheFreeScreenOnly) {
  DrivingWorld w;
  rig(w).requireComponent<vehicle::CarFollowCamera>().setEnabled(false);
  auto& orbit = rig(w).requireComponent<vehicle::CarOrbitCamera>();
  orbit.setEnabled(true);
  w.frames(2);
  const float yaw = orbit.yaw();
  const glm::vec3 before = rig(w).position();
  EXPECT_NEAR(glm::length(before - (w.carObject().position() + glm::vec3(0, orbit.lookHeight, 0))), orbit.distance, 0.01f);

  // A drag that starts on the gas pedal presses the pedal, it does not turn the view.
  auto* ui = w.ui;
  ui->layout();
  ui->pointerDown(7, {1200, 600});
  ui->pointerMove(7, {1000, 600});
  ui->pointerUp(7, {1000, 600});
  w.frames(1);
  EXPECT_FLOAT_EQ(orbit.yaw(), yaw);

  ui->pointerDown(8, {640, 300});
  ui->pointerMove(8, {740, 300});
  ui->pointerMove(8, {840, 260});
  ui->pointerUp(8, {840, 260});
  w.frames(1);
  EXPECT_NEAR(orbit.yaw() - yaw, 200.0f * orbit.dragDegrees, 1e-3f);
  EXPECT_GT(orbit.pitch, 24.0f) << "an upward drag raises the view";
  EXPECT_GT(glm::length(rig(w).position() - before), 1.0f);
  EXPECT_NEAR(onScreen(w, orbit.lookHeight).x, 0.0f, 1e-3f) << "still looking at the car";
  EXPECT_NEAR(onScreen(w, orbit.lookHeight).y, 0.0f, 1e-3f);
}
