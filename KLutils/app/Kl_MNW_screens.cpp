// Kl_MNW_screens.cpp -- screen switching and background images, the start-up
// progress screen, and the language set-up with its text table.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "Kl_MNW_panel_picture.h"
#include "KL_BTN.h"
#include "KL_DATAOUT.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"

int plot_init_lights;
int KL_back_opaque_rows;
static int prevwin;

static bool simulator() { return MACIBM_program == PROG_AEROVANT; }

static void copy_text(char* dst, const char* src)
{
  snprintf(dst, KL_STR, "%s", src ? src : "");
}

// ===========================================================================
// Screen table
// ===========================================================================

struct screen_row { int win, title, dx, dy; };

// The simulator's screens; titles are entries of the language's text table.
// Texts of: Aerovant
static const screen_row sim_screens[] = {
  {2, txt(374), 1020, 750},  {3, txt(350), 787, 485},   {4, txt(351), 1024, 757},  {5, txt(352), 880, 755},
  {6, txt(353), 840, 660},   {7, txt(354), 1000, 753},  {8, txt(355), 600, 760},   {9, txt(356), 462, 500},
  {10, txt(357), 600, 280},  {11, txt(358), 250, 153},  {12, txt(359), 1002, 765}, {13, txt(360), 245, 303},
  {14, txt(361), 700, 650},  {15, txt(398), 1020, 750}, {16, txt(362), 695, 153},  {17, txt(363), 420, 475},
  {18, txt(364), 1010, 715}, {19, txt(365), 440, 756},  {20, txt(365), 1010, 756}, {21, txt(397), 1010, 756},
  {22, txt(366), 620, 346},  {23, txt(367), 374, 451},  {24, txt(368), 1020, 765}, {25, txt(369), 1020, 761},
  {26, txt(370), 1020, 760}, {27, txt(371), 835, 674},  {29, txt(372), 590, 515},  {30, txt(373), 700, 450},
};

// The framework's modal screens, in every program.
static const screen_row modal_screens[] = {
  {996, txt(600), 400, 220}, {997, txt(601), 300, 125}, {998, txt(601), 350, 457}, {999, txt(601), 353, 457},
};

// The aircraft editor's screens (the CAD-view sizes come with its settings).
// Texts of: Airwright
static const screen_row airwright_screens[] = {
  {200, txt(350), 930, 737},  {201, txt(351), 1024, 768}, {203, txt(384), 1020, 750}, {204, txt(383), 1020, 750},
  {206, txt(353), 768, 713},  {207, txt(354), 1024, 763}, {208, txt(352), 417, 277},  {217, txt(362), 633, 320},
  {218, txt(363), 633, 320},  {232, txt(375), 682, 713},  {234, txt(376), 797, 738},  {235, txt(377), 1023, 763},
  {237, txt(378), 1006, 613}, {300, txt(379), 984, 665},  {301, txt(379), 984, 592},  {303, txt(380), 1024, 763},
  {304, txt(381), 864, 663},  {306, txt(382), 744, 763},  {600, txt(486), 1020, 765}, {601, txt(487), 500, 215},
  {602, txt(488), 574, 315},  {603, txt(489), 1017, 616},
};

static bool find_row(const screen_row* rows, int n, int win, screen_row* out)
{
  for (int i = 0; i < n; i++)
    if (rows[i].win == win) {
      *out = rows[i];
      return true;
    }
  return false;
}

static void set_title(int entry)
{
  if (entry >= 0 && entry < TEXT_MAX) copy_text(mnw.wind_name, mnw.text[entry]);
}

static void size_and_title(int win)
{
  mnw.win_dx = mnw.xres;
  mnw.win_dy = mnw.yres;
  mnw.wind_name[0] = 0;
  screen_row r;
  bool found = find_row(modal_screens, 4, win, &r);
  if (!found && simulator()) {
    found = find_row(sim_screens, sizeof sim_screens / sizeof sim_screens[0], win, &r);
    if (found && win == 2 && mnw.planet == 1) r.title = 375;
  }
  if (!found && MACIBM_program == PROG_TERRASMITH && win == 1) {
    r = {1, 350, 600, 312};
    found = true;
  }
  if (!found && MACIBM_program == PROG_AIRWRIGHT) {
    // Texts of: Airwright
    found = find_row(airwright_screens, sizeof airwright_screens / sizeof airwright_screens[0],
                     win, &r);
    if (!found && win >= 210 && win <= 216) r = {win, txt_span(355, 361) + win - 210, 633, 617}, found = true;
    if (!found && win >= 220 && win <= 230) r = {win, txt_span(364, 374) + win - 220, 1017, 616}, found = true;
    if (!found && win >= 700 && win <= 723) r = {win, txt_span(462, 485) + win - 700, 505, 294}, found = true;
    // A body window in three-view mode is taller, and the weapon body's
    // title names the mode.
    const int body = pset_body_part(win);
    if (found && body >= 0 && pset.edit_CAD[body] != 0) {
      r.dx = 1020, r.dy = 762;
      if (win == 603) r.title = txt(490);
    }
  }
  if (found) {
    set_title(r.title);
    mnw.win_dx = (float)r.dx;
    mnw.win_dy = (float)r.dy;
    return;
  }
  if (!simulator()) return;
  if (win == 28) {
    int a = msc.plt_apt_wrl;
    if (a >= 0 && a < APT_WRL_CAP) {
      char elev[32];
      snprintf(elev, sizeof elev, "%d", (int)(apt_h[a] * con.mtrstoft));
      std::string t = std::string(apt_name[a]) + " (" + apt_id[a] + ")" + " ELEV " + elev + " FT.";
      copy_text(mnw.wind_name, t.c_str());
    }
    mnw.win_dx = (float)(int)fltlim(map_border_left + 450 + map_border_rigt, 0, 1024);
    mnw.win_dy = (float)(int)fltlim(map_border_bott + 650 + map_border_top, 0, 768);
  } else if (win == 1) {
    // Texts of: Aerovant
    set_title(txt(376));
    mnw.win_dx = (float)(int)fltlim((mnw.hix - mnw.lox) * con.mtrtopix + map_border_left +
                                        map_border_rigt, 0, 1024);
    mnw.win_dy = (float)(int)fltlim((mnw.hiz - mnw.loz) * con.mtrtopix + map_border_bott +
                                        map_border_top, 0, 768);
  }
}

// ===========================================================================
// Closing actions of the simulator's screens
// ===========================================================================

// Puts the user's aircraft on the first runway of the chosen airport and
// restarts the flight there.
static void place_at_chosen_airport()
{
  int a = msc.loc_apt_wrl;
  if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) return;   // nothing chosen
  int r = apt_lo_ind[a];
  if (r < 0 || r >= RWY_WRL_CAP) return;
  msc.loc_rwy_wrl = r;
  flt[0].lat = rwy_lat[r];
  flt[0].lon = rwy_lon[r];
  env.lat_sou = (float)intround(flt[0].lat - lat_secs_os[mnw.planet & 1]);
  env.lon_wes = (float)intround(flt[0].lon - lon_secs_os[mnw.planet & 1]);
  char text[KL_STR];
  snprintf(text, sizeof text, "Apt Placement  %s", apt_id[a]);
  for (int ch : {1, 2, 3, 4, 5, 9, 10})
    if (net.use_ip[ch]) net_send("AVSU", 0, text, (int)strlen(text) + 1, ch);
  if (KL_host.load_region) KL_host.load_region(1, "MACIBM_startwind, IP used");
  if (KL_host.init_flt_0) KL_host.init_flt_0(208, 201);
}

static void closing_actions(int left, int win, const char* reason)
{
  if (win == 996) return;   // an alert leaves the screen underneath untouched
  if (left == 4) set_dataoutput_params();

  bool placement_channel = false;
  for (int ch : {1, 2, 3, 4, 5, 9, 10}) placement_channel |= net.use_ip[ch] != 0;
  bool select_airport = !strcmp(reason, "select airport");
  if ((win == 0 || win == 1) &&
      (left == 24 || ((left == 3 || left == 2) && select_airport) ||
       (left == 5 && placement_channel)))
    place_at_chosen_airport();

  if (win == 0 && left == 2 && !strcmp(reason, "planet region")) {
    if (KL_host.load_region) KL_host.load_region(1, "MACIBM_startwind, planet general area");
    if (KL_host.init_flt_0) KL_host.init_flt_0(402, 0);
  }

  if (left == 29) {
    char phrase[KL_STR] = "";
    if (KL_host.start_command_string) KL_host.start_command_string(phrase, 1);
    std::string said = phrase;
    if (get_index_from_id(fpl.arr_id_str, 1, &atc.plan_apt_wrl)) {
      atc.vectors_in_progress = 0;
      if (fpl.activated) {
        said += "flight plan amended as requested.";
        speakstring(said.c_str());
      } else {
        fpl.onfile = 1;
        fpl.activated = 0;
      }
    } else {
      said += "I am unable to find an airport with that identifier. You will need to file to an "
              "airport that I have in my computer.";
      speakstring(said.c_str());
    }
  }

  if (win == 5) msc.net_entry_field = -1;
}

// ===========================================================================
// Screen switching
// ===========================================================================

int MACIBM_edited_panel(char* name)
{
  const size_t n = strnlen(pset.plane_path[0], KL_STR - 1);
  const std::string own = std::string(pset.plane_path[0], n >= 4 ? n - 4 : 0) + "_panel";
  snprintf(name, KL_STR, "%s", own.c_str());
  if (n == 0 || !OGL_bitmap_present(name)) return 0;
  int w = 0, h = 0;
  return OGL_bitmap_dims(name, &w, &h) && w == 1024 && h == 750 ? 1 : -1;
}

// The aircraft editor's panel window shows the panel picture of the aircraft
// being edited: its own, named after its file, else the stock panel of its
// cockpit type.  An own picture that would not load (damaged, or not the
// panel's size) is passed over here; the editor names it when the window
// opens from its menu.
static void load_edited_panel()
{
  static const char* const stock[8] = {
      "panels:Panel_General", "panels:Panel_Airliner", "panels:Panel_Fighter",     "panels:Panel_Glider",
      "panels:Panel_Helo",    "panels:Panel_Autogyro", "panels:Panel_General_IFR", "panels:Panel_Autogyro_Twin",
  };
  char own[KL_STR];
  int w = 0, h = 0;
  if (!(MACIBM_edited_panel(own) == 1 && OGL_texbmp(BMP_PANEL_CUSTOM, 0, TEX_KEY, own, &w, &h)))
    OGL_texbmp(BMP_PANEL_DEFAULT, 0, TEX_KEY, stock[intlim(pln[0].cockpit_type, 0, 7)], &w, &h);
  // The see-through windscreen shows as the reader's grey: the background
  // is drawn opaque, with nothing behind it to see.
  for (int i = 0; i < 1024 * 768; i++) scratch_array[4 * i + 3] = 255;
}

void MACIBM_startwind(int win, const char* reason)
{
  if (!reason) reason = "";
  plot_init_lights = 1;
  con.zoom_act = con.zoom_req = 1.0f;
  if (ogl_ready) OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

  const int left = mnw.top_win;
  // A paint of the screen already showing rebuilds it, but is no new visit:
  // its closing actions (placing the aircraft, loading scenery ...) and its
  // sounds are not run again.
  const bool repaint = (win == left && !strcmp(reason, "from update event"));

  if (simulator() && !repaint) {
    if (net.use_ip[9]) {
      if (left == 5 && win == 0) {
        win = 1;
        mnw.map_type = 327;
      } else if (mnw.map_type == 327 && win == 0 && left != 0 && left != 1 && prevwin == 1) {
        win = 1;
      }
    }
    prevwin = left;
    if (left == 0 && win != 0) play_engine_wind_rain(0);
    if (left != 0 && win == 0) play_engine_wind_rain(1);
    closing_actions(left, win, reason);
  }

  size_and_title(win);
  if (!repaint) g_cs_input[0] = 0;   // a paint keeps what is being typed
  mnw.top_win = win;
  mnw.win_x = (float)intlim(intround((1024 - mnw.win_dx) / 2), 0, 1 << 30);
  mnw.win_y = (float)intlim(intround((768 - mnw.win_dy) / 2), 0, 1 << 30);
  // A paint comes whenever another window uncovers this one; it must not
  // swallow a click made in the same frame or shut the menu being used.
  if (!repaint) {
    mnw.menu_up = -1;
    mnw.now_dragging = 0;
    mnw.mouse_clicked = 0;
    mnw.mouse_is_joy = 0;
  }

  // The full-screen background image for the new screen.
  to_array = 1;
  if (win != 0 || !simulator()) {
    unsigned char px[4] = {(unsigned char)r_back, (unsigned char)g_back, (unsigned char)b_back, 255};
    for (int i = 0; i < 1024 * 768; i++) memcpy(scratch_array + 4 * i, px, 4);
  }
  if (win == 201 && MACIBM_program == PROG_AIRWRIGHT && ogl_ready) load_edited_panel();
  if (win == -1 && ogl_ready) {
    static const char* const intro[6] = {"intro:english", "intro:french",  "intro:german",
                                         "intro:italian", "intro:spanish", "intro:korean"};
    int w = 0, h = 0;
    OGL_texbmp(BMP_SCREEN, 0, TEX_RGB, intro[intlim(mnw.lang, 0, 5)], &w, &h);
  }
  to_array = 0;
  MACIBM_update_back_texes();
}

// Cockpit image shown behind each cockpit view, -1 for views without one.
static int cockpit_image_of_view(int view, int lit)
{
  switch (view) {
    case 600: case 601: case 602: case 619: return lit ? 8 : 0;
    case 605: return 1;
    case 607: return 2;
    case 609: return 3;
    case 610: return 4;
    case 608: return 5;
    case 606: return 6;
    case 604: return 7;
    default: return -1;
  }
}

void MACIBM_update_back_texes()
{
  const int image_bytes = 1024 * 768 * 4;
  if (simulator() && mnw.top_win == 0) {
    int lit = (set.cockpit_lite_on && set.view_bmp_avail[8]) ? 1 : 0;
    int k = cockpit_image_of_view(con.view_type, lit);
    if (k >= 0) memcpy(scratch_array, cockpit_array[k], image_bytes);
  }
  unsigned char* staging = scratch_array + image_bytes;
  // The image's rows run from the bottom of the screen up.
  KL_back_opaque_rows = 0;
  for (int row = 0; row < 768; row++) {
    const unsigned char* p = scratch_array + (size_t)row * 1024 * 4;
    bool opaque = true;
    for (int x = 0; x < 1024 && opaque; x++) opaque = p[4 * x + 3] != 0;
    if (!opaque) break;
    KL_back_opaque_rows = row + 1;
  }
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 4; i++) {
      for (int row = 0; row < 256; row++)
        memcpy(staging + row * 256 * 4, scratch_array + ((256 * j + row) * 1024 + 256 * i) * 4,
               256 * 4);
      int index = 311 + 4 * j + i;
      if (!ogl_ready) {
        ram.vram[index] = 256 * 256 * 4;   // booked, uploaded once the context exists
        OGL_background_coverage(4 * j + i, nullptr);
        continue;
      }
      OGL_background_coverage(4 * j + i, staging);
      OGL_load_tex("background texture", index, 0, GL_RGBA, 256, 256, staging);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

// ===========================================================================
// Start-up progress screen
// ===========================================================================

static struct {
  int counter_active;       // the lit lamp
  float prev_call_time;     // elapsed time of the previous call
} progress;

// Consecutive calls on the start-up screen differ only in the lit lamp and
// the message: the picture, the box, the version line and the unlit lamps
// are drawn the same each time.  A call presented by a copy leaves the back
// buffer holding its frame; while nothing else was drawn or presented since
// and nothing the screen's look depends on has changed, the next call draws
// its whole screen, in the usual order, but only inside the places where
// the last call's lamp or message and its own lie.  Every pixel outside
// them already holds what the whole screen gives there, so the frame is the
// one a whole repaint gives.
enum { SCREEN_KEY = 64 + 4 + COLOURS * 3 + 8, MAX_PLACES = 2 };
static struct {
  bool kept;                 // the back buffer holds the last call's frame
  unsigned events;           // OGL_draw_events() just after it was presented
  int key_n;
  float key[SCREEN_KEY];     // screen_key() when it was drawn
  int lit;                   // its lit lamp (above 100: every lamp)
  float message[4];          // program-unit box of its message (empty: none)
} shown;

// Everything besides the lamp and the message that decides the screen.
static int screen_key(float* key)
{
  int k = OGL_background_key(key, 64);
  key[k++] = mnw.win_x;
  key[k++] = mnw.win_y;
  key[k++] = (float)mnw.top_win;
  key[k++] = (float)to_array;
  for (int c = 0; c < COLOURS; c++)
    for (int i = 0; i < 3; i++) key[k++] = col_rgb[c][i];
  key[k++] = r_manual_lighting;
  key[k++] = g_manual_lighting;
  key[k++] = b_manual_lighting;
  key[k++] = rgb_gload;
  for (int t = 300; t < 304; t++) key[k++] = (float)OGL_tex_loads(t);
  return k;
}

static void grow_box(float* box, const float* by)
{
  box[0] = fminf(box[0], by[0]);
  box[1] = fminf(box[1], by[1]);
  box[2] = fmaxf(box[2], by[2]);
  box[3] = fmaxf(box[3], by[3]);
}

// The box of lamp n (the unlit element it sits on, which is wider than the
// lit sprites), or of the whole row.
static void lamp_box(int n, float* box)
{
  const float x_lo = 12 + 10.0f * (n > 100 ? 0 : n), x_hi = 12 + 10.0f * (n > 100 ? 100 : n);
  box[0] = x_lo - 11;
  box[1] = 15 - 11;
  box[2] = x_hi + 11;
  box[3] = 15 + 11;
}

// The places where this call's screen can differ from the last one's, with
// a margin; their count.
static int changed_places(int lit, const float* message, float places[MAX_PLACES][4])
{
  int n = 0;
  const bool all_then = shown.lit > 100, all_now = lit > 100;
  if (all_then != all_now) {
    lamp_box(101, places[n++]);
  } else if (!all_now && lit != shown.lit) {
    // One box over both lamps: a short stretch of the row costs less than
    // drawing the screen once more.
    float other[4];
    lamp_box(shown.lit, places[n]);
    lamp_box(lit, other);
    grow_box(places[n++], other);
  }
  const float empty[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  float* text = places[n];
  memcpy(text, empty, sizeof empty);
  grow_box(text, shown.message);
  grow_box(text, message);
  if (text[0] <= text[2]) n++;
  const float margin = 2;
  for (int i = 0; i < n; i++) {
    places[i][0] -= margin;
    places[i][1] -= margin;
    places[i][2] += margin;
    places[i][3] += margin;
  }
  return n;
}

static void draw_progress_screen(const char* message, int lit)
{
  // Absolute program units: the box stays put whatever screen is current.
  const float ox = mnw.win_x, oy = mnw.win_y;
  if (mnw.top_win == -1) {
    OGL_plot_background();
  } else {
    OGL_setstate(0, 0, 0, 0, 0, 0, 0);
    OGL_setcolorRGBA(r_back / 255.0f, g_back / 255.0f, b_back / 255.0f, 1.0f, 1);
    glBegin(GL_QUADS);
    glVertex2f(-mnw.xoff, 0);
    glVertex2f(-mnw.xoff, 768 + mnw.yoff);
    glVertex2f(1024 + mnw.xoff, 768 + mnw.yoff);
    glVertex2f(1024 + mnw.xoff, 0);
    glEnd();
  }
  // The box, the lamps and the lines go to GL a run at a time.
  OGL_quad_runs runs;
  BTN_frame2(6, 8 - ox, 30 - oy, 310, 206, "");
  OGL_string(85, 22 - ox, 215 - oy, "Avsuite Version 6.70", 280, 106);

  for (int n = 0; n <= 100; n++) {
    float x = 12.0f + 10.0f * n, y = 15.0f;
    BTN_util_element(x - ox, y - oy, 499, 302, 0);
    if (n != lit && lit <= 100) continue;
    float t = n / 100.0f;
    float c1, c2, a;
    if (t < 0.5f) {
      c1 = 491;
      c2 = 499;
      a = fltlim(1 - 2 * t, 0, 1);
    } else {
      c1 = 499;
      c2 = 507;
      a = fltlim(1 - 2 * (t - 0.5f), 0, 1);
    }
    const float t1 = 0.61328125f, t2 = 0.65625f;
    for (int k = 0; k < 2; k++) {
      float c = k ? c2 : c1, alpha = k ? 1 - a : a;
      float s1 = (c - 4) / 512.0f, s2 = (c + 4) / 512.0f;
      OGL_2dquad(300, 61, alpha, x - 4 - ox, y - 11 - oy, s1, t1, x - 4 - ox, y + 11 - oy, s1, t2,
                 x + 4 - ox, y + 11 - oy, s2, t2, x + 4 - ox, y - 11 - oy, s2, t1, 1, 7, 8);
    }
  }

  OGL_string(66, 22 - ox, 65 - oy, message, 280, 106);
}

void MACIBM_showinit(const char* message)
{
  // Nothing can be drawn before the interface texture is in.
  if (!plot_init_lights || !ogl_ready || !ram.vram[300]) return;
  const int keep_to_array = to_array;
  to_array = 0;

  if (fastfabs(mnw.elapsed_time - progress.prev_call_time) > 0.1f) progress.counter_active = 0;
  progress.prev_call_time = mnw.elapsed_time;
  const int lit = progress.counter_active;

  float key[SCREEN_KEY];
  const int key_n = screen_key(key);
  float text[4];
  // The message's glyphs, in the units the drawing sends (the screen offset
  // added back); an empty box when it has none.
  OGL_string_box(22 - mnw.win_x, 65 - mnw.win_y, message, 280, 106, text);
  // Under a clear texel a repaint would draw over the last frame again, so
  // only a picture opaque throughout is the same in every frame.
  const bool same = mnw.top_win == -1 && KL_back_opaque_rows >= 768 && shown.kept &&
                    shown.events == OGL_draw_events() &&
                    shown.key_n == key_n && !memcmp(shown.key, key, sizeof(float) * key_n) &&
                    !ogl_gl.IsEnabled(GL_SCISSOR_TEST);
  if (!same) {
    draw_progress_screen(message, lit);
  } else {
    float places[MAX_PLACES][4];
    const int n = changed_places(lit, text, places);
    if (n > 0) ogl_gl.Enable(GL_SCISSOR_TEST);
    for (int i = 0; i < n; i++) {
      int box[4];
      OGL_window_box(places[i][0], places[i][1], places[i][2], places[i][3], box);
      glScissor(box[0], box[1], box[2], box[3]);
      draw_progress_screen(message, lit);
    }
    if (n > 0) ogl_gl.Disable(GL_SCISSOR_TEST);
  }
  progress.counter_active++;

  shown.kept = OGL_sbuf_keep() != 0 && mnw.top_win == -1;
  shown.events = OGL_draw_events();
  shown.key_n = key_n;
  memcpy(shown.key, key, sizeof(float) * key_n);
  shown.lit = lit;
  memcpy(shown.message, text, sizeof text);
  to_array = keep_to_array;
}

int MACIBM_showinit_lamp() { return progress.counter_active; }

// ===========================================================================
// Language set-up and the text table
// ===========================================================================

static const char* program_text_file()
{
  switch (MACIBM_program) {
    case PROG_AIRWRIGHT: return "Airwright.txt";
    case PROG_TERRASMITH: return "Terrasmith.txt";
    case PROG_WINGSHAPER: return "Wingshaper.txt";
    case PROG_WXDESK: return "Wxdesk.txt";
    default: return "Aerovant.txt";
  }
}

void MACIBM_read_texts(const char* file)
{
  for (int i = 0; i < TEXT_MAX; i++) mnw.text[i][0] = 0;
  char path[KL_STR];
  snprintf(path, sizeof path, "%s%s%s", txt_path, MACIBM_lang_folder(), file);
  if (!inf_open(path, 0, 1, 1)) {
    // There but unreadable is damage; the program has no texts to stand in.
    if (inf_is_there(path))
      MACIBM_alert(0, "The text file is damaged:", path, "It is empty, or no text file of this version of the program.",
                   "Trash this copy and re-install Aerovant.", 16);
    else MACIBM_alert(0, "Could not open text file!", path, "", "", 16);
    return;
  }
  for (;;) {
    int n = intscan(path);
    if (n < 0) break;
    if (n >= TEXT_MAX) {
      MACIBM_alert(0, "Too many text strings!", "", "", path, 16);
      break;
    }
    if (mnw.text[n][0]) {
      MACIBM_alert(0, "Duplicate string readin!", "I already have:", mnw.text[n], path, 16);
      break;
    }
    strscan(mnw.text[n], KL_STR);
  }
  inf_close();
}

void MACIBM_setupforlang(int reload_plane)
{
  if (simulator()) {
    copy_text(set.def_apt_idst, "KSBD");
    copy_text(set.def_pln_path, "Aircraft:Heavy Metal:Airliner 400:Airliner-400.acf");
    copy_text(set.def_pln_file, "Airliner-400.acf");
    if (reload_plane == 1) {
      set.plane_name[0][0] = 0;
      set.plane_path[0][0] = 0;
      if (KL_host.load_plane) KL_host.load_plane(0);
    }
  }
  if (mnw.lang == 5 && ogl_ready) {
    std::string p = std::string(men_path) + "Korean:menu_text";
    int w = 0, h = 0;
    OGL_texbmp(BMP_TEXTURE, 301, TEX_KEY, p.c_str(), &w, &h);
  }
  MACIBM_read_menus(program_text_file());
  MACIBM_read_texts(program_text_file());
}
