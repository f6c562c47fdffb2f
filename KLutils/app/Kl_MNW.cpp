// Kl_MNW.cpp -- the window, the frame loop, start-up and shut-down, screens,
// menus, keys and alerts.
#include "Kl_MNW.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_HARDWARE.h"
#include "KL_MAP_TEX.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "Kl_JOY.h"
#include "plat_memory.h"

int MACIBM_program = PROG_AEROVANT;
KL_host_struct KL_host;
void (*KL_frame_trace)(const char* stage);
double (*MACIBM_frame_clock)();

static void default_quit() { gdone = 1; }
void (*MACIBM_quit_command)() = default_quit;

static int told_to_end;
int MACIBM_told_to_end() { return told_to_end; }

int MACIBM_second_copy(const char* program_name)
{
  if (plat_claim_single_copy(program_name)) return 0;
  char line[KL_STR];
  snprintf(line, sizeof line, "A copy of %s is already running: this one ends.", program_name);
  const char* lines[1] = {line};
  plat_message_box(lines, 1);
  return 1;
}

void* active_inst;
int active_windstyle;
void* active_dc;
int have_created_ibm_win;
int have_done_first_update;
int gdone;
int return_hit;
char g_cs_input[KL_STR];

FILE* xer;
FILE* cyc;
FILE* dat;

char app_path[KL_STR], wrk_path[KL_STR];
char afl_path[KL_STR], wpn_path[KL_STR], acf_path[KL_STR], aut_obj_path[KL_STR],
    aut_tex_path[KL_STR], sit_path[KL_STR], mov_path[KL_STR], log_path[KL_STR], fms_path[KL_STR],
    gam_path[KL_STR], men_path[KL_STR], key_path[KL_STR], tra_path[KL_STR], car_path[KL_STR],
    spa_path[KL_STR], reg_path[KL_STR], wav_path[KL_STR], bmp_path[KL_STR], pla_path[KL_STR],
    cus_path[KL_STR], ear_path[KL_STR], mar_path[KL_STR], txt_path[KL_STR], rad_path[KL_STR];
char gen_path[KL_STR], res_path[KL_STR], pil_path[KL_STR], eul_path[KL_STR], own_path[KL_STR];
char partname[57][KL_STR];

int tex_clamp_avail, add_env_avail, is_3dfx, ogl_ready, num_tex_units;
float r_back, g_back, b_back;

static inline void trace(const char* stage)
{
  if (KL_frame_trace) KL_frame_trace(stage);
}

// Copies at most KL_STR - 1 characters and always terminates.
static void put_str(char* dst, const std::string& src)
{
  size_t n = src.size() < KL_STR - 1 ? src.size() : KL_STR - 1;
  memcpy(dst, src.data(), n);
  dst[n] = 0;
}

// ===========================================================================
// The plugin host as the framework sees it
// ===========================================================================

int AVPDoDrawingHook(int code)
{
  return KL_host.AVPDoDrawingHook ? KL_host.AVPDoDrawingHook(code) : 1;
}

int AVPKeyPressHook(int message, int wParam, int lParam)
{
  return KL_host.AVPKeyPressHook ? KL_host.AVPKeyPressHook(message, wParam, lParam) : 1;
}

int AVPMouseClickHook(int x, int y, int down)
{
  return KL_host.AVPMouseClickHook ? KL_host.AVPMouseClickHook(x, y, down) : 1;
}

int AVPHandleMenu(int code)
{
  return KL_host.AVPHandleMenu ? KL_host.AVPHandleMenu(code) : 1;
}

int AVPCheckMenu(int menu, int item, int* state)
{
  return KL_host.AVPCheckMenu ? KL_host.AVPCheckMenu(menu, item, state) : 1;
}

int AVPMenuItemEnabled(int menu, int item)
{
  return KL_host.AVPMenuItemEnabled ? KL_host.AVPMenuItemEnabled(menu, item) : 1;
}

// ===========================================================================
// Window procedure
// ===========================================================================

// Mouse position in program units relative to the current screen.  The
// vertical axis is flipped; the program area sits at the bottom of the
// window, so no vertical margin is subtracted.
static void mouse_to_units(int x, int y)
{
  if (mnw.xy_scale <= 0) return;
  mnw.mx = (float)(x & 0xffff) / mnw.xy_scale - mnw.win_x - mnw.xoff;
  mnw.my = (mnw.yres - (float)(y & 0xffff)) / mnw.xy_scale - mnw.win_y;
}

void IBM_handlewin(const plat_msg& m)
{
  switch (m.type) {
    case PLAT_MSG_CREATE:
      have_created_ibm_win = 1;
      break;
    case PLAT_MSG_DESTROY:
      MACIBM_startwind(0, "from update event");
      break;
    case PLAT_MSG_PAINT:
      if (mnw.paused) break;
      MACIBM_startwind(mnw.top_win, "from update event");
      have_done_first_update = 1;
      break;
    case PLAT_MSG_KEYDOWN:
      if (AVPKeyPressHook(m.type, m.wparam, m.lparam)) {
        MACIBM_handlekey(m.wparam);
        mnw.key_hit = 1;
        mnw.any_key_is_down = 1;
      }
      break;
    case PLAT_MSG_KEYUP:
      if (AVPKeyPressHook(m.type, m.wparam, m.lparam)) {
        mnw.fire_key_is_down = 0;
        mnw.any_key_is_down = 0;
      }
      break;
    case PLAT_MSG_MOUSEMOVE:
      mouse_to_units(m.x, m.y);
      break;
    case PLAT_MSG_LBUTTONDOWN:
    case PLAT_MSG_RBUTTONDOWN:   // both buttons alike
      mouse_to_units(m.x, m.y);
      if (AVPMouseClickHook((int)mnw.mx, (int)mnw.my, 1)) {
        mnw.mouse_clicked = 1;
        mnw.now_dragging = 1;
        mnw.m_move_time = mnw.m_down_time = mnw.elapsed_time;
        MACIBM_handleclick(0);
      }
      break;
    case PLAT_MSG_LBUTTONUP:
    case PLAT_MSG_RBUTTONUP:
      mouse_to_units(m.x, m.y);
      if (AVPMouseClickHook((int)mnw.mx, (int)mnw.my, 0)) {
        mnw.mouse_lifted = 1;
        mnw.now_dragging = 0;
        mnw.delay_dragging = 0;
      }
      break;
    case PLAT_MSG_USER:
      if (m.lparam == 1) net_interrupt(1);
      else if (m.lparam == 2) net_interrupt(2);
      break;
    case PLAT_MSG_QUIT:
      // The window manager's close button: quit as the quit command does.
      MACIBM_quit_command();
      break;
    case PLAT_MSG_TERMINATE:
      // Ended by the system: quit as the quit command does, with nobody to
      // answer its questions, and end even when the program would stay.
      told_to_end = 1;
      MACIBM_quit_command();
      gdone = 1;
      break;
    default:
      break;
  }
}

static void drain_messages()
{
  plat_msg m;
  while (plat_peek_message(&m)) IBM_handlewin(m);
}

// ===========================================================================
// Window, display mode and context
// ===========================================================================

void MACIBM_set_scale()
{
  mnw.xy_scale = fltmin2(mnw.xres / 1024.0f, mnw.yres / 768.0f);
  if (mnw.xy_scale <= 0) mnw.xy_scale = 1;
  mnw.xoff = (mnw.xres > 1024) ? (mnw.xres / mnw.xy_scale - 1024.0f) / 2.0f : 0.0f;
  mnw.yoff = (mnw.yres > 768) ? mnw.yres / mnw.xy_scale - 768.0f : 0.0f;
}

// With setres off nothing changes.  A windowed run never switches the
// display; a full-screen run asks for the exact mode and keeps the desktop
// mode when the display has none.
int MACIBM_setres(int on)
{
  if (!mnw.setres) return 1;
  if (on) {
    if (!plat_opt.fullscreen) return 1;
    return plat_set_display_mode((int)mnw.xres, (int)mnw.yres, (int)mnw.cres);
  }
  plat_restore_display_mode();
  return 1;
}

int MACIBM_getcontext()
{
  if (!plat_window_open((int)mnw.xres, (int)mnw.yres, (int)mnw.cres, plat_opt.fullscreen,
                        "Avsuite"))
    return 0;
  // A new GL context has no texture bound on any unit: the binding cache of
  // an earlier context (a window opened again in the same process) would
  // skip the first binds and leave the widgets drawn untextured, white.
  for (int& t : o_tex) t = -1;
  mnw.wind = (void*)&mnw;   // opaque: the platform keeps the real handle
  // A full-screen window covers the display whatever size was asked.
  int w = 0, h = 0;
  plat_window_size(&w, &h);
  if (w > 0 && h > 0 && (w != (int)mnw.xres || h != (int)mnw.yres)) {
    mnw.xres = (float)w;
    mnw.yres = (float)h;
    MACIBM_set_scale();
  }
  while (!have_created_ibm_win) {
    plat_msg m;
    if (!plat_peek_message(&m)) break;
    IBM_handlewin(m);
  }
  active_dc = mnw.wind;
  return have_created_ibm_win ? 1 : 0;
}

// ===========================================================================
// Frame loop
// ===========================================================================

static struct {
  int first_done;               // the first counted frame has run
  double start_time;            // frame clock at the first counted frame
  float ot[9];                  // last firing of each interval flag
  float time1, time2;           // elapsed time at flying frames 5 and 6
  float last_time;              // start of the current 10-frame measurement
  float old_mx = 999, old_my = 999;
  int o_lit_cus_panel;
  int back_drawn_last;      // the last frame's hook 12 let the background be drawn
  long presented;               // frames presented, for --frames
  long fixed_steps;             // counted frames under --fixed-dt
} loop;

static const float flag_period[9] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.04f};

long MACIBM_frames_presented() { return loop.presented; }

// For tests only: with AV_TEST_FRAME_COUNT=FILE in the environment, the
// count of frames presented is written over FILE after each one, so a test
// can wait for the frame a script's last event was handled in rather than
// for a number of seconds of a busy machine.
static void tell_frames_presented()
{
  static int fd = -2;
  if (fd == -2) {
    const char* path = getenv("AV_TEST_FRAME_COUNT");
    fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }
  if (fd < 0) return;
  char text[32];
  const int n = snprintf(text, sizeof text, "%ld\n", loop.presented);
  if (pwrite(fd, text, (size_t)n, 0) != n) {
    close(fd);
    fd = -1;
  }
}

void MACIBM_frame_loop_reset()
{
  loop = {};
  loop.old_mx = loop.old_my = 999;
}

static double read_frame_clock()
{
  if (MACIBM_frame_clock) return MACIBM_frame_clock();
  if (plat_opt.fixed_dt > 0) return (double)loop.fixed_steps * plat_opt.fixed_dt;
  return time_sec();
}

static bool is_modal(int win) { return win >= 996 && win <= 999; }

static void update_interval_flags()
{
  int* flags[9] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                   &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff25};
  for (int i = 0; i < 9; i++) *flags[i] = interval_due(mnw.elapsed_time, &loop.ot[i], flag_period[i]) ? 1 : 0;
}

static void update_frame_period()
{
  if (mnw.top_win != 0) {
    loop.last_time = mnw.elapsed_time;   // nothing is measured off the flying screen
    return;
  }
  if (mnw.cntr % 10 != 0) return;
  float expected = 10.0f * mnw.prd;
  float r = (expected > 0) ? (mnw.elapsed_time - loop.last_time) / expected : 1.0f;
  r = fltlim(r, 0.2f, 5.0f);
  mnw.rtrat = r;
  mnw.prd = mnw.prd * powf(r, 0.25f);
  mnw.prd = fltlim(mnw.prd, 0.001f, 0.08f);
  loop.last_time = mnw.elapsed_time;
}

static void write_pulsing_colours()
{
  double t = mnw.elapsed_time;
  float a = (float)(0.8 + 0.2 * sin(10.0 * t));
  float b = (float)(0.7 + 0.3 * sin(25.0 * t));
  float c = (float)(0.6 + 0.4 * sin(10.0 * t));
  OGL_assigncolor(54, 0.2f * a, a, 0.2f * a);
  OGL_assigncolor(55, 0.2f * b, b, 0.2f * b);
  OGL_assigncolor(56, a, 0.2f * a, 0.2f * a);
  OGL_assigncolor(57, b, 0.2f * b, 0.2f * b);
  OGL_assigncolor(58, c, c, c);
  OGL_assigncolor(59, c, 0.9f * c, 0.5f * c);
}

static bool view_has_background(int v)
{
  return (v >= 600 && v <= 602) || (v >= 604 && v <= 610) || v == 619;
}

static bool view_has_panel(int v)
{
  return (v >= 600 && v <= 602) || v == 619;
}

int KL_scene_covered_rows;

// Window rows from the bottom that the background about to be drawn this
// frame hides whole, so the 3-D scene can leave them out: the background
// opaque (not the see-through panel), alpha-tested and unblended, spanning
// the window's width (no side margins), the same image as is loaded (the
// lit panel not about to be swapped in), and hook 12 drawing it, as it did
// last frame.  One row less than the image's opaque rows, against rounding
// at scales other than 1.
static int background_covered_rows()
{
  if (!loop.back_drawn_last || set.transpanel || mnw.xoff > 0 || KL_back_opaque_rows <= 1) return 0;
  const int lit = (set.cockpit_lite_on && set.view_bmp_avail[8]) ? 1 : 0;
  if (lit != loop.o_lit_cus_panel) return 0;
  const int rows = (int)ceilf(KL_back_opaque_rows * mnw.xy_scale - 0.5f) - 1;
  return rows > 0 ? rows : 0;
}

// Waits, pumping messages, for the frame of the copy this one follows.
static void wait_for_followed_copy()
{
  if (!(net.use_ip[6] || net.use_ip[7] || net.use_ip[8] || net.use_ip[9])) return;
  trace("follow_wait");
  float t0 = time_sec();
  while (!set.got_mm_frame && time_sec() - t0 <= 0.05f) {
    drain_messages();
    net_listen();
  }
  set.got_mm_frame = 0;
}

// Drawing phases and the application of the simulator's frame.
static void simulator_frame()
{
  const int flying = (mnw.top_win == 0);
  // A settings screen is drawn in its own colours: the daylight the last
  // flying frame left in the lighting colour (maroon at dusk) does not tint
  // it.  The flight's lighting comes back when the screen closes.
  const float sky_r = r_manual_lighting, sky_g = g_manual_lighting, sky_b = b_manual_lighting;
  if (!flying) r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  if (flying || mnw.top_win == 24) {
    trace("texture_update");
    if (KL_host.texture_update) KL_host.texture_update();
  }
  const bool background = flying && view_has_background(con.view_type);
  const bool panel = flying && view_has_panel(con.view_type);

  wait_for_followed_copy();

  KL_scene_covered_rows = 0;
  if (flying && background) KL_scene_covered_rows = background_covered_rows();
  if (flying) {
    trace("update_scene_3d");
    if (KL_host.update_scene_3d) KL_host.update_scene_3d();
    int n = (set.cockpit_lite_on && set.view_bmp_avail[8]) ? 1 : 0;
    if (n != loop.o_lit_cus_panel) {
      MACIBM_startwind(0, "from n_lit_cus_panel!=o_lit_cus_panel");
      loop.o_lit_cus_panel = n;
    }
  }

  // Cockpit lighting of the 2-D drawing.
  float l = set.cockpit_lite_on ? set.cockpit_light : 0.0f;
  r_manual_lighting = fltmax2(r_manual_lighting, 0.8f * l);
  g_manual_lighting = fltmax2(g_manual_lighting, 0.25f * l);
  b_manual_lighting = fltmax2(b_manual_lighting, 0.25f * l);
  const float keep_r = r_manual_lighting, keep_g = g_manual_lighting, keep_b = b_manual_lighting;
  if (set.cockpit_lite_on && set.view_bmp_avail[8] && panel) {
    r_manual_lighting = fltmax2(r_manual_lighting, l);
    g_manual_lighting = fltmax2(g_manual_lighting, l);
    b_manual_lighting = fltmax2(b_manual_lighting, l);
  }

  if (mnw.top_win != 0 || background) {
    trace("hook 12");
    loop.back_drawn_last = AVPDoDrawingHook(12);
    if (loop.back_drawn_last) {
      trace("background");
      OGL_plot_background();
    }
    trace("hook 13");
    AVPDoDrawingHook(13);
  }
  if (panel) {
    trace("hook 14");
    if (AVPDoDrawingHook(14)) {
      trace("update_panel");
      if (KL_host.update_panel) KL_host.update_panel();
    }
    trace("hook 15");
    AVPDoDrawingHook(15);
  } else if (KL_host.panel_hidden) {
    KL_host.panel_hidden();
  }
  if (flying) {
    trace("hook 16");
    if (AVPDoDrawingHook(16)) {
      trace("update_scene_2d");
      if (KL_host.update_scene_2d) KL_host.update_scene_2d();
    }
    trace("hook 17");
    AVPDoDrawingHook(17);
  }

  r_manual_lighting = keep_r;
  g_manual_lighting = keep_g;
  b_manual_lighting = keep_b;
  trace("APPLICATION_update");
  APPLICATION_update();
  if (!flying) r_manual_lighting = sky_r, g_manual_lighting = sky_g, b_manual_lighting = sky_b;
}

static void draw_help_box()
{
  if (!mnw.help_message[0] || !(mnw.elapsed_time - mnw.m_move_time > 1)) return;
  trace("help_box");
  const float W = 400;
  float H = (float)((int)strlen(mnw.help_message) / 50 * 10 + 20);
  H = fltlim(H, 60, 200);
  float X = fltlim(mnw.mx - W, 10 - mnw.win_x, 1014 - mnw.win_x - W);
  float Y = fltlim(mnw.my, 10 - mnw.win_y, 748 - mnw.win_y - H);
  BTN_frame2(6, X - 10, Y - 10, W + 20, H + 20, "");
  OGL_string(66, X + 3, Y + H - 10, mnw.help_message, W - 6, 104);
}

void MACIBM_event_proc()
{
  if (plat_opt.frames == 0 && !gdone) {   // --frames 0: quit before the first frame
    MACIBM_quit_command();
    return;
  }
  const bool simulator = (MACIBM_program == PROG_AEROVANT);

  // 1. One-frame input flags.
  return_hit = 0;
  mnw.mouse_clicked = 0;
  mnw.mouse_lifted = 0;
  mnw.key_hit = 0;
  if (mnw.top_win == -1) mnw.top_win = 0;

  // 2. Menu hover switching: moving onto another title opens that menu.
  if (mnw.menu_up >= 0) {
    for (int i = 0; i < MENU_MAX; i++) {
      if (mnw.menu_prnt[i] != -1 || i == mnw.menu_up) continue;
      if (mnw.mx >= mnw.menux1[i] && mnw.mx <= mnw.menux2[i] && mnw.my >= mnw.menuy1[i] &&
          mnw.my <= mnw.menuy2[i]) {
        MACIBM_handleclick(0);
        break;
      }
    }
  }

  // 3. Messages (a script's lines for this frame first), then the network.
  trace("messages");
  plat_push_script_events(loop.presented + 1, mnw.xy_scale, mnw.xoff, mnw.yres);
  drain_messages();
  // Told to end during the start-up, whose end set the program going again.
  if (told_to_end && !gdone) {
    MACIBM_quit_command();
    gdone = 1;
  }
  if (simulator) {
    trace("net_listen");
    net_listen();
  }

  // 4. Nothing more before the first paint: no clock, no drawing.
  if (!have_done_first_update) return;

  // 5. Frame clock.
  if (loop.first_done && plat_opt.fixed_dt > 0) loop.fixed_steps++;
  double now = read_frame_clock();
  if (!loop.first_done) loop.start_time = now;
  mnw.elapsed_time = (float)(now - loop.start_time);

  // 6. Interval flags.
  update_interval_flags();

  // 7. Frame counter and the frame-rate check.
  if (mnw.top_win == 0 || !simulator) mnw.cntr++;
  if (mnw.cntr == 5) loop.time1 = mnw.elapsed_time;
  if (mnw.cntr == 6) {
    loop.time2 = mnw.elapsed_time;
    if (loop.time2 - loop.time1 < 0.4f) mnw.framerateOK = 1;
  }

  // 8. Frame-period estimate.
  if (!loop.first_done) loop.last_time = mnw.elapsed_time - 10.0f * mnw.prd;
  update_frame_period();
  loop.first_done = 1;

  // 9. Mouse bookkeeping.
  if (fastfabs(mnw.mx - loop.old_mx) > 0.5f || fastfabs(mnw.my - loop.old_my) > 0.5f)
    mnw.m_move_time = mnw.elapsed_time;
  loop.old_mx = mnw.mx;
  loop.old_my = mnw.my;
  mnw.help_message[0] = 0;
  if (mnw.now_dragging) mnw.delay_dragging = (mnw.elapsed_time - mnw.m_down_time > 0.5f);

  // 10. Pulsing colours.
  write_pulsing_colours();

  // 11. Drawing and the application, unless a modal framework screen is up.
  if (!is_modal(mnw.top_win)) {
    if (simulator) {
      simulator_frame();
    } else {
      trace("background");
      OGL_plot_background();
      trace("APPLICATION_update");
      APPLICATION_update();
    }
  }

  // 12. Menu bar.
  bool menus;
  if (simulator) {
    bool top_strip = mnw.my > mnw.yoff + 750;
    menus = mnw.menu_up >= 0 ||
            (mnw.top_win == 0 && (view_has_background(con.view_type) || top_strip));
  } else {
    menus = mnw.menu_up >= 0 || mnw.top_win == 0;
  }
  if (menus) {
    trace("menus");
    MACIBM_draw_menus();
  }

  // 13. A cursor sprite where the renderer shows none.
  if (is_3dfx) {
    trace("cursor");
    float x = mnw.mx, y = mnw.my;
    OGL_2dquad(300, 61, 1.0f, x - 7, y - 18, 0.638671875f, 0.658203125f, x - 7, y + 4,
               0.638671875f, 0.701171875f, x + 15, y + 4, 0.681640625f, 0.701171875f, x + 15,
               y - 18, 0.681640625f, 0.658203125f, 1, 6, 8);
  }

  // 14. Hover help.
  draw_help_box();

  // 15. Present.
  trace("present");
  // An unattended run (--frames) of any of the programs with
  // AV_LAST_FRAME_SHOT set in its environment leaves a picture of its last
  // frame, the next numbered screenshot, so a script can see where it ended.
  if (plat_opt.frames > 0 && loop.presented + 1 == plat_opt.frames &&
      getenv("AV_LAST_FRAME_SHOT"))
    OGL_screenshot();
  OGL_save_asked_screenshot();
  OGL_sbuf();
  loop.presented++;
  tell_frames_presented();
  mnw.key_pressed = 0;   // the motion frame carries the key of its own frame only
  if (plat_opt.frames > 0 && loop.presented >= plat_opt.frames && !gdone) MACIBM_quit_command();
}

// ===========================================================================
// Start-up and shut-down
// ===========================================================================

static int finishing;           // the finishing routine is running or has run
static int graphics_failed;     // the mode that failed must not be written back
static int lang_known;          // the language was read or the user answered the question

static FILE* open_report(const char* name)
{
  std::string p = plat_native_path(std::string(app_path) + name);
  FILE* f = fopen(p.c_str(), "w");
  if (!f) fprintf(stderr, "Cannot write \"%s\"; its lines are lost for this run.\n", p.c_str());
  return f;
}

void MACIBM_set_folder_paths()
{
  struct { char* path; const char* rel; } folders[] = {
    {afl_path, "Airfoils:"},
    {wpn_path, "Weapons:"},
    {acf_path, "Aircraft:"},
    {aut_obj_path, "Resources:AutoGen objects:"},
    {aut_tex_path, "Resources:AutoGen textures:"},
    {sit_path, "Output:situations:"},
    {mov_path, "Output:movies:"},
    {log_path, "Output:logbooks:"},
    {fms_path, "Output:FMS plans:"},
    {gam_path, "Caldrune Resources:saved games:"},
    {men_path, "Resources:menus:"},
    {key_path, "Resources:keys:"},
    {tra_path, "Wheelix Resources:tracks:"},
    {car_path, "Wheelix Resources:cars:"},
    {spa_path, "Orbitfray Resources:spaceships:"},
    {reg_path, "Orbitfray Resources:regions:"},
    {wav_path, "Resources:sounds:"},
    {bmp_path, "Resources:bitmaps:"},
    {pla_path, "Caldrune Resources:planets:"},
    {cus_path, "Custom Scenery:"},
    {ear_path, "Resources:Earth nav data:"},
    {mar_path, "Resources:Mars nav data:"},
    {txt_path, "Resources:text:"},
    {rad_path, "Resources:sounds:radio chatter:"},
  };
  for (auto& f : folders) put_str(f.path, std::string(app_path) + f.rel);
}

static void set_pref_paths()
{
  std::string prefs = plat_keep_native(plat_settings_folder());
  put_str(gen_path, prefs + "Avsuite 6 Aerovant.prf");
  put_str(res_path, prefs + "Avsuite 6 Language & Res.prf");
  put_str(pil_path, prefs + "Avsuite 6 Pilot.prf");
  put_str(eul_path, prefs + "Avsuite 6 EULA.prf");
  const char* own = nullptr;
  switch (MACIBM_program) {
    case PROG_AIRWRIGHT: own = "Avsuite 6 Airwright.prf"; break;
    case PROG_TERRASMITH: own = "Avsuite 6 Terrasmith.prf"; break;
    case PROG_WINGSHAPER: own = "Avsuite 6 Wingshaper.prf"; break;
    case PROG_WXDESK: own = "Avsuite 6 Aerovant.prf"; break;
    default: own = nullptr; break;
  }
  put_str(own_path, own ? prefs + own : std::string());
  // A companion's general file is its own; the simulator's stays untouched.
  if (own) put_str(gen_path, prefs + own);
}

// Stirs the generator so that runs do not repeat one sequence; a
// --fixed-dt run stays reproducible and is not stirred.
static void stir_random()
{
  if (plat_opt.fixed_dt > 0) return;
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  float t = (float)(ts.tv_sec % 100000) + (float)ts.tv_nsec * 1e-9f;
  while (t > 32000) {
    t = t / 2;
    rand15();
  }
  for (int i = 0, n = (int)t % 100; i < n; i++) rand15();
  for (long i = 0, n = ts.tv_nsec % 997; i < n; i++) rand15();
}

int MACIBM_has_extension(const char* all, const char* name)
{
  // Whole words only, anywhere in the string, the last word included.
  size_t n = strlen(name);
  for (const char* p = all; (p = strstr(p, name)) != nullptr; p += n) {
    bool start_ok = (p == all || p[-1] == ' ');
    bool end_ok = (p[n] == 0 || p[n] == ' ');
    if (start_ok && end_ok) return 1;
  }
  return 0;
}

static void probe_graphics()
{
  char vendor[KL_STR], renderer[KL_STR], version[KL_STR], report_ext[5000];
  auto copy_gl = [](char* dst, size_t cap, GLenum which) {
    const char* s = (const char*)glGetString(which);
    snprintf(dst, cap, "%s", s ? s : "");
  };
  copy_gl(vendor, sizeof vendor, GL_VENDOR);
  copy_gl(renderer, sizeof renderer, GL_RENDERER);
  copy_gl(version, sizeof version, GL_VERSION);
  const char* ext = (const char*)glGetString(GL_EXTENSIONS);
  if (!ext) ext = "";
  snprintf(report_ext, sizeof report_ext, "%s", ext);

  // Any version from 1.2 up has edge clamping.
  int major = 0, minor = 0;
  sscanf(version, "%d.%d", &major, &minor);
  int found_opengl_12 = (major > 1 || (major == 1 && minor >= 2)) ? 1 : 0;
  int found_clamp_SGI = (MACIBM_has_extension(ext, "GL_SGI_texture_edge_clamp") ||
                         MACIBM_has_extension(ext, "GL_SGIS_texture_edge_clamp")) ? 1 : 0;
  int found_clamp_ARB = MACIBM_has_extension(ext, "GL_ARB_texture_edge_clamp") ? 1 : 0;
  int found_mul_tex = MACIBM_has_extension(ext, "GL_ARB_multitexture") ? 1 : 0;
  int found_env_add = (MACIBM_has_extension(ext, "GL_ARB_texture_env_add") ||
                       MACIBM_has_extension(ext, "GL_EXT_texture_env_add")) ? 1 : 0;
  tex_clamp_avail = (found_opengl_12 || found_clamp_SGI || found_clamp_ARB) ? 1 : 0;
  add_env_avail = (found_mul_tex && found_env_add) ? 1 : 0;
  GLint units = 0;
  glGetIntegerv(0x84E2 /* GL_MAX_TEXTURE_UNITS_ARB */, &units);
  num_tex_units = units;

  if (xer) {
    fprintf(xer, "OpenGL Situation:\n");
    fprintf(xer, "OpenGL Vendor    :%s\n", vendor);
    fprintf(xer, "OpenGL Render    :%s\n", renderer);
    fprintf(xer, "OpenGL Version   :%s\n", version);
    fprintf(xer, "OpenGL Extensions:%s\n", report_ext);
    fprintf(xer, "found_opengl_12  :%d\n", found_opengl_12);
    fprintf(xer, "found_clamp_SGI  :%d\n", found_clamp_SGI);
    fprintf(xer, "found_clamp_ARB  :%d\n", found_clamp_ARB);
    fprintf(xer, "found_mul_tex    :%d\n", found_mul_tex);
    fprintf(xer, "found_env_add    :%d\n", found_env_add);
    fprintf(xer, "num_tex_units    :%d\n\n\n", num_tex_units);
    fflush(xer);
  }

  if (!strcmp(renderer, "GENERIC"))
    MACIBM_alert(0, "I can not find a 3-D accelerator card that can handle OpenGL that has correctly installed drivers.",
                 "I will still let you run the simulator, but the frame rate will NOT allow for a good simulation.",
                 "", "", 15);
  is_3dfx = (!strncmp(renderer, "3Dfx", 4) || !strncmp(renderer, "3dfx", 4) ||
             !strncmp(renderer, "Mesa", 4)) ? 1 : 0;
  // The frame loop draws its own cursor on these; hide the system's so that
  // the pilot does not see two.
  if (is_3dfx) plat_show_cursor(0);
}

static void set_fixed_gl_state()
{
  static const GLfloat ogl_base_amb[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ogl_base_amb);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glAlphaFunc(GL_GREATER, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  glDisable(GL_COLOR_LOGIC_OP);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_NORMALIZE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

static void graphics_failure()
{
  // The next start must come up: forget the mode that failed.
  graphics_failed = 1;
  if (res_path[0]) {
    plat_make_folders(plat_settings_folder());
    if (ouf_open(res_path, 20, -999)) ouf_close();
  }
  if (plat_last_error()[0]) fprintf(stderr, "%s\n", plat_last_error());
  MACIBM_alert(0, "I could not set up the graphics for Aerovant! I hope your monitor is at 1024x768 or higher! It must be!",
               "You do not meet the system requirements or you do not have OpenGL drivers or you entered a bad resolution in Aerovant!",
               "You need at least 256 meg of RAM, 16 meg of VRAM, and OpenGl drivers for your 3-D accelerator card!",
               "If you reset the resolution, you can try launching Aerovant again, since I am resetting Aerovant to default resolution now.",
               16);
}

// ---- Land-use table, texture check, array sizes

[[noreturn]] static void startup_fatal(const char* l1, const char* l2, const char* l3,
                                      const char* l4)
{
  MACIBM_alert(0, (char*)l1, (char*)l2, (char*)l3, (char*)l4, 16);
  exit(1);   // a fatal alert does not return
}

// "terrain:land_use.txt" of the bitmaps folder: 80 entries of a label, a
// land-use code 0..96 and a texture name.  Codes naming the same texture
// share its slot; water (codes 14 and 15) must come first.
void MACIBM_read_land_use()
{
  char path[KL_STR];
  put_str(path, std::string(bmp_path) + "terrain:land_use.txt");
  char shown[KL_STR];
  snprintf(shown, sizeof shown, "%s", path);
  set_dir_chars(shown);
  inf_use = 0;
  if (!inf_open(path, 0, 3, 1)) {
    if (inf_is_there(shown))
      startup_fatal("The land_use file is damaged:", shown, "It is empty, or no land-use file of this version.",
                    "You should re-install Aerovant!");
    startup_fatal("Could not open the land_use file!", "You should re-install Aerovant!",
                   "Exact path is:", shown);
  }
  for (int i = 0; i < 5; i++) strscan(C_s, KL_STR);

  // Each entry remembers its name and slot: a later entry naming the same
  // texture shares that slot, even when its code appeared again since.
  enum { ENTRIES = 80 };
  static char entry_name[ENTRIES][KL_STR];
  int entry_slot[ENTRIES] = {};
  con.num_land_texes = 0;
  for (int e = 0; e < ENTRIES; e++) {
    char word[KL_STR], name[KL_STR];
    wrdscan(word, KL_STR, 0);
    int code = intscan("land_use.txt");
    strscan(name, KL_STR);
    if (code < 0 || code >= LAND_USES)
      startup_fatal("Invalid land-use!", "A 'land_use.txt' file is corrupted!",
                     "Re-install it or revert to backup of it!", shown);
    int shared = -1;
    for (int k = 0; k < e && shared < 0; k++)
      if (!strcmp(entry_name[k], name)) shared = entry_slot[k];
    if (shared >= 0) {
      con.tex_of_use[code] = shared;
    } else {
      int s = con.num_land_texes;
      if (s >= LAND_TEXES)
        startup_fatal("Too many land-use textures!", "Maximum allowable is 50!", shown, "");
      con.tex_of_use[code] = s;
      snprintf(con.tex_path[s], KL_STR, "terrain:%.480s0_000", name);
      con.tex_is_water[s] = (code == 14 || code == 15) ? 1 : 0;
      if (s > 0 && con.tex_is_water[s] && !con.tex_is_water[s - 1])
        startup_fatal("I found a water land-use type declared AFTER a NON water land-use type in the land-use file!",
                       "This cannot be!", "You must have your water land-use types declared FIRST!",
                       shown);
      con.num_land_texes = s + 1;
    }
    snprintf(entry_name[e], KL_STR, "%s", name);
    entry_slot[e] = con.tex_of_use[code];
  }
  inf_close();
}

// Every land texture and its four masks must open before the first flight
// needs them.
static void check_land_textures()
{
  for (int s = 0; s < con.num_land_texes; s++) {
    if (con.tex_is_water[s]) continue;
    char p[5][KL_STR];
    get_tex_paths(s, p[0], p[1], p[2], p[3], p[4], 0, 0);
    for (int k = 0; k <= 4; k++) {
      char full[KL_STR];
      put_str(full, std::string(bmp_path) + p[k] + ".BMP");
      set_dir_chars(full);
      FILE* f = plat_fopen_read(full);
      if (!f) startup_fatal("Pre-flight texture-check: Could not open land-use texture!", full, "", "");
      fclose(f);
    }
  }
}

const char* MACIBM_array_dims_bad(const KL_tile_dims& d, const int need[6])
{
  auto mx = [](const int v[2]) { return v[0] > v[1] ? v[0] : v[1]; };
  if (mx(d.file_imax) != need[0]) return " 5";
  if (mx(d.file_jmax) != need[1]) return " 6";
  if (mx(d.lat_secs) != need[2]) return " 7";
  if (mx(d.lon_secs) != need[3]) return " 8";
  if (mx(d.regn_imax) + 1 != need[4]) return " 9";
  if (mx(d.regn_jmax) + 1 != need[5]) return "10";
  for (int p = 0; p < 2; p++)
    if (!(d.file_imax[p] * d.lon_secs[p] < need[4])) return "11";
  for (int p = 0; p < 2; p++)
    if (!(d.file_jmax[p] * d.lat_secs[p] < need[5])) return "12";
  return nullptr;
}

static void check_array_dims()
{
  KL_tile_dims d;
  const int* need;
  static const int need_sim[6] = {150, 200, 5, 6, 451, 401};
  static const int need_tile[6] = {150, 200, 1, 1, 151, 201};
  if (MACIBM_program == PROG_TERRASMITH) {
    // The scenery editor's region is a single tile.
    d = {{file_imax[0], file_imax[1]}, {file_jmax[0], file_jmax[1]}, {1, 1}, {1, 1},
         {file_imax[0], file_imax[1]}, {file_jmax[0], file_jmax[1]}};
    need = need_tile;
  } else {
    d = {{file_imax[0], file_imax[1]}, {file_jmax[0], file_jmax[1]}, {lat_secs[0], lat_secs[1]},
         {lon_secs[0], lon_secs[1]}, {regn_imax[0], regn_imax[1]}, {regn_jmax[0], regn_jmax[1]}};
    need = need_sim;
  }
  if (const char* bad = MACIBM_array_dims_bad(d, need))
    startup_fatal("Array dim bad!", bad, "", "");
}

static void load_lights_overlay()
{
  int w = 0, h = 0;
  OGL_texbmp(BMP_TEXTURE, 141, TEX_BRIGHT, "world:overlays:lights", &w, &h);
}

static void load_sea_textures()
{
  for (int i = 0; i < 16; i++) {
    char name[64];
    snprintf(name, sizeof name, "terrain:water -90+90 -180+180:sea%02d", i + 1);
    int w = 0, h = 0;
    OGL_texbmp(BMP_TEXTURE, 169 + i, TEX_RGB_MIP, name, &w, &h);
  }
}

// A program folder that is not there, or holds none of the program's data,
// is said at once, by its path, before anything reads from it.
static void check_program_folder()
{
  const std::string dir = plat_native_path(app_path);
  if (!plat_is_folder(dir)) {
    MACIBM_alert(0, "The program folder does not exist:", dir.c_str(),
                 "Give --data the folder that holds \"Aircraft\", \"Airfoils\" and \"Resources\".",
                 "The program cannot start without it.", 16);
  }
  if (!plat_is_folder(plat_resolve_case(dir + "Resources"))) {
    const std::string what = "It holds no \"Resources\" folder: " + dir + "Resources";
    MACIBM_alert(0, "The program folder holds no program data:", dir.c_str(), what.c_str(),
                 "Give --data the folder that holds \"Aircraft\", \"Airfoils\" and \"Resources\".", 16);
  }
}

void MACIBM_init()
{
  const int sim = (MACIBM_program == PROG_AEROVANT);
  const int wright = (MACIBM_program == PROG_AIRWRIGHT);
  const int smith = (MACIBM_program == PROG_TERRASMITH);

  // Freed driver buffers stay in the heap for the next frame.
  plat_keep_freed_heap();
  // SIGTERM quits as the quit command does; caught before the window
  // system starts, which would otherwise take it as a close-box click.
  told_to_end = 0;
  plat_catch_terminate();

  // Zeroed records.  A start after a finish (a program run again in one
  // process) finishes again in its turn.  The pages of a record that
  // nothing has written yet are zero already and stay untouched.
  trace("init:zero");
  finishing = 0;
  plat_clear_static(&mnw, sizeof mnw);
  plat_clear_static(&net, sizeof net);
  plat_clear_static(&con, sizeof con);
  plat_clear_static(&ram, sizeof ram);
  plat_clear_static(afl, sizeof afl);
  plat_clear_static(pln, sizeof pln);
  plat_clear_static(flt, sizeof flt);
  plat_clear_static(wpn, sizeof wpn);
  plat_clear_static(bro, sizeof bro);
  mnw.menu_up = -1;
  for (int i = 0; i < MENU_MAX; i++) mnw.menu_prnt[i] = -1;
  MACIBM_frame_loop_reset();

  stir_random();

  // Program folder, reports, folder and preference paths.
  trace("init:paths");
  inf_use = 0;
  // The folder's own name may hold ':', which the data's paths use as their
  // separator: it is kept apart from them.
  put_str(app_path, plat_keep_native(plat_program_folder()));
  put_str(wrk_path, app_path);
  // Before the reports are opened in it and the preference paths are known,
  // so that this early end writes nothing.
  check_program_folder();
  xer = open_report("Error.out");
  if (sim) {
    cyc = open_report("Aerovant.out");
    dat = open_report("Data.out");
  }
  MACIBM_set_folder_paths();
  set_pref_paths();
  // Saves that were cut short (the program killed while writing) leave a
  // temporary beside the file they were to replace.
  remove_interrupted_saves_at_start();

  KL_init_constants();
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  OGL_fill_palette();

  // Resolution and language defaults; a window size on the command line wins.
  mnw.setres = 1;
  mnw.xres = 1024;
  mnw.yres = 768;
  mnw.cres = 16;
  mnw.tres = 3;
  mnw.lang = -1;
  handle_prefs(1, 7, res_path);
  lang_known = mnw.lang >= 0;
  if (plat_opt.window_given) {
    mnw.xres = (float)plat_opt.win_w;
    mnw.yres = (float)plat_opt.win_h;
  }
  MACIBM_set_scale();

  trace("init:graphics");
  // No display at all is not a failed mode: the settings stay as they are and
  // the program ends at once, in one line, instead of running unseen.
  if (plat_no_display()) {
    static const char* const names[] = {"Aerovant", "Airwright", "Terrasmith", "Wingshaper", "Wxdesk"};
    const int p = MACIBM_program >= 0 && MACIBM_program <= PROG_WXDESK ? MACIBM_program : 0;
    char line[KL_STR];
    snprintf(line, sizeof line, "%s needs a display: none was found (DISPLAY and WAYLAND_DISPLAY name none).",
             names[p]);
    if (xer) {
      fprintf(xer, "%s\n", line);
      fflush(xer);
    }
    fprintf(stderr, "%s\n", line);
    exit(1);
  }
  if (!MACIBM_setres(1) || !MACIBM_getcontext()) graphics_failure();

  probe_graphics();
  set_fixed_gl_state();
  ogl_ready = 1;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  p_glMultiTexCoord2fARB = (ogl_multitexcoord2f_fn)plat_gl_proc("glMultiTexCoord2fARB");
  p_glMultiTexCoord2fvARB = (ogl_multitexcoord2fv_fn)plat_gl_proc("glMultiTexCoord2fvARB");
  p_glActiveTextureARB = (ogl_activetexture_fn)plat_gl_proc("glActiveTextureARB");
  p_glClientActiveTextureARB = (ogl_activetexture_fn)plat_gl_proc("glClientActiveTextureARB");

  // The interface texture; its background colour is sampled from the
  // decoded image still in the scratch buffer.
  trace("init:interface");
  int w = 0, h = 0;
  if (!OGL_texbmp(BMP_TEXTURE, 300, TEX_KEY, "general_interface", &w, &h) && xer) {
    // Without it the menu bar and buttons are plain blocks: the program
    // still runs, and says why it looks so (a sheet there but unreadable
    // is named by the reader).
    const std::string sheet = plat_resolve_case(plat_native_path(std::string(bmp_path) + "general_interface.BMP"));
    if (!plat_is_file(sheet)) {
      fprintf(xer, "The interface sheet \"%s\" is missing: plain blocks stand in for the menu bar and buttons.\n",
              sheet.c_str());
      fflush(xer);
    }
  }
  r_back = scratch_array[758840];
  g_back = scratch_array[758841];
  b_back = scratch_array[758842];

  MACIBM_startwind(-1, "initial init");
  gdone = 0;

  trace("init:language");
  if (mnw.lang < 0) {   // no language chosen yet: ask over the intro screen
    mnw.lang = 0;
    MACIBM_alert(-1, "", "", "", "", 12);
    // A quit at the question (the window closed, the program told to end)
    // answers nothing: the next start asks again.
    lang_known = !gdone;
  }
  MACIBM_setupforlang(0);

  // World textures, the land-use table and the checks that need them.
  const int keep_tex = o_tex[1];
  if (sim || wright) {
    trace("init:lights");
    load_lights_overlay();
  }
  if (sim || smith) {
    trace("init:sea");
    load_sea_textures();
    trace("init:land_use");
    MACIBM_read_land_use();
    trace("init:texture_check");
    check_land_textures();
    trace("init:array_dims");
    check_array_dims();
  }
  // Loading binds each texture; the screen shown keeps the one it had.
  if (keep_tex >= 0 && o_tex[1] != keep_tex) OGL_bindtex(keep_tex, 1);

  if (sim) {
    trace("init:plugins");
    // Without the plugin manager the program runs without plugins.
    if (KL_host.AVPInitializePlugins) KL_host.AVPInitializePlugins(app_path);
  }
  if (sim || wright || smith) {
    trace("init:partname");
    for (int i = 0; i < 57; i++) put_str(partname[i], mnw.text[txt_span(620, 676) + i]);
  }
}

void MACIBM_finishup()
{
  if (finishing) return;     // never twice, and never from inside itself
  finishing = 1;
  const int sim = (MACIBM_program == PROG_AEROVANT);
  if (sim) {
    trace("finish:AVPShutdownPlugins");
    if (KL_host.AVPShutdownPlugins) KL_host.AVPShutdownPlugins();
  }
  // After a graphics failure the file stays reset, so the next start comes up.
  trace("finish:handle_prefs");
  // Only what was asked: a quit at the language question writes nothing.
  if (!graphics_failed && lang_known && res_path[0]) handle_prefs(1, 8, res_path);
  trace("finish:setres");
  MACIBM_setres(0);
  if (sim) {
    trace("finish:net_close");
    net_close();
    trace("finish:dispose_sound");
    dispose_sound();
    trace("finish:JOY_close");
    JOY_close();
    trace("finish:close_hardware_out");
    close_hardware_out(1);
  }
  // Releasing the device context and the window class is closing the window.
  trace("finish:release_dc");
  plat_window_close();
  active_dc = nullptr;
  mnw.wind = nullptr;
  ogl_ready = 0;
  trace("finish:close_reports");
  for (FILE** f : {&xer, &cyc, &dat}) {
    if (*f) fclose(*f);
    *f = nullptr;
  }
}
