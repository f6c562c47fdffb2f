// SCN_START_overlay.cpp -- what is drawn over the scene and the panel in
// flight: the replay bar, the controller's options or the last spoken text
// or the on-screen data rows, the launch and pause notices, the message
// field, the text and checklist boxes, the element reports and the mouse
// yoke; and the launch and arresting-wire transitions that follow the
// pilot's brake and the aircraft's speed.
#include "SCN_START.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DO_ATC.h"
#include "INLINE.h"
#include "KL_BTN.h"
#include "KL_DATAOUT.h"
#include "KL_DATAOUT_table.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

// ---------------------------------------------------------------------------
// Replay bar
// ---------------------------------------------------------------------------

namespace {

constexpr float BAR_Y = 740;            // centre line of the buttons
constexpr int REPLAY_BUTTONS = 10;      // modes 0..9; mode 0 has no symbol
struct replay_button {
  float x;                              // centre
  const char* command;                  // sent to the instructor slot, or none
};
const replay_button replay_buttons[REPLAY_BUTTONS] = {
    {512, nullptr},                     // 0 flight: shares the pause button's place
    {428, nullptr},                     // 1 oldest record
    {448, "str_rep_fr     "},           // 2 back fast
    {471, "str_rep_rr     "},           // 3 back
    {489, "str_rep_sr     "},           // 4 back slow
    {512, "str_rep_pause  "},           // 5 pause
    {535, "str_rep_sf     "},           // 6 forward slow
    {553, "str_rep_rf     "},           // 7 forward
    {576, "str_rep_ff     "},           // 8 forward fast
    {596, nullptr},                     // 9 newest record
};
constexpr int REPLAY_COMMAND_LEN = 15;  // space-padded, sent without a terminator

void tri(int c, float ax, float ay, float bx, float by, float cx, float cy)
{
  OGL_line(c, 1, ax, ay, bx, by);
  OGL_line(c, 1, bx, by, cx, cy);
  OGL_line(c, 1, cx, cy, ax, ay);
}

void replay_symbol(int mode, int c, float x, float y)
{
  switch (mode) {
    case 1:
    case 9: OGL_framerect(c, 1, x - 5, y - 5, 10, 10); break;
    case 2:
      tri(c, x - 10, y, x, y + 5, x, y - 5);
      tri(c, x, y, x + 10, y + 5, x + 10, y - 5);
      break;
    case 3: tri(c, x - 5, y, x + 5, y + 5, x + 5, y - 5); break;
    case 4:
      tri(c, x, y, x + 10, y + 5, x + 10, y - 5);
      OGL_framerect(c, 1, x - 5, y - 5, 4, 10);
      break;
    case 5:
      OGL_framerect(c, 1, x - 5, y - 5, 4, 10);
      OGL_framerect(c, 1, x + 1, y - 5, 4, 10);
      break;
    case 6:
      tri(c, x - 10, y + 5, x, y, x - 10, y - 5);
      OGL_framerect(c, 1, x + 1, y - 5, 4, 10);
      break;
    case 7: tri(c, x - 5, y + 5, x + 5, y, x - 5, y - 5); break;
    case 8:
      tri(c, x - 10, y + 5, x, y, x - 10, y - 5);
      tri(c, x, y + 5, x + 10, y, x, y - 5);
      break;
    default: break;
  }
}

}  // namespace

void replay_clock(float t, int* minutes, float* seconds)
{
  *minutes = (int)(t / 60);
  *seconds = t - 60.0f * (float)*minutes;
}

float replay_bar_drop()
{
  // The ATC box fills the top of the screen from 480 up to 743: while it is
  // up the bar stands just below it, so a click on a button never lands on
  // an ATC call and no call is hidden under the bar.
  return atc.menu_up ? 750 - ATC_BOX_BOTTOM + 5 : 0;
}

void handle_play_mode()
{
  const float d = replay_bar_drop(), bar_y = BAR_Y - d;
  OGL_grayrect(412, 720 - d, 612, 750 - d, 0.5f);
  int m;
  float s;
  replay_clock(mnw.net_time, &m, &s);
  OGL_number(67, 497, 725 - d, (float)m, 2, 0, 0, 104);
  OGL_string(67, 509, 725 - d, ":", 9999, 104);
  OGL_number(67, 515, 725 - d, s, 4, 2, 0, 104);

  for (int i = 0; i < REPLAY_BUTTONS; i++) {
    const replay_button& b = replay_buttons[i];
    const int c = set.replay_mode == i ? 66 : 68;
    if (mnw.mouse_clicked && std::fabs((float)mnw.mx - b.x) <= 10 &&
        std::fabs((float)mnw.my - bar_y) <= 10) {
      set.replay_mode = i;
      // The instructor's copy replays in step; the jumps are its own.
      if (b.command && net.use_ip[NET_SLOT_INSTRUCTOR] && net.got_ip[NET_SLOT_INSTRUCTOR])
        net_send("AVSU", 0, b.command, REPLAY_COMMAND_LEN, NET_SLOT_INSTRUCTOR);
    }
    replay_symbol(i, c, b.x, bar_y);
  }
}

// ---------------------------------------------------------------------------
// The overlay pass
// ---------------------------------------------------------------------------

namespace {

// The checklist box: its lower-left corner and height.
constexpr float CL_X = 200, CL_Y = 560, CL_DY = 60;

void checklist_box()
{
  OGL_grayrect(CL_X, CL_Y, 1024 - CL_X, CL_Y + CL_DY + 4, 0.5f);
  OGL_string(66, CL_X + 10, CL_Y + CL_DY - 10, "< >", 1024 - 2 * CL_X - 20, 104);
  const int now = intlim(msc.checklist_now, 0, CHECKLIST_LINES - 1);
  char line[151];
  memcpy(line, msc.buff_checklist[now], 150);
  line[150] = 0;
  OGL_string(66, CL_X + 10, CL_Y + CL_DY - 25, line, 994, 104);
  const float by = CL_Y + CL_DY - 12;
  OGL_framerect(66, 1, CL_X + 8, by, 9, 10);
  OGL_framerect(66, 1, CL_X + 19, by, 9, 10);
  if (!mnw.mouse_clicked || mnw.my < by || mnw.my > by + 10) return;
  int step = 0;
  if (mnw.mx >= CL_X + 8 && mnw.mx <= CL_X + 18) step = -1;
  if (mnw.mx >= CL_X + 19 && mnw.mx <= CL_X + 29) step = 1;
  if (!step) return;
  const int last = intlim(msc.checklist_max, 0, CHECKLIST_LINES - 1);
  msc.checklist_now = intlim(msc.checklist_now + step, 0, last);
  memcpy(line, msc.buff_checklist[msc.checklist_now], 150);
  line[150] = 0;
  speakstring(line);   // every step reads its line, changed or not
}

void status_texts()
{
  const struct {
    int flag, text;
  } notices[] = {
      {set.cat_waiting, txt(541)}, {set.tow_waiting, txt(542)}, {set.tow_inprog, txt(543)},
      {set.win_waiting, txt(544)}, {set.win_inprog, txt(545)},  {set.incarriage, txt(546)},
  };
  for (const auto& n : notices)
    if (n.flag) gray_string(54, 512, 700, mnw.text[n.text]);
  if (mnw.paused) gray_string(85, 512, 570, mnw.text[547]);
}

bool any_input_device()
{
  if (mnw.mouse_is_joy || mnw.has_joy || mnw.eq_consoleII_fun || mnw.eq_consoleII_app) return true;
  for (int s = NET_SLOT_FOLLOW_LO; s <= NET_SLOT_INSTRUCTOR; s++)
    if (net.use_ip[s]) return true;
  return net.getting_rawjoy || net.getting_astab || net.getting_flightcon;
}

}  // namespace

void launch_and_wire_transitions()
{
  if (flt[0].parkbrake < 0.5f) {
    if (set.cat_waiting) {
      set.cat_waiting = 0;
      set.cat_inprog = 1;
      set.cat_start_time = mnw.elapsed_time;
    }
    if (set.tow_waiting) set.tow_waiting = 0, set.tow_inprog = 1;
    if (set.win_waiting) set.win_waiting = 0, set.win_inprog = 1;
  }
  if (flt[0].v < 2 || std::fabs(flt[0].Beta) > 90) set.wired = 0;
}

void update_scene_2d()
{
  if (set.replay_mode != 0) handle_play_mode();

  if (mnw.mouse_clicked && atc.menu_up && mnw.mx >= 15 && mnw.mx <= 1009 && mnw.my >= ATC_BOX_BOTTOM &&
      mnw.my <= 743)
    plot_atc_options(1);
  if (atc.menu_up) {
    OGL_grayrect(15, ATC_BOX_BOTTOM, 1009, 743, 0.5f);
    plot_atc_options(0);
  } else if (set.text_out && mnw.elapsed_time < mnw.verbal_timeout) {
    OGL_grayrect(15, 660, 1009, 743, 0.5f);
    OGL_string(66, 25, 728, mnw.verbal_string, 974, 106);
  } else {
    int row = 0;
    for (int i = 0; i < DAT_CHANNELS; i++) {
      if (!set.Breal[i]) continue;
      out_label(4, i, row);
      in_out_dat(4, i, row);
      row++;
    }
  }

  status_texts();

  if (net.typing_message) {
    int active = 1;   // the field is always the active one
    BTN_enterstring(62, 584, net.str_mess_snd, 150, 66, 1, &active, "");
  }
  if (msc.has_text_disp && msc.show_text_disp) {
    OGL_grayrect(10, 430, 1014, 750, 0.5f);
    OGL_string(66, 15, 735, msc.buff_text_disp, 994, 104);
  }
  if (msc.has_checklist && msc.show_checklist) checklist_box();

  for (int kind = 0; kind < 3; kind++)
    if (set.Psumm[kind]) part_rep(kind);

  launch_and_wire_transitions();

  const float cx = pln[0].HUD_cntrx, cy = pln[0].HUD_cntry;
  if (mnw.mouse_is_joy) {
    OGL_framerect(61, 0.25f, cx - 100, cy - 100, 200, 200);
    OGL_line(61, 0.25f, cx - 3, cy, cx + 3, cy);
    OGL_line(61, 0.25f, cx, cy - 3, cx, cy + 3);
  }
  if (!any_input_device())
    OGL_string(61, cx + 100 * mnw.YK_roll - 3, cy - 100 * mnw.YK_ptch - 3, "+", 9999, 104);

  plot_init_lights = 0;   // the next frame's light points start afresh
}
