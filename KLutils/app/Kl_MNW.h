// Kl_MNW.h -- the window, the frame loop, start-up and shut-down, screens,
// menus, keys and alerts.
#pragma once

#include <cstdio>

#include "KL_TYPES.h"
#include "platform.h"

// ---------------------------------------------------------------------------
// The program contract: every program of the suite supplies these three.
// ---------------------------------------------------------------------------

void APPLICATION_update();                         // once a frame, draws and runs top_win
void APPLICATION_handlekey(int modifier, int code);// 0 character, 1 special, 3 Control
void APPLICATION_handlemenu(int item_code);        // a chosen menu item

// Which program this is; the companions run a reduced frame and start-up.
enum { PROG_AEROVANT = 0, PROG_AIRWRIGHT, PROG_TERRASMITH, PROG_WINGSHAPER, PROG_WXDESK };
extern int MACIBM_program;

// ---------------------------------------------------------------------------
// What the simulator plugs into the framework.  The framework is compiled
// into all five programs, so the stages of the simulator's frame and its
// plugin host reach it through this table, filled by the simulator's entry
// before MACIBM_init.  An empty slot is a stage that does nothing, and an
// empty plugin hook answers 1 (not taken / draw), as without a plugin manager.
// ---------------------------------------------------------------------------

struct KL_host_struct {
  void (*texture_update)();                        // world textures, flying and quick flight
  void (*update_scene_3d)();                       // the 3-D scene
  void (*update_panel)();                          // the instrument panel
  void (*panel_hidden)();                          // a frame without the panel
  void (*update_scene_2d)();                       // the 2-D overlays
  int (*AVPDoDrawingHook)(int code);               // 12..17 around the drawing phases
  int (*AVPKeyPressHook)(int message, int wParam, int lParam);
  int (*AVPMouseClickHook)(int x, int y, int down);
  void (*AVPInitializePlugins)(const char* app_path);
  void (*AVPShutdownPlugins)();
  int (*AVPHandleMenu)(int code);                  // 1 = not a plugin item
  int (*AVPCheckMenu)(int menu, int item, int* state);
  int (*AVPMenuItemEnabled)(int menu, int item);   // 1 = enabled
  void (*function_key)(int n);                     // F-keys on the main screen, 50..73
  void (*load_plane)(int slot);                    // rebuilds an aircraft slot from its file
  void (*load_region)(int force, const char* why); // loads the scenery around the aircraft
  void (*init_flt_0)(int how, int what);           // restarts the user's flight
  void (*start_command_string)(char* text, int form);   // the controller's call-sign phrase
  int (*esys_working)();                           // 1 while the user's bus is live; null: always
  void (*xfrm3d_vec)(float x, float y, float z, float* ox, float* oy, float* oz, int slot,
                     int engine);                  // thrust-point axes to the aircraft's
  void (*region_cell)(float x, float z, int* i, int* j);   // grid cell of a local point, held
                                                   // 0.05 degree inside the loaded region
  void (*net_frames)();                            // acts on the received frames of the ring
  void (*net_reset)();                             // empties the received tables at socket set-up
  void (*grab_tex_specs)(char* path, int slot);    // reads a land use's texture spec file; null in
                                                   // the programs that place no scenery
};
extern KL_host_struct KL_host;

int AVPDoDrawingHook(int code);
int AVPKeyPressHook(int message, int wParam, int lParam);
int AVPMouseClickHook(int x, int y, int down);
int AVPHandleMenu(int code);
int AVPCheckMenu(int menu, int item, int* state);
int AVPMenuItemEnabled(int menu, int item);

// The quit command: by default it sets gdone; a program with files to write
// at quit installs its own.  --frames ends a run through it.
extern void (*MACIBM_quit_command)();

// Told to end by the system (SIGTERM): the quit command runs at once, and
// from then on no question or alert waits for an answer.
int MACIBM_told_to_end();

// The first step of every program: 1 when another copy of it runs on the
// same settings folder -- it has been told, and the program returns 0.
int MACIBM_second_copy(const char* program_name);

// Frame-stage trace for tests and diagnostics: called with the name of each
// stage of the frame as it runs.  Null in normal runs.
extern void (*KL_frame_trace)(const char* stage);

// The frame clock.  Null reads time_sec(); --fixed-dt and tests install their
// own.  Whatever it returns is the "wall clock" of the frame loop.
extern double (*MACIBM_frame_clock)();

// ---------------------------------------------------------------------------
// Window and messages
// ---------------------------------------------------------------------------

extern void* active_inst;            // kept for the window-system shape; unused here
extern int active_windstyle;
extern void* active_dc;
extern int have_created_ibm_win;     // the window reported its creation
extern int have_done_first_update;   // the first paint has happened
extern int gdone;                    // the main loop ends when set

void IBM_handlewin(const plat_msg& m);   // the window procedure
int MACIBM_getcontext();                 // window and GL context; 1 ok, 0 failed
int MACIBM_setres(int on);               // display mode switch; see Kl_MNW.cpp
void MACIBM_set_scale();                 // xy_scale, xoff, yoff from xres, yres

// ---------------------------------------------------------------------------
// Frame loop
// ---------------------------------------------------------------------------

void MACIBM_event_proc();                // one frame
long MACIBM_frames_presented();          // frames presented since start
void MACIBM_frame_loop_reset();          // the clock and its statics as before the first frame

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

extern FILE* xer;                        // "Error.out"
extern FILE* cyc;                        // "Aerovant.out"
extern FILE* dat;                        // "Data.out"

extern char app_path[KL_STR], wrk_path[KL_STR];
extern char afl_path[KL_STR], wpn_path[KL_STR], acf_path[KL_STR], aut_obj_path[KL_STR],
    aut_tex_path[KL_STR], sit_path[KL_STR], mov_path[KL_STR], log_path[KL_STR], fms_path[KL_STR],
    gam_path[KL_STR], men_path[KL_STR], key_path[KL_STR], tra_path[KL_STR], car_path[KL_STR],
    spa_path[KL_STR], reg_path[KL_STR], wav_path[KL_STR], bmp_path[KL_STR], pla_path[KL_STR],
    cus_path[KL_STR], ear_path[KL_STR], mar_path[KL_STR], txt_path[KL_STR], rad_path[KL_STR];
extern char gen_path[KL_STR], res_path[KL_STR], pil_path[KL_STR], eul_path[KL_STR],
    own_path[KL_STR];                    // own_path: a companion's own preference file,
                                         // which is also its gen_path

extern int tex_clamp_avail, add_env_avail, is_3dfx, ogl_ready, num_tex_units;
extern float r_back, g_back, b_back;     // interface background colour, 0..255

extern char partname[57][KL_STR];       // part names in the current language (texts 620..676)

// Tile constants of a program (per planet) and the start-up check of them
// against the fixed array sizes.  need[0..5]: file_imax, file_jmax,
// lat_secs, lon_secs, regn_imax + 1, regn_jmax + 1; the per-planet
// products file_imax * lon_secs and file_jmax * lat_secs must stay below
// need[4] and need[5].  Returns the number of the first failing check
// (" 5" .. "12") or null when all hold.
struct KL_tile_dims {
  int file_imax[2], file_jmax[2], lat_secs[2], lon_secs[2], regn_imax[2], regn_jmax[2];
};
const char* MACIBM_array_dims_bad(const KL_tile_dims& d, const int need[6]);

// 1 when `name` is one of the blank-separated words of the extension
// string `all` (the first and the last word included).
int MACIBM_has_extension(const char* all, const char* name);

// The land-use table "terrain:land_use.txt" of bmp_path into con
// (num_land_texes, tex_of_use, tex_path, tex_is_water); every fault in it
// is a fatal alert.  Start-up calls it in the simulator and the scenery editor.
void MACIBM_read_land_use();

// Start-up and shut-down report their stages through KL_frame_trace too:
// "init:..." while starting, "finish:..." while finishing.
void MACIBM_init();
void MACIBM_finishup();

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

extern int return_hit;                   // Return was pressed this frame
extern char g_cs_input[KL_STR];          // the shared text-entry buffer

void MACIBM_handlekey(unsigned vk);      // one key-down that no plugin took
int MACIBM_key_char(unsigned vk, int shift);   // the character a key types

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

void MACIBM_read_menus(const char* file);     // replaces every menu
void MACIBM_create_menu(int menu, int parent_code, const char* title);
void MACIBM_append_menu(int menu, int item, int code, const char* text, int plain);
void MACIBM_handleclick(int via_return);      // a mouse press (0) or Return (1)
void MACIBM_draw_menus();                     // the menu bar and the open menu
void MACIBM_menu_box(float* x1, float* y1, float* x2, float* y2);   // the open menu's box

// ---------------------------------------------------------------------------
// Screens, progress screen, language
// ---------------------------------------------------------------------------

extern int plot_init_lights;             // the progress screen may draw

void MACIBM_startwind(int win, const char* reason);
void MACIBM_update_back_texes();         // the twelve background tiles from the image
// Rows of the background image, from its bottom, whose every texel the
// background's alpha test keeps (alpha above 0): drawn opaque, they hide
// whatever the 3-D scene put under them.  Set by MACIBM_update_back_texes.
extern int KL_back_opaque_rows;
// Window rows, from the bottom, that this frame's background will cover
// whole: the 3-D scene need not draw there.  0 when nothing is sure to be
// covered; set by the frame loop before the scene.
extern int KL_scene_covered_rows;
void MACIBM_showinit(const char* message);
// Names every folder of the program folder (bmp_path, wav_path ...) from
// app_path; start-up calls it once app_path is known.
void MACIBM_set_folder_paths();
int MACIBM_showinit_lamp();              // the lamp the next call lights
const char* MACIBM_lang_folder();        // "english:" ... "korean:"
void MACIBM_read_texts(const char* file);
void MACIBM_setupforlang(int reload_plane);

// ---------------------------------------------------------------------------
// Alerts
// ---------------------------------------------------------------------------

// Kinds: 16 fatal, 15 message, 12 language chooser, 14 about box.
void MACIBM_alert(int return_win, const char* line1, const char* line2, const char* line3,
                  const char* line4, int kind);
// Called by a fatal alert once its lines are logged, in place of ending the
// program, when set; null (the default) ends the program.  A harness that
// feeds readers damaged files sets it to unwind back to itself, so the
// reader's refusal is an answer rather than the end of the run.
extern void (*MACIBM_fatal_trap)();
// The question asked before an edited file would be lost (modal screen
// 997): 1 save, 2 discard, 3 cancel (offered only when `cancel` is set; also
// the answer when something else takes the screen, or when an unattended run
// without a script has nobody to ask).
int MACIBM_nuke_alert(const char* name, int cancel);

// ---------------------------------------------------------------------------
// File dialog
// ---------------------------------------------------------------------------

enum { DIALOG_ENTRIES = 1000 };
extern char g_file[DIALOG_ENTRIES][40];        // entry names as shown
extern char g_path[DIALOG_ENTRIES][KL_STR];    // full paths; a folder's ends in a separator
extern char g_id[DIALOG_ENTRIES][5];           // "fold" or "file"
extern char g_is_folder[DIALOG_ENTRIES];

// mode 998 open, 999 save; kind names the folder and extension; name and
// path are the caller's 500-byte buffers.  1 when a file was chosen.
int MACIBM_opensave(int mode, int kind, char* name, char* path);
int GetDirItems(int kind);                     // lists wrk_path into the tables
int takeit(const char* name, int kind, int is_folder);
