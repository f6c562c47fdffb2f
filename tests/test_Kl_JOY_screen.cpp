// The joystick assignment screen drawn for real in the window, with a
// virtual joystick attached: clicks go through the framework's mouse fields,
// the calibration and the selected button slot change as a person would
// see them, and the selected slot's button is drawn pressed.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "coded_interface.h"
#include "platform.h"
#include "plat_joy.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

std::string folder;   // the settings folder; the program folder is folder + "/data"
int stick = -1;

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_joy_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    folder = made;
    make_data_folder(folder + "/data");
    plat_opt.data_dir = folder + "/data";
    plat_opt.prefs_dir = folder;
    plat_opt.frames = 1L << 40;   // unattended: alerts are logged and acknowledged
    MACIBM_init();
    MACIBM_startwind(7, "joystick screen");
    stick = plat_joy_virtual_attach(6, 26, 1);
    JOY_init();
  }
  void TearDown() override
  {
    JOY_close();
    plat_joy_virtual_detach(stick);
    MACIBM_finishup();
    std::filesystem::remove_all(folder);
  }
};
::testing::Environment* const window_environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

class JoyScreen : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_GE(stick, 0) << "SDL virtual joysticks are not available";
    load_interface_stand_in(true);
    mnw.top_win = 7;
    mnw.win_x = mnw.win_y = 0;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    mnw.has_joy = 1;
    mnw.eq_consoleII_fun = mnw.eq_consoleII_app = 0;
    for (int i = 0; i < JOY_AXES; i++) {
      mnw.joy_AXIS_use[i] = 0;
      mnw.lo_raw_dat[i] = -5;
      mnw.hi_raw_dat[i] = 5;
    }
    for (int& c : mnw.joy_BUTN_use) c = 0;
    for (int b = 1; b <= 26; b++) plat_joy_virtual_button(stick, b, 0);
    no_mouse();
    frame();
  }
  static void no_mouse()
  {
    mnw.mouse_clicked = mnw.now_dragging = mnw.key_hit = 0;
    mnw.mx = mnw.my = -1000;
    slider_grabbed = 0;
  }
  // One frame of the screen, drawn on a cleared window.
  static void frame()
  {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    JOY_assign_axis();
  }
  static void click(float x, float y)
  {
    mnw.mx = x;
    mnw.my = y;
    mnw.mouse_clicked = 1;
    frame();
    no_mouse();
  }
  static float button_y(int slot) { return 768 - 75 - 20.0f * (slot % 32); }
};

std::string error_out()
{
  std::ifstream in(folder + "/data/Error.out");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The up arrow of row 4's selector: its code moves on and only slot 4's
// calibration starts again; the next frame's reading is both its ends.
TEST_F(JoyScreen, ChangingAnAxisCodeResetsOnlyItsCalibration)
{
  plat_joy_virtual_axis(stick, 4, 1234);
  click(93, 768 - 117 - 40 * 4 + 10);
  EXPECT_EQ(mnw.joy_AXIS_use[4], 1);
  EXPECT_FLOAT_EQ(mnw.lo_raw_dat[4], 9.9e9f);
  EXPECT_FLOAT_EQ(mnw.hi_raw_dat[4], -9.9e9f);
  for (int i = 0; i < JOY_AXES; i++) {
    if (i == 4) continue;
    EXPECT_EQ(mnw.joy_AXIS_use[i], 0) << i;
    EXPECT_FLOAT_EQ(mnw.lo_raw_dat[i], -5) << i;
    EXPECT_FLOAT_EQ(mnw.hi_raw_dat[i], 5) << i;
  }
  frame();
  EXPECT_FLOAT_EQ(mnw.lo_raw_dat[4], 1234);
  EXPECT_FLOAT_EQ(mnw.hi_raw_dat[4], 1234);
  plat_joy_virtual_axis(stick, 4, 0);
}

// Pressing button 5 of the joystick selects its slot (27) and its command,
// the left toe brake, does not run; the slot's button is drawn pressed and
// another is not.
TEST_F(JoyScreen, AHardwareButtonSelectsItsSlotAndIsDrawnPressed)
{
  mnw.joy_BUTN_use[27] = 54;
  flt[0].l_brake_add = 0;
  plat_joy_virtual_button(stick, 5, 1);
  frame();
  frame();
  EXPECT_EQ(JOY_selected_button(), 27);
  EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0);
  plat_joy_virtual_button(stick, 5, 0);
  frame();
  // The left cap of each "Button" bar, 5 units above its centre.
  const int px = 404;
  const int sel = coded_texel_at(px, (int)button_y(27) + 5).t;
  const int other = coded_texel_at(px, (int)button_y(20) + 5).t;
  EXPECT_GE(other, 292);
  EXPECT_LT(other, 292 + 23);
  EXPECT_EQ(sel, other + 23);
  // A click on slot 40's button (second column) moves the highlight there.
  click(495, button_y(40));
  EXPECT_EQ(JOY_selected_button(), 40);
  frame();
  EXPECT_EQ(coded_texel_at(px, (int)button_y(27) + 5).t, other);
  EXPECT_EQ(coded_texel_at(495 - 26, (int)button_y(40) + 5).t, other + 23);
  // The command list now edits slot 40: command 0's box is ticked.
  EXPECT_EQ(mnw.joy_BUTN_use[40], 0);
}

// The reset button starts every slot's calibration again and raises the
// message alert with its four lines.
TEST_F(JoyScreen, ResetButtonRaisesTheCalibrationAlert)
{
  const size_t before = error_out().size();
  click(290, 768 - 73);
  for (int i = 0; i < JOY_AXES; i++) {
    EXPECT_FLOAT_EQ(mnw.lo_raw_dat[i], mnw.joy_raw_dat[i]) << i;
    EXPECT_FLOAT_EQ(mnw.hi_raw_dat[i], mnw.joy_raw_dat[i]) << i;
  }
  const std::string added = error_out().substr(before);
  EXPECT_EQ(added,
            "After you close this alert box, wiggle each AXIS around a bit.\n"
            "By watching what axis move when you do this, assign each axis to the right "
            "function in Aerovant.\n"
            "After assigning each axis, wiggle it through it's FULL range of motion to "
            "calibrate it.\n"
            "Then press each button you have and select what that button does on the right.\n");
  EXPECT_EQ(mnw.top_win, 7);
}

// With a serial console of type 3 in charge the axis rows are gone: a click
// where row 4's selector was changes nothing.
TEST_F(JoyScreen, AConsoleLeavesOnlyTheButtons)
{
  mnw.eq_consoleII_fun = 3;
  click(93, 768 - 117 - 40 * 4 + 10);
  EXPECT_EQ(mnw.joy_AXIS_use[4], 0);
  click(290, 768 - 73);
  EXPECT_FLOAT_EQ(mnw.lo_raw_dat[0], -5);
  click(430, button_y(3));
  EXPECT_EQ(JOY_selected_button(), 3);
  mnw.eq_consoleII_fun = 0;
}
