// The ring under the device queue and the taps: overrun drops the oldest, underrun comes up
// short, and the newest samples read back in order. Depends on engine_audio.
#include "engine/audio/SampleRing.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>

using namespace engine::audio;

namespace {

// Frame i carries (i, -i) so order and channel mix-ups show.
std::vector<float> frames(int from, int count) {
  std::vector<float> out;
  for (int i = from; i < from + count; ++i) {
    out.push_back(float(i));
    out.push_back(float(-i));
  }
  return out;
}

}  // namespace

TEST(SampleRing, BehavesLikeABoundedQueueThatDropsTheOldest) {
  // Random pushes and pops against a plain model, so every wrap-around position is hit.
  SampleRing ring(37);
  std::deque<int> model;
  std::mt19937 random(5);
  int next = 0;
  for (int round = 0; round < 2000; ++round) {
    if (random() % 2) {
      const int n = int(random() % 60);
      const std::vector<float> in = frames(next, n);
      int expectDropped = 0;
      for (int i = 0; i < n; ++i) {
        model.push_back(next++);
        if (int(model.size()) > 37) {
          model.pop_front();
          ++expectDropped;
        }
      }
      ASSERT_EQ(ring.push(in.data(), n), expectDropped);
    } else {
      const int n = int(random() % 60);
      std::vector<float> out(size_t(n) * 2, 99.0f);
      const int got = ring.pop(out.data(), n);
      ASSERT_EQ(got, std::min<int>(n, int(model.size())));
      for (int i = 0; i < got; ++i) {
        ASSERT_EQ(out[size_t(i) * 2], float(model.front()));
        ASSERT_EQ(out[size_t(i) * 2 + 1], float(-model.front()));
        model.pop_front();
      }
    }
    ASSERT_EQ(ring.size(), int(model.size()));
  }
}

TEST(SampleRing, LatestReadsTheNewestInOrderAndPadsWithZeros) {
  SampleRing ring(8);
  std::vector<float> out(4, 99.0f);
  ring.latest(out.data(), 4, 0);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0}));

  const std::vector<float> in = frames(1, 11);  // frames 1..11; 4..11 stay
  ring.push(in.data(), 11);
  ring.latest(out.data(), 4, 0);
  EXPECT_EQ(out, (std::vector<float>{8, 9, 10, 11}));
  ring.latest(out.data(), 4, 1);
  EXPECT_EQ(out, (std::vector<float>{-8, -9, -10, -11}));

  std::vector<float> all(10, 99.0f);
  ring.latest(all.data(), 10, 0);
  EXPECT_EQ(all, (std::vector<float>{0, 0, 4, 5, 6, 7, 8, 9, 10, 11}));

  ring.push(nullptr, 2);  // silence
  ring.latest(out.data(), 4, 0);
  EXPECT_EQ(out, (std::vector<float>{10, 11, 0, 0}));
  ring.latest(out.data(), 4, 2);  // no such channel
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0}));
}
