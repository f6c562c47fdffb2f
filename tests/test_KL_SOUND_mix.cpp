// The engine, wind and rain mixing of the user's aircraft on the silent
// device: pitch and volume of each looping slot as the device holds them,
// read back from it, for the engine kinds, the views, distance and closing
// speed, the ground roll, airflow and rain; the shared thrust sound starting
// and stopping; and nothing that is not a number ever reaching the device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"
#include "test_support.h"

// Empty hooks satisfy the framework at link time; no test here needs the application to react to a
// frame, key or menu.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Lays a number out lowest byte first, as WAV headers need: 22050 is 0x5622 and becomes 22 56 00
// 00. The string gets its length of 4 up front, so zero bytes stay part of it.
std::string u32(uint32_t v)
{
  std::string s(4, '\0');
  for (int k = 0; k < 4; k++) s[k] = (char)((v >> (8 * k)) & 0xff);
  return s;
}

// A short 16-bit mono tone at 22050 Hz.
std::string tone_wav()
{
  // 2205 samples are a tenth of a second, and a peak of 8000 stays well inside the 16-bit range.
  std::string data;
  for (int i = 0; i < 2205; i++) {
    const int16_t v = (int16_t)(8000 * sin(i * 0.2));
    data += (char)(v & 0xff);
    data += (char)((v >> 8) & 0xff);
  }
  // The explicit length of 4 is needed because these literals contain zero bytes, at which a plain
  // C string would end. The fields are PCM, one channel, 22050 samples and 44100 bytes per second,
  // 2 bytes per sample frame and 16 bits.
  const std::string fmt = std::string("\x01\x00\x01\x00", 4) + u32(22050) + u32(44100) + std::string("\x02\x00\x10\x00", 4);
  const std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32((uint32_t)data.size()) + data;
  // The RIFF size counts all that follows it: 36 bytes of headers and 4410 of samples, 4446 in
  // all.
  return "RIFF" + u32((uint32_t)body.size()) + body;
}

// What the device should hold for a volume ratio and a pitch ratio.
float gain_for(float volume) { return powf(10.0f, (float)sound_attenuation(volume) / 2000.0f); }
// Like gain_for, this goes through the framework's own conversion, so the cases test the mixing
// rules and not the conversion curves.
float hz_for(float pitch) { return (float)sound_frequency(pitch); }

// Gives each test a freshly opened device, zeroed aircraft, settings and weather, and one tone in
// all twelve slots. A test changes the globals, calls fly() to run the mixer, then reads the slots
// back from the device.
class SoundMix : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("mix_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    spit(dir / "tone.wav", tone_wav());
    // The constants must be set before pmax below is worked out from con.hptowatt.
    KL_init_constants();
    memset(&set, 0, sizeof set);
    memset(&pln, 0, sizeof pln);
    memset(&flt, 0, sizeof flt);
    memset(&atm, 0, sizeof atm);
    snprintf(wav_path, KL_STR, "%s/", dir.c_str());
    mnw.sound_on = 1;
    // With this period and the 340 below, half the speed of sound is 0.5 x 340 x 0.02 = 3.4 m per
    // frame, the step the closing and receding cases take.
    mnw.prd = 0.02f;
    mnw.elapsed_time = 100;
    atm.a = 340;
    atm.temp_sea_C = 15;
    con.view_is_external = 0;
    for (int k = 0; k < 3; k++) con.view_xyz[k] = 0;
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1);
    // One tone serves every slot, since the tests read volume and pitch settings and never the
    // samples. The device has to be open and the file written by now.
    for (int s = 0; s <= 11; s++) fill_buffer(s, "tone.wav");
    // A single piston aeroplane, parked with the engine stopped.
    pln[0].num_engines = 1;
    // 150 hp keeps the engine clear of the rule for model engines below 10 hp, so 2500 rpm is full
    // speed.
    pln[0].pmax = 150 * con.hptowatt;
    pln[0].Vne = 200;
  }
  void TearDown() override
  {
    dispose_sound();
    fs::remove_all(dir);
  }
  // Starts the looping sounds and runs two frames, so the closing speed is
  // measured from a distance of the same frame's kind.
  void fly(const std::function<void(int frame)>& before_frame = nullptr)
  {
    play_engine_wind_rain(0);
    play_engine_wind_rain(1);
    // Frame 0 leaves a distance in the present view; frame 1 is measured against it. With one
    // frame only, the jump from the previous case's distance would pass for closing speed.
    for (int frame = 0; frame < 2; frame++) {
      if (before_frame) before_frame(frame);
      mnw.elapsed_time += mnw.prd;
      maintain_sounds();
    }
  }
  // The volume may be off by 1% of the expected gain, the pitch by 2 Hz. A failed ASSERT leaves
  // only this helper, so the calling test carries on.
  void expect_slot(int slot, float pitch, float volume, const char* what)
  {
    float g = -1, hz = -1;
    ASSERT_EQ(plat_sound_shape_of(slot, &g, &hz), 1);
    EXPECT_NEAR(g, gain_for(volume), 0.01f * gain_for(volume)) << what << ": volume of slot " << slot;
    EXPECT_NEAR(hz, hz_for(pitch), 2.0f) << what << ": pitch of slot " << slot;
  }
};

// The viewer 300 m from the aircraft, off every axis.
void view_at_300m()
{
  con.view_is_external = 1;
  flt[0].x = 1000;
  flt[0].y = 50;
  flt[0].z = -2000;
  // The offsets 180 and 240 make a distance of exactly 300, along the direction 0.6, 0, -0.8 that
  // the closing and receding cases reuse.
  con.view_xyz[0] = 1000 + 180;
  con.view_xyz[1] = 50 + 0;
  con.view_xyz[2] = -2000 - 240;
}

// Each row sets up the globals, flies two frames and names the slot, pitch and volume to expect.
// The expected volumes are written as sums and products so that each share of a rule stays
// visible.
TEST_F(SoundMix, EachSlotFollowsItsRule)
{
  const float rpm = con.rpmtorsc;
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<void(int)> per_frame;   // may be empty
    int slot;
    // A negative volume means that only the pitch is checked.
    float pitch, volume;
  };
  const std::vector<Case> cases = {
      {"inside, piston at rest: 0.8 at the lowest pitch", [] {}, nullptr, 0, 0, 0.8f},
      {"inside, piston at full throttle and 2500 rpm",
       [rpm] {
         // Throttle and engine speed each add up to 0.1 to the idle share of 0.8, so both at full
         // give 1.0.
         flt[0].ENGN_thro[0] = 1;
         flt[0].ENGN_mixt_pow_rat[0] = 1;
         flt[0].ENGN_tacrad[0] = 2500 * rpm;
       },
       nullptr, 0, 1, 1.0f},
      {"outside, 300 m from a piston: a quarter", view_at_300m, nullptr, 0, 0, 0.8f * 0.25f},
      {"outside, 300 m from a turboprop: fade over 800 m",
       [] {
         view_at_300m();
         // The 800 m fade applies twice: 0.625 x 0.625 x 0.8 = 0.3125.
         pln[0].en_type[0] = 2;
       },
       nullptr, 0, 0, 0.8f * (1 - 300.0f / 800) * (1 - 300.0f / 800)},
      {"closing at half the speed of sound: pitch x 1.5",
       [rpm] {
         view_at_300m();
         // Full engine speed makes the pitch 1 before the closing speed acts, so the expected
         // value is the bare factor.
         flt[0].ENGN_tacrad[0] = 2500 * rpm;
       },
       [](int frame) {
         // Moves the viewer 2.04 m in x and 2.72 m in z, 3.4 m straight towards the aircraft, on
         // the second frame only. The distance, and with it the volume, changes slightly, hence
         // the -1.
         if (frame == 1) con.view_xyz[0] -= 0.5f * 340 * 0.02f * 0.6f, con.view_xyz[2] += 0.5f * 340 * 0.02f * 0.8f;
       },
       0, 1.5f, -1},
      {"receding at half the speed of sound: pitch x 0.5",
       [rpm] {
         view_at_300m();
         flt[0].ENGN_tacrad[0] = 2500 * rpm;
       },
       [](int frame) {
         // The same step outwards. The factor is linear, 1 - 0.5 = 0.5, and not 1 / 1.5.
         if (frame == 1) con.view_xyz[0] += 0.5f * 340 * 0.02f * 0.6f, con.view_xyz[2] -= 0.5f * 340 * 0.02f * 0.8f;
       },
       0, 0.5f, -1},
      {"a jet at 64% N1: the square root of it",
       [] {
         pln[0].en_type[0] = 4;
         // The pitch is the root of 0.64, which is 0.8, while the volume takes N1 unrooted: 0.05 +
         // 0.8 + 0.064 = 0.914.
         flt[0].ENGN_N1_[0] = 64;
         flt[0].ENGN_thro[0] = 0.5f;
         flt[0].ENGN_mixt_pow_rat[0] = 1;
       },
       nullptr, 0, 0.8f, 0.1f * 0.5f + 0.8f + 0.1f * 0.64f},
      {"a helicopter's piston: rotor at 250 rpm of 500",
       [rpm] {
         pln[0].ac_type = 1;
         flt[0].POINT_tacrad[0] = 250 * rpm;
         // The engine turns at full speed, so a pitch taken from it instead of the rotor would be
         // 1 and fail.
         flt[0].ENGN_tacrad[0] = 2500 * rpm;
       },
       nullptr, 0, 0.5f, 0.5f + 0.4f * 0.5f},
      {"a gyroplane's rotor in slot 1: its own rule wins",
       [rpm] {
         pln[0].ac_type = 2;
         // Two engines are needed for slot 1 to be in use. Its engine runs at full speed, so the
         // expected 0.5 can only come from the rotor.
         pln[0].num_engines = 2;
         flt[0].POINT_tacrad[1] = 160 * rpm;
         flt[0].ENGN_tacrad[1] = 2500 * rpm;
       },
       nullptr, 1, 0.5f, 0.2f * 0.5f + 0.8f},
      {"a model engine below 10 hp: 7000 rpm is full speed",
       [rpm] {
         pln[0].pmax = 5 * con.hptowatt;
         // 3500 of 7000 rpm gives 0.5; measured against 2500 it would be 1.4.
         flt[0].ENGN_tacrad[0] = 3500 * rpm;
       },
       nullptr, 0, 0.5f, 0.8f + 0.05f},
      {"a rocket that is not running: silent",
       [] {
         pln[0].en_type[0] = 6;
         // Throttle and mixture are fully open, so only the running flag can be what silences it.
         flt[0].ENGN_thro[0] = 1;
         flt[0].ENGN_mixt_pow_rat[0] = 1;
       },
       nullptr, 0, 0, 0},
      {"a rocket running at 0.36 throttle",
       [] {
         pln[0].en_type[0] = 6;
         flt[0].ENGN_running[0] = 1;
         flt[0].ENGN_thro[0] = 0.36f;
         flt[0].ENGN_mixt_pow_rat[0] = 1;
       },
       nullptr, 0, 0.6f, 0.5f * 0.36f + 0.5f * 0.36f},
      {"an engine gone from the aircraft: only the idle share",
       [rpm] {
         flt[0].ENGN_thro[0] = 1;
         flt[0].ENGN_mixt_pow_rat[0] = 1;
         flt[0].ENGN_tacrad[0] = 2500 * rpm;
         // Everything else says full power, yet the result must match a piston at rest.
         flt[0].fail_stat[FAIL_PROP0] = FAIL_FAILED;
       },
       nullptr, 0, 0, 0.8f},
      {"rumble at 90 kt on the ground, gear down",
       [] {
         flt[0].onground_any = 1;
         pln[0].gear_deploy[52] = 1;
         flt[0].v = 90 * con.ktstomsc;
       },
       nullptr, 9, 1, 1},
      {"rumble at 22.5 kt", [] {
         flt[0].onground_any = 1;
         pln[0].gear_deploy[52] = 1;
         // 22.5 kt is a quarter of 90, and its square root gives 0.5 for both pitch and volume.
         flt[0].v = 22.5f * con.ktstomsc;
       },
       nullptr, 9, 0.5f, 0.5f},
      {"no rumble in the air", [] {
         // The ground flag stays 0. Only the volume drops; the pitch still follows the speed.
         pln[0].gear_deploy[52] = 1;
         flt[0].v = 90 * con.ktstomsc;
       },
       nullptr, 9, 1, 0},
      {"wind at half the never-exceed speed, gear up", [] { flt[0].v_ind = 100; }, nullptr, 10, 0.5f, 0.25f},
      {"wind with the gear down: x 1.2",
       [] {
         // 100 of 200 times 1.2 is a ratio of 0.6; the pitch takes it as it is and the volume its
         // square, 0.36.
         flt[0].v_ind = 100;
         pln[0].gear_deploy[52] = 1;
       },
       nullptr, 10, 0.6f, 0.36f},
      {"wind outside at 300 m", [] {
         // Distance cuts the volume to a quarter, as for the piston, and leaves the pitch alone.
         view_at_300m();
         flt[0].v_ind = 100;
       },
       nullptr, 10, 0.5f, 0.25f * 0.25f},
      {"wind of an aircraft without a never-exceed speed: silent at the floor",
       [] {
         flt[0].v_ind = 100;
         // A zero here would be a divisor of zero in the speed ratio, so the rule needs an answer
         // of its own.
         pln[0].Vne = 0;
       },
       nullptr, 10, 0, 0},
      {"rain at half the never-exceed speed",
       [] {
         atm.prec_rat = 0.4f;
         flt[0].v_ind = 100;
       },
       nullptr, 11, 0.4f * 1.25f, 0.4f * 1.25f},
      {"rain without a never-exceed speed",
       [] {
         atm.prec_rat = 0.4f;
         // The result is again 0.4 x 1.25, so 150 must count here as half of Vne does above.
         flt[0].v_ind = 150;
         pln[0].Vne = 0;
       },
       nullptr, 11, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one SetUp, so whatever a row may change is put back here before its setup
    // runs. A row that touches another global needs it added here.
    memset(&flt, 0, sizeof flt);
    memset(&pln, 0, sizeof pln);
    pln[0].num_engines = 1;
    pln[0].pmax = 150 * con.hptowatt;
    pln[0].Vne = 200;
    atm.prec_rat = 0;
    con.view_is_external = 0;
    for (int k = 0; k < 3; k++) con.view_xyz[k] = 0;
    c.setup();
    fly(c.per_frame);
    if (c.volume < 0) {
      float g, hz;
      ASSERT_EQ(plat_sound_shape_of(c.slot, &g, &hz), 1);
      EXPECT_NEAR(hz, hz_for(c.pitch), 2.0f) << "pitch of slot " << c.slot;
    } else {
      expect_slot(c.slot, c.pitch, c.volume, c.what);
    }
  }
  // The count covers the whole table, so one bad value in any row, even in a slot that row does
  // not check, fails the test.
  EXPECT_EQ(plat_sound_nonfinite(), 0);
}

// Slot 8 is shared by reverse thrust, afterburners, boosters and rockets. Rows come in pairs where
// it matters: the same selection with and without the condition that lets it sound.
TEST_F(SoundMix, TheThrustSoundPlaysOnlyWhileSomethingDrivesIt)
{
  struct Case {
    const char* what;
    std::function<void()> setup;
    int playing;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"reverse thrust on a running engine",
       [] {
         flt[0].ENGN_tacrad[0] = 2500 * con.rpmtorsc;
         flt[0].ENGN_running[0] = 1;
         flt[0].ENGN_propmode[0] = 3;
       },
       1},
      {"reverse selected on a stopped engine", [] { flt[0].ENGN_propmode[0] = 3; }, 0},
      {"a jet's afterburner",
       [] {
         pln[0].en_type[0] = 5;
         flt[0].ENGN_running[0] = 1;
         flt[0].ENGN_burning[0] = 1;
       },
       1},
      {"a piston cannot burn", [] {
         // The same flags as the afterburner row, but on engine type 0.
         flt[0].ENGN_running[0] = 1;
         flt[0].ENGN_burning[0] = 1;
       },
       0},
      {"boosters firing", [] { set.jato_on = 1; }, 1},
      {"a rocket burn still running", [] { flt[0].rocket_timeout = 1e6f; }, 1},
      {"a type-7 rocket at zero throttle silences the boosters",
       [] {
         set.jato_on = 1;
         // The throttle is still 0 from the reset, and the expected silence holds although the
         // boosters are on.
         pln[0].en_type[0] = 7;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memset(&flt, 0, sizeof flt);
    memset(&pln, 0, sizeof pln);
    // The settings are not cleared as a whole between rows, so the one field the rows change is
    // reset by hand.
    set.jato_on = 0;
    pln[0].num_engines = 1;
    pln[0].pmax = 150 * con.hptowatt;
    pln[0].Vne = 200;
    c.setup();
    fly();
    // The framework's own flag and the device's state must agree; either alone could go stale.
    EXPECT_EQ(buffer_playing[8], c.playing);
    EXPECT_EQ(plat_sound_sounding(8), c.playing);
  }
  // Boosters at full: pitch and volume 1 inside.
  memset(&flt, 0, sizeof flt);
  memset(&pln, 0, sizeof pln);
  pln[0].num_engines = 1;
  set.jato_on = 1;
  fly();
  expect_slot(8, 1, 1, "boosters");
  // And it stops again when they are done.
  set.jato_on = 0;
  // One frame run by hand, without fly(), which would start the looping sounds again:
  // maintain_sounds itself has to stop the slot.
  mnw.elapsed_time += mnw.prd;
  maintain_sounds();
  EXPECT_EQ(buffer_playing[8], 0);
}

TEST_F(SoundMix, NoNumberThatIsNotFiniteReachesTheDevice)
{
  // An eight-engine aircraft without a never-exceed speed, in the rain,
  // accelerating along the runway past a viewer that stands still, the
  // frame period at its shortest and the air without a speed of sound on
  // some frames.
  const float rpm = con.rpmtorsc;
  pln[0].num_engines = 8;
  pln[0].Vne = 0;
  // Engine types 0 to 7, one each, put every one of these types through the same frames.
  for (int e = 0; e < 8; e++) pln[0].en_type[e] = e;
  pln[0].gear_deploy[52] = 1;
  atm.prec_rat = 0.8f;
  flt[0].onground_any = 1;
  con.view_is_external = 1;
  // The aircraft runs from z = 0 to -148.5 and passes the viewer's z of -5 between frames 3 and 4,
  // so it both closes and recedes.
  con.view_xyz[0] = 30;
  con.view_xyz[2] = -5;
  play_engine_wind_rain(0);
  play_engine_wind_rain(1);
  const int before = plat_sound_nonfinite();
  for (int frame = 0; frame < 100; frame++) {
    // Zero on every tenth frame, otherwise 0.001 to 0.007 s. Together with the next line, frame 0
    // has both the period and the speed of sound at zero.
    mnw.prd = frame % 10 == 0 ? 0 : 0.001f * (1 + frame % 7);
    atm.a = frame % 13 == 0 ? 0 : 340;
    // Time advances by a fixed step, so it moves on even in frames whose period is zero.
    mnw.elapsed_time += 0.02f;
    flt[0].v = 0.8f * frame;
    flt[0].v_ind = 1.5f * frame;
    flt[0].z = -1.5f * frame;
    for (int e = 0; e < 8; e++) {
      flt[0].ENGN_running[e] = 1;
      flt[0].ENGN_thro[e] = 0.01f * frame;
      flt[0].ENGN_mixt_pow_rat[e] = 1;
      flt[0].ENGN_tacrad[e] = 25.0f * frame * rpm;
      flt[0].POINT_tacrad[e] = 5.0f * frame * rpm;
      flt[0].ENGN_N1_[e] = (float)frame;
    }
    maintain_sounds();
    // The first and last engine, then rumble, wind and rain.
    for (int s : {0, 7, 9, 10, 11}) {
      float g, hz;
      plat_sound_shape_of(s, &g, &hz);
      ASSERT_TRUE(std::isfinite(g) && std::isfinite(hz)) << "frame " << frame << " slot " << s;
    }
  }
  // The device plays a bad volume as silence, so reading back finite values proves little; its
  // counter shows whether one was ever handed over.
  EXPECT_EQ(plat_sound_nonfinite(), before);
  // The wind stays silent at the lowest pitch throughout.
  expect_slot(10, 0, 0, "wind without a never-exceed speed");
}

// Hands bad values straight to the device, past the mixer, to show that the counter the other
// tests rely on does count. It has no fixture, so it opens and closes the device itself.
TEST(SoundMixDevice, TheDeviceCountsValuesThatAreNotFinite)
{
  mnw.sound_avail = init_sound();
  ASSERT_EQ(mnw.sound_avail, 1);
  // Counted from here, so values from earlier tests do not matter.
  const int before = plat_sound_nonfinite();
  // The call still reports success: a bad value is counted and replaced, not refused.
  EXPECT_EQ(plat_sound_shape(3, NAN, 22050), 1);
  EXPECT_EQ(plat_sound_shape(3, INFINITY, 22050), 1);
  EXPECT_EQ(plat_sound_nonfinite(), before + 2);
  float g = -1, hz = -1;
  plat_sound_shape_of(3, &g, &hz);
  EXPECT_EQ(g, 0.0f);   // played as silence
  // The framework's own conversions never produce such values.
  EXPECT_EQ(sound_attenuation(NAN), -5000);
  // NaN falls to the bottom of the range 100 to 100000, and each infinity to the end on its own
  // side.
  EXPECT_EQ(sound_frequency(NAN), 100);
  EXPECT_EQ(sound_frequency(INFINITY), 100000);
  EXPECT_EQ(sound_frequency(-INFINITY), 100);
  dispose_sound();
}

}  // namespace
