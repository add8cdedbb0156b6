// Delayed handlers, routines, time scale, asynchronous loads and broken-scene handling.
#include "RuntimeFixture.hpp"

using namespace core_test;

namespace {
const char* one = R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
                                  {"name": "Target", "active": false}]})";
}

// Asking for the same handler again adds another call instead of replacing the first. At 1/60 s a
// frame the 0.5 s call falls due on frame 30 and the two 1 s calls together on frame 60, so the
// counter reads 0, 1, 1 and then 3.
TEST_F(RuntimeFixture, EveryInvokeRunsOnceWhenItFallsDue) {
  start(one);
  frames(1);
  Recorder& a = recorder("A");
  a.invoke("Count", 1.0f);
  a.invoke("Count", 1.0f);
  a.invoke("Count", 0.5f);
  frames(29);
  EXPECT_EQ(a.counter, 0);
  frames(1);
  EXPECT_EQ(a.counter, 1) << "0.5 s at 60 frames a second is the 30th frame";
  frames(29);
  EXPECT_EQ(a.counter, 1);
  frames(1);
  EXPECT_EQ(a.counter, 3) << "nothing cancels an earlier call";
}

// The call is due after 0.1 s, about six frames, but the object goes at the end of the first.
// Twenty frames run well past the due time, so a call that was still queued would have shown
// itself.
TEST_F(RuntimeFixture, DelayedHandlersAreDroppedWithTheirObjectAndScene) {
  start(one);
  frames(1);
  recorder("A").invoke("Count", 0.1f);
  runtime->destroy(runtime->require("A"));
  frames(20);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:count"), 0);
  EXPECT_NO_THROW(frames(1));
}

TEST_F(RuntimeFixture, TimeScaleZeroHoldsDelayedHandlersAndPhysics) {
  start(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A", "recordFrames": true}]}]})");
  frames(1);
  recorder("A").invoke("Count", 0.1f);
  runtime->time().timeScale = 0.0f;
  journal().clear();
  frames(30);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:step"), 0);
  EXPECT_EQ(recorder("A").counter, 0);
  runtime->time().timeScale = 1.0f;
  // Six frames are 0.1 s, the whole delay, so the thirty frames at scale zero neither used any of
  // it up nor lost the call.
  frames(6);
  EXPECT_EQ(recorder("A").counter, 1);
}

// A routine returns true to be resumed next frame and false to finish. The first one counts 1
// inside startRoutine, 2 after one frame, and returns false on reaching 4, so the remaining frames
// leave it there. The second never finishes by itself: it counts 1 at once and 2 in the next
// frame, since destroy waits for that frame's end.
TEST_F(RuntimeFixture, RoutineRunsItsFirstStepAtOnceThenOncePerFrame) {
  start(one);
  frames(1);
  int steps = 0;
  recorder("A").startRoutine([&] { return ++steps < 4; });
  EXPECT_EQ(steps, 1);
  frames(1);
  EXPECT_EQ(steps, 2);
  frames(10);
  EXPECT_EQ(steps, 4) << "a finished routine is not resumed";
  int other = 0;
  recorder("A").startRoutine([&] { return ++other > 0; });
  runtime->destroy(runtime->require("A"));
  frames(5);
  EXPECT_EQ(other, 2) << "dropped with its object";
}

// Target exists when the scene loads, so the references resolve, and is then destroyed to leave
// them missing. callHandler logs the component, handler, object and cause, and returns normally;
// the later Count call shows that the component still takes calls after two failures.
TEST_F(RuntimeFixture, MissingObjectStopsTheHandlerWithAnErrorAndTheGameGoesOn) {
  start(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A", "other": "Target",
                          "items": ["Target"]}]},
                         {"name": "Target"}]})");
  frames(1);
  Recorder& a = recorder("A");
  runtime->destroy(runtime->require("Target"));
  frames(1);
  runtime->callHandler(a, "UseOther", std::nullopt);
  EXPECT_EQ(a.counter, 0) << "the step after the missing object does not run";
  EXPECT_TRUE(engine::log::contains("error: Recorder.UseOther on 'A' stopped: other is missing"));
  runtime->callHandler(a, "UseItem", 3);
  EXPECT_TRUE(engine::log::contains("error: Recorder.UseItem on 'A' stopped: items[3] is outside the array of 1"));
  EXPECT_EQ(a.counter, 0);
  runtime->callHandler(a, "Count", std::nullopt);
  EXPECT_EQ(a.counter, 1);
}

TEST_F(RuntimeFixture, AsyncLoadRisesToNinetyPercentThenActivates) {
  start(one, R"({"objects": [{"name": "C"}]})");
  frames(1);
  auto load = runtime->loadSceneAsync(1);
  // Has to be set before a frame runs, or the load would go on to change the scene once it is
  // ready.
  load->allowSceneActivation = false;
  std::vector<float> seen{load->progress()};
  for (int i = 0; i < 4; ++i) {
    frames(1);
    seen.push_back(load->progress());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.45f, 0.9f, 0.9f, 0.9f})) << "held at 0.9 until activation is allowed";
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(runtime->sceneName(), "First");
  load->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(runtime->sceneName(), "Second");
}

// isDone turns true on failure as well, so code waiting on it does not hang; it does not say that
// the scene changed.
TEST_F(RuntimeFixture, AsyncLoadOfABadSceneFinishesWithAnErrorAndKeepsTheScene) {
  start(one, R"({"objects": [{"name": "C", "components": [{"type": "Nope"}]}]})");
  auto load = runtime->loadSceneAsync(1);
  frames(4);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(runtime->sceneName(), "First");
  EXPECT_TRUE(engine::log::contains("unknown component type 'Nope'"));
}

// The fixture seeds its runtime with 7, so reseeding with 7 replays the draws from the beginning.
// This holds only while nothing draws a number between building the runtime and the first loop.
// The upper bound of range is left out: the results are 0 to 6.
TEST_F(RuntimeFixture, SeededRandomRepeats) {
  start(one);
  std::vector<int> first, second;
  for (int i = 0; i < 20; ++i) first.push_back(runtime->random().range(0, 7));
  runtime->random().reseed(7);
  for (int i = 0; i < 20; ++i) second.push_back(runtime->random().range(0, 7));
  EXPECT_EQ(first, second);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 0 && v < 7; }));
}
