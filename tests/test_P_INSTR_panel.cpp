// test_P_INSTR_panel.cpp -- six flight instruments on one panel, drawn by the
// panel driver in a known flight state (heading 37, right bank 20, nose up
// 5, 150 kt, 7350 ft, descending 2500 fpm, an NDB at 250 relative): each
// needle and the attitude horizon are found in the pixels read back from
// the window and compared with what each instrument's calibration says
// they must show.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"
#include "six_instrument_panel.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr float kDeg = (float)M_PI / 180;

class SixInstruments : public ::testing::Test {
 protected:
  void SetUp() override
  {
    panel_handlers = panel_handlers_default;
    six::load_sheets();
    six::set_panel();
    clear_frame();
    six::settle();
    clear_frame();
    update_panel();
    glFinish();
    shot = six::read_window();
  }
  void TearDown() override
  {
    for (int s = 0; s < 6; s++) pln[0].ins_type[s] = -1;
    ins_type = -1;
  }
  six::frame shot;
};

// Dial 74 reads 206 degrees at 120 kt and 320 at 200 kt, and between them
// follows the 0.85 power of the fraction of the way.
float airspeed_dial(float kt) { return 206 + (320 - 206) * powf((kt - 120) / 80, 0.85f); }

// The VVI's zero is at nine o'clock; 1000 fpm turns it 60 degrees and
// 6000 fpm 170, between them as the 0.65 power; a descent turns it down.
float vvi_dial(float fpm)
{
  const float u = fabsf(fpm);
  const float turn = u < 1000 ? u * 0.06f : 60 + 110 * powf((u - 1000) / 5000, 0.65f);
  return 270 + (fpm < 0 ? -turn : turn);
}

}  // namespace

TEST_F(SixInstruments, EachNeedlePointsWhereItsDialSays)
{
  const struct {
    const char* name;
    six::place at;
    six::rgb colour;
    float want;       // degrees clockwise from straight up
    float reach_lo, reach_hi;
  } cases[] = {
      {"airspeed", six::kAsi, six::kRed, airspeed_dial(six::kKnots), 60, 70},
      // The long hand turns once per 1000 ft, the short one per 10000 ft.
      {"altimeter hundreds", six::kAlt, six::kGreen, fmodf(six::kFeet, 1000) / 1000 * 360, 60, 70},
      {"altimeter thousands", six::kAlt, six::kBlue, six::kFeet / 10000 * 360, 60, 70},
      {"vertical speed", six::kVvi, six::kYellow, vvi_dial(six::kFpm), 60, 70},
      // The card turns so the heading is under the lubber line: north
      // sits that far to the left of the top.
      {"heading card north", six::kHsi, six::kCyan, 360 - six::kHeading, 40, 56},
      {"ADF pointer head", six::kAdf, six::kMagenta, six::kAdfBearing, 44, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const six::needle n = six::find_needle(shot, c.at, c.colour);
    ASSERT_GT(n.pixels, 30) << "nothing of that colour drawn";
    EXPECT_NEAR(six::angle_diff(n.angle, c.want), 0, 1.0) << "drawn at " << n.angle << ", wanted " << c.want;
    EXPECT_GE(n.reach, c.reach_lo);
    EXPECT_LE(n.reach, c.reach_hi);
  }
}

TEST_F(SixInstruments, HorizonTiltsWithTheBankAndDropsWithTheNose)
{
  const six::horizon h = six::find_horizon(shot, six::kAtt);
  ASSERT_GE(h.columns, 30) << "no ground-to-sky edge found across the ball";
  // Banked right, the horizon rises to the right by the bank angle.
  EXPECT_NEAR(atanf(h.slope) / kDeg, six::kBank, 0.5);
  // Nose up, it lies below the centre: 1.6333 texels of the ball per degree.
  EXPECT_NEAR(h.offset, -six::kPitch * 1.6333f, 1.0);
}

TEST_F(SixInstruments, ANewStateMovesEveryNeedle)
{
  // Turned, levelled and slowed: the same panel redrawn follows the state,
  // so none of the readings above comes from something drawn regardless.
  flt[0].psi = flt[0].magpsi = 300;
  flt[0].phi = -15;
  flt[0].the = -3;
  flt[0].v_ind = 90;
  flt[0].h_ind = 2700 / con.mtrstoft;
  flt[0].vh_ind = 800 / con.msctofpm;
  nav.rel_bearing[2] = 40;
  six::settle();
  clear_frame();
  update_panel();
  glFinish();
  const six::frame f = six::read_window();
  // 90 kt lies between the 40 and 120 kt marks (30 and 206 degrees), as
  // the first power.
  const float asi = 30 + 176 * (90 - 40) / 80.0f;
  const struct {
    six::place at;
    six::rgb colour;
    float want;
  } cases[] = {
      {six::kAsi, six::kRed, asi},
      {six::kAlt, six::kGreen, 700 / 1000.0f * 360},
      {six::kAlt, six::kBlue, 2700 / 10000.0f * 360},
      {six::kVvi, six::kYellow, vvi_dial(800)},
      {six::kHsi, six::kCyan, 60},
      {six::kAdf, six::kMagenta, 40},
  };
  for (const auto& c : cases) {
    const six::needle n = six::find_needle(f, c.at, c.colour);
    EXPECT_NEAR(six::angle_diff(n.angle, c.want), 0, 1.0) << c.want;
  }
  const six::horizon h = six::find_horizon(f, six::kAtt);
  EXPECT_NEAR(atanf(h.slope) / kDeg, -15, 0.5);
  EXPECT_NEAR(h.offset, 3 * 1.6333f, 1.0);
}
