// test_P_ANNUN.cpp -- the annunciator lights: the per-engine bits, which
// engine each lamp of a code shows, the lamp test from the button through
// the world cycle's light states and back, the master caution and accept
// presses, and the shipped lamp plates lighting up in the window.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "INTEG.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "P_ANNUN.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

void mouse(float x, float y, int clicked, int held)
{
  mnw.mx = x;
  mnw.my = y;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = held;
  mnw.delay_dragging = 0;
}

bool lit(int x, int y) { return !px_near(read_px(x, y), 0, 0, 0, 30); }

class Annunciators : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_frame();
    acft_struct& a = pln[0];
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
      a.ins_type[s] = -1;
      a.ins_size[s] = 1;
      a.ins_x[s] = a.ins_y[s] = 0;
    }
    a.num_engines = 2;
    panel_handlers = panel_handlers_default;
    set.battery = 1;
    set.avionics = 0;   // the lights need only the main bus
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 1;
    set.warn_text = 0;
    mnw.menu_up = -1;
    msc.show_hotspots = 0;
    mouse(-999, -999, 0, 0);
    for (int& c : set.ann_code) c = 0;
    // The shipped panel sheet with its lamp plates.
    int w, h;
    ASSERT_TRUE(OGL_texbmp(BMP_TEXTURE, 302, TEX_KEY, "panel_test_nearest", &w, &h));
  }
  void TearDown() override { ins_type = -1; }
  static void slot(int s, int code, float x, float y)
  {
    pln[0].ins_type[s] = code;
    pln[0].ins_x[s] = x;
    pln[0].ins_y[s] = y;
  }
  static void frame()
  {
    clear_frame();
    update_panel();
    glFinish();
  }
};

}  // namespace

TEST(AnnunciatorBits, EngineBitsFromTheHighestWeightDown)
{
  const struct { int code; const char* engines; } cases[] = {
      {24, "00011000"}, {0, "00000000"}, {1, "10000000"}, {255, "11111111"},
      {511, "11111111"},   // the lamp test's value lights every engine
      {256 + 2, "01000000"}, {128, "00000001"},
  };
  for (const auto& c : cases)
    for (int e = 0; e < 8; e++) EXPECT_EQ(ann_code_eng(c.code, e), c.engines[e] - '0') << c.code << " engine " << e;
  EXPECT_EQ(ann_code_eng(511, 8), 0);
  EXPECT_EQ(ann_code_eng(511, -1), 0);
}

TEST(AnnunciatorBits, CodesShowTheirLights)
{
  const struct { int code, index; } cases[] = {
      {355, ANN_MASTER_CAUTION}, {376, ANN_MASTER_ACCEPT}, {356, ANN_OTTO_DISCON}, {357, ANN_LOW_VACUUM},
      {358, ANN_LOW_VOLTAGE}, {359, ANN_FUEL_QUANTITY}, {367, ANN_HYD_PRESSURE}, {360, ANN_FUEL_PRESSURE},
      {361, ANN_OIL_PRESSURE}, {362, ANN_OIL_TEMP}, {363, ANN_INVERTER}, {364, ANN_GENERATOR},
      {365, ANN_CHIP_DETECT}, {366, ANN_ENGINE_FIRE}, {386, ANN_AUTO_IGNITION}, {368, -1}, {354, -1}};
  for (const auto& c : cases) EXPECT_EQ(ann_index_of(c.code), c.index) << c.code;
}

TEST_F(Annunciators, EachLampOfACodeShowsTheNextEngine)
{
  slot(0, 361, 200, 300);
  slot(1, 361, 300, 300);
  slot(2, 361, 400, 300);   // a third lamp on a twin shows engine 0 again
  set.ann_code[ANN_OIL_PRESSURE] = 2;   // engine 1
  frame();
  EXPECT_FALSE(lit(200, 300));
  EXPECT_TRUE(lit(300, 300));
  EXPECT_FALSE(lit(400, 300));
  set.ann_code[ANN_OIL_PRESSURE] = 1;   // engine 0
  frame();
  EXPECT_TRUE(lit(200, 300));
  EXPECT_FALSE(lit(300, 300));
  EXPECT_TRUE(lit(400, 300));
  // A single light: any non-zero state.
  slot(3, 359, 500, 300);
  set.ann_code[ANN_FUEL_QUANTITY] = 1;
  frame();
  EXPECT_TRUE(lit(500, 300));
}

TEST_F(Annunciators, LampTestLightsEveryLampUntilATenthAfterRelease)
{
  slot(0, 368, 100, 100);   // the test button
  slot(1, 366, 300, 300);   // engine fire, engine 0
  slot(2, 366, 400, 300);   // engine fire, engine 1
  slot(3, 376, 500, 300);
  net.getting_annuns = 0;
  mnw.elapsed_time = 10;
  mouse(100, 100, 1, 1);
  frame();
  EXPECT_FLOAT_EQ(set.annunciator_test_timeout, 10.1f);
  update_annunciators();
  for (int c : set.ann_code) EXPECT_EQ(c, 511);
  mouse(100, 100, 0, 1);   // still held
  mnw.elapsed_time = 10.5f;
  frame();
  EXPECT_FLOAT_EQ(set.annunciator_test_timeout, 10.6f);
  EXPECT_TRUE(lit(300, 300));
  EXPECT_TRUE(lit(400, 300));
  EXPECT_TRUE(lit(500, 300));

  mouse(-999, -999, 0, 0);   // released
  mnw.elapsed_time = 10.55f;
  update_annunciators();
  frame();
  EXPECT_EQ(set.ann_code[ANN_ENGINE_FIRE], 511) << "still within the tenth";
  EXPECT_TRUE(lit(400, 300));
  mnw.elapsed_time = 10.61f;
  update_annunciators();
  frame();
  EXPECT_EQ(set.ann_code[ANN_ENGINE_FIRE], 0);
  EXPECT_FALSE(lit(300, 300));
  EXPECT_FALSE(lit(400, 300));
}

TEST_F(Annunciators, DeadElectricsLightNothingAndTakeNoPress)
{
  slot(0, 355, 300, 300);
  slot(1, 362, 400, 300);
  slot(2, 368, 100, 100);
  for (int& c : set.ann_code) c = 511;
  frame();
  EXPECT_TRUE(lit(300, 300));
  EXPECT_TRUE(lit(400, 300));
  set.battery = 0;
  set.master_caution_working = 1;
  set.master_caution_timeout = msc.totl_time + 100;   // the driver does not re-arm it now
  set.annunciator_test_timeout = 0;
  mouse(300, 300, 1, 1);
  frame();
  EXPECT_FALSE(lit(300, 300));
  EXPECT_FALSE(lit(400, 300));
  EXPECT_EQ(set.master_caution_working, 1);
  mouse(100, 100, 1, 1);
  frame();
  EXPECT_FLOAT_EQ(set.annunciator_test_timeout, 0);
}

TEST_F(Annunciators, MasterCautionAndAcceptPressesClearTheirLights)
{
  slot(0, 355, 300, 300);
  slot(1, 376, 400, 300);
  set.master_caution_working = set.master_accept_working = 1;
  set.master_caution_timeout = msc.totl_time + 100;   // the driver does not re-arm them now
  mouse(300 + 14, 300 - 14, 0, 1);   // held, not clicked
  frame();
  EXPECT_EQ(set.master_caution_working, 1);
  mouse(300 + 14, 300 - 14, 1, 1);   // a click within the 15-unit square
  frame();
  EXPECT_EQ(set.master_caution_working, 0);
  EXPECT_EQ(set.master_accept_working, 1);
  mouse(400, 300, 1, 1);
  frame();
  EXPECT_EQ(set.master_accept_working, 0);
}
