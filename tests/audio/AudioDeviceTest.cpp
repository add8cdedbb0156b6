// The SDL device: opens on the dummy driver, falls back to it when the named driver fails, and
// keeps its queue bounded. Depends on engine_audio and SDL2 (no sound hardware needed).
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine::audio;

namespace {

struct DriverFixture : testing::Test {
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  std::vector<std::string> log;
  AudioDevice::Log logger() {
    return [this](const std::string& line) { log.push_back(line); };
  }
};

}  // namespace

TEST_F(DriverFixture, OpensOnTheDummyDriverAndBoundsItsQueue) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = std::make_shared<AudioDevice>(logger(), 0.06);
  ASSERT_TRUE(device->open());
  EXPECT_TRUE(device->isOpen());
  EXPECT_EQ(device->driver(), "dummy");
  EXPECT_TRUE(log.empty());

  // Far more than the queue holds: the oldest go, the queue stays at its latency.
  Mixer mixer;
  mixer.setOutput(device);
  auto source = mixer.createSource(std::make_shared<const Clip>("dc", 1, std::vector<float>(441, 0.3f)));
  source->setLoop(true);
  source->play();
  EXPECT_EQ(mixer.advance(2.0), 88200);
  EXPECT_LE(device->queuedFrames(), int(0.06 * kSampleRate) + 1);
}

TEST_F(DriverFixture, WhatIsWrittenWaitsInTheQueue) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice device(logger(), 1.0);  // long enough that the player cannot drain it meanwhile
  ASSERT_TRUE(device.open());
  const std::vector<float> frames(2 * 22050, 0.25f);
  device.write(frames.data(), 22050);
  EXPECT_GT(device.queuedFrames(), 11025);
  EXPECT_LE(device.queuedFrames(), 22050);
}

TEST_F(DriverFixture, FallsBackToTheDummyDriverAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioDevice device(logger());
  ASSERT_TRUE(device.open());
  EXPECT_EQ(device.driver(), "dummy");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("dummy driver"), std::string::npos) << log[0];
  EXPECT_TRUE(device.open());  // tried once; no second message
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(DriverFixture, AClosedDeviceDropsWhatItIsGiven) {
  AudioDevice device(logger());
  const std::vector<float> frames(2 * 100, 0.5f);
  device.write(frames.data(), 100);
  EXPECT_EQ(device.queuedFrames(), 0);
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.driver(), "");
}
