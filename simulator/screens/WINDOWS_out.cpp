// WINDOWS_out.cpp -- the data-output table (screen 4) and the network
// screen (screen 5): which data channels go where, and the address, port
// and use switch of every network slot.
#include "WINDOWS.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KL_BTN.h"
#include "KL_DATAOUT.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

enum {
  COLOUR_TEXT = 61,      // white
  COLOUR_WARN = 72,      // light red: something the user must see to
  FONT_SMALL = 104,
};

void label(float x, float y, const char* s) { BTN_util_draw_label(x, y, LABEL_ONE_LINE, s); }

// Text in a colour of its own, seen by the draw trace like the widgets' own.
void ctext(int colour, float x, float y, const char* s)
{
  if (!s || !s[0]) return;
  if (BTN_trace.text) BTN_trace.text(colour, x, y, s, FONT_SMALL);
  OGL_string(colour, x, y, s, 9999, FONT_SMALL);
}

// ---------------------------------------------------------------------------
// Data-output table
// ---------------------------------------------------------------------------

// One column of the table: its x, its first channel, and the channels that
// open a new group (a blank row before each).
struct dat_column {
  float x;
  int first, last;
  int group_starts[8];   // terminated by -1
};
const dat_column dat_columns[4] = {
    {60, 0, 22, {2, 5, 8, 11, 14, 18, 20, -1}},
    {300, 23, 51, {30, 37, 43, 48, -1}},
    {540, 52, 80, {54, 56, 58, 63, 69, 71, 77, -1}},
    {780, 81, 103, {90, 92, 95, 98, 101, -1}},
};

const char* const help_net =
    "This data will go to the internet. If you have an ethernet cable hooking this machine to another machine or "
    "a network then it will go there. See the INTERNET CONNECTIONS window in the SETTINGS menu for more info.";
const char* const help_graph =
    "This data will go to the graphics display for visual reference. Check it out at 'Graphic Flight Record' in "
    "the 'Output' menu. This is useful for looking at trends over some period of time.";
const char* const help_cockpit =
    "This data will go to the cockpit display in numerical form so you can look at the exact numbers in flight. "
    "This is handy for rapid in-flight testing.";

// ---------------------------------------------------------------------------
// Network screen
// ---------------------------------------------------------------------------

// Second-line caption of each slot row, 0 for none.
const int slot_second_caption[NET_SLOT_ROWS] = {txt(595), 0, 0, 0, 0, txt(596), txt(597), txt(598), txt(599), txt(587), txt(586), txt(585), txt(584)};

bool in_sharing_group(int slot) { return (slot >= 1 && slot <= 5) || slot == 10; }
bool in_follower_group(int slot) { return slot >= 6 && slot <= 9; }

}  // namespace

// ---------------------------------------------------------------------------
// Data-output table (screen 4)
// ---------------------------------------------------------------------------

int dat_row_position(int channel, float* x, float* y)
{
  for (const dat_column& col : dat_columns) {
    if (channel < col.first || channel > col.last) continue;
    int row = channel - col.first;
    for (const int* g = col.group_starts; *g >= 0; g++)
      if (*g <= channel) row++;
    *x = col.x;
    *y = 680.0f - 18.0f * (float)row;
    return 1;
  }
  return 0;
}

void dat_apply_limits()
{
  auto limit = [](int* on, int most) {
    for (;;) {
      int count = 0, lowest = -1;
      for (int c = 0; c < DATA_CHANNELS; c++)
        if (on[c]) {
          if (lowest < 0) lowest = c;
          count++;
        }
      if (count <= most) return;
      on[lowest] = 0;
    }
  };
  limit(set.Bgraf, DAT_GRAPH_MAX);
  limit(set.Breal, DAT_COCKPIT_MAX);
}

void manage_dat()
{
  screen_frame();
  label(30, 722, mnw.text[255]);
  for (int c = 0; c < DAT_SHOWN_CHANNELS; c++) {
    float x = 0, y = 0;
    if (!dat_row_position(c, &x, &y)) continue;
    if (c < 100)
      OGL_number(COLOUR_TEXT, x - 24, y, (float)c, 2, 0, 0, FONT_SMALL);
    else
      OGL_number(COLOUR_TEXT, x - 30, y, (float)c, 3, 0, 0, FONT_SMALL);
    BTN_boolean(x, y, &set.Binet[c], "", help_net);
    BTN_boolean(x + 18, y, &set.Bdisk[c], "", "");
    BTN_boolean(x + 36, y, &set.Bgraf[c], "", help_graph);
    BTN_boolean(x + 54, y, &set.Breal[c], "", help_cockpit);
    out_label(5, c, (int)(x + 68) * 1000 + (int)y);
  }
  dat_apply_limits();
  const char* const help_summary =
      "This gives more detail than the totals available in this window. Cockpit only... Too much info for other "
      "output methods.";
  for (int k = 0; k < 3; k++) BTN_boolean(780, 86.0f - 18 * k, &set.Psumm[k], mnw.text[txt_span(113, 115) + k], help_summary);
}

// ---------------------------------------------------------------------------
// Network screen (screen 5)
// ---------------------------------------------------------------------------

float net_slot_y(int slot)
{
  if (slot <= 0) return 530;
  if (slot <= 5) return 480.0f - 20.0f * (float)(slot - 1);
  return 360.0f - 40.0f * (float)(slot - 6);
}

void net_slot_changed(int slot)
{
  // A slot switched on has no address until one is typed, and sends
  // nothing till then; preference files of earlier runs hold a placeholder
  // that was never anyone's address.
  if (slot >= 0 && slot < NET_CHANNELS && net.use_ip[slot] && !strncmp(net.str_ipad_them[slot], "255.255.255.0", 16))
    memset(net.str_ipad_them[slot], 0, sizeof net.str_ipad_them[slot]);
  if (in_sharing_group(slot)) {
    for (int s = 6; s <= 9; s++) net.use_ip[s] = 0;
  } else if (in_follower_group(slot)) {
    for (int s = 1; s <= 5; s++) net.use_ip[s] = 0;
    net.use_ip[10] = 0;
    for (int s = 6; s <= 9; s++)
      if (s != slot) net.use_ip[s] = 0;
  }
}

void net_clean_addresses()
{
  // An address ends at its first character that is not a digit or a dot.
  for (int s = 0; s < NET_CHANNELS; s++)
    for (int k = 0; k < 16; k++) {
      const char ch = net.str_ipad_them[s][k];
      if (!((ch >= '0' && ch <= '9') || ch == '.')) net.str_ipad_them[s][k] = 0;
    }
}

void net_own_port_field(float x, float y)
{
  // Shown as the port this copy listens on; typed like a slot's port.  The
  // setting follows every valid text, the socket the finished one.
  static char text[6];
  if (msc.net_entry_field != NET_FIELD_OWN_PORT)
    snprintf(text, sizeof text, "%d", net_listen_port());
  const int colour = net_bound_port() == net_listen_port() ? COLOUR_TEXT : COLOUR_WARN;
  BTN_enterstring(x, y, text, 6, colour, NET_FIELD_OWN_PORT, &msc.net_entry_field, "");
  if (msc.net_entry_field != NET_FIELD_OWN_PORT) return;
  net_hold_listening_port();
  // Digits only; the text ends at anything else.
  for (char& c : text)
    if (c < '0' || c > '9') c = 0;
  const long v = text[0] ? strtol(text, nullptr, 10) : 0;
  if (v >= 1 && v <= 65535) net.own_port = (int)v;
}

void manage_net()
{
  screen_frame();
  BTN_frame2(5, 38, 558, mnw.win_dx - 76, 132, "");
  BTN_frame2(5, 206, 48, mnw.win_dx - 244, 500, "");
  label(52, 670, mnw.text[256]);
  net_own_port_field(NET_OWN_PORT_X, 670);
  label(52, 650, mnw.text[257]);
  label(52, 630, mnw.text[258]);
  label(370, 630, net.str_ipad_us);

  const int state = net.con_result < 0 ? 0 : (net.con_result > 2 ? 2 : net.con_result);
  const int colour = state == 2 ? COLOUR_TEXT : COLOUR_WARN;
  ctext(colour, 52, 620, mnw.text[txt_span(259, 261) + state]);
  ctext(colour, 52, 590, mnw.text[txt_span(262, 264) + state]);
  if (state != 2) label(52, 570, mnw.text[265]);

  for (int i = 0; i < NET_SLOT_ROWS; i++) {
    const float y = net_slot_y(i);
    label(215, y, mnw.text[txt_span(266, 278) + i]);
    if (slot_second_caption[i]) label(233, y - 10, mnw.text[slot_second_caption[i]]);
    if (net.use_ip[i]) {
      const int field_colour = net.got_ip[i] ? COLOUR_TEXT : COLOUR_WARN;
      BTN_enterstring(43, y, net.str_ipad_them[i], 16, field_colour, i, &msc.net_entry_field, "");
      BTN_enterstring(147, y, net.str_port_them[i], 6, field_colour, i + 20, &msc.net_entry_field, "");
    }
    if (BTN_boolean(193, y - 1, &net.use_ip[i], "", "Indicate that you want to use this function here."))
      net_slot_changed(i);
  }
  net_clean_addresses();
  if (net.use_ip[11] || net.use_ip[12])
    BTN_float_range(66, 100, 65, &set.net_dat_rate, 2, 0, 1, 50, mnw.text[116], "Send the data to the internet this fast.");
  label(215, 70, mnw.text[117]);
  net_re_init_IPs();
}
