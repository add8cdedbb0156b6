// The engine's hum follows the revolutions and the throttle.
#include "DrivingWorld.hpp"

#include "engine/sound/AudioSource.hpp"
#include "vehicle/EngineSound.hpp"

using namespace vehicle_test;

TEST(EngineSound, PitchRisesWithTheRevolutionsAndVolumeWithTheThrottle) {
  DrivingWorld w;
  // Requiring both components on the same car object ties the hum to that car's own audio source,
  // so the checks below read the source the component drives.
  auto& hum = w.carObject().requireComponent<vehicle::EngineSound>();
  auto& source = w.carObject().requireComponent<engine::AudioSource>();
  w.seconds(0.5);
  EXPECT_EQ(source.clip(), "engine");
  EXPECT_TRUE(source.loop());
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.pitch(), hum.idlePitch, 1e-3f) << "idling";
  EXPECT_NEAR(source.volume(), hum.idleVolume, 0.01f);

  w.press("Gas");
  w.seconds(3.0);
  const float revving = source.pitch();
  // The bar is three tenths of the way from idle to full pitch: an idle of 1 and a maximum of 2
  // would ask for more than 1.3.
  EXPECT_GT(revving, hum.idlePitch + 0.3f * (hum.maxPitch - hum.idlePitch));
  EXPECT_LE(revving, hum.maxPitch);
  EXPECT_NEAR(source.volume(), hum.fullVolume, 0.02f);
  EXPECT_NEAR(source.pitch(), hum.pitch(), 1e-6f);

  w.release("Gas");
  w.seconds(1.0);
  // Only an upper bound is set here.
  EXPECT_LT(source.volume(), hum.idleVolume + 0.02f) << "off the pedal the hum quietens";
}
