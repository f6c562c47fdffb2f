// P_UPDATE.h -- the instrument panel: the face-bitmap table, the per-frame
// driver with its dispatch to the instrument handlers, the instruments the
// driver draws itself, and the weather-radar picture.
#pragma once

#include "KL_TYPES.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UTILS.h"

// ---------------------------------------------------------------------------
// Layout and type codes
// ---------------------------------------------------------------------------

// Face bitmap of each instrument type code 0..449, below the bitmaps folder
// ("cockpit:" group ":" name); the aircraft build-up composes the stock
// panel from them.  Rows 450..699 are spare and empty.
enum { INS_TYPES = 450, INS_PATH_ROWS = 700 };
extern char ins_path[INS_PATH_ROWS][KL_STR];
// The name pilots know the instrument of each type code 0..449 by, as its
// face's legend prints it: never the bitmap's name or the code.
extern const char* const ins_name[INS_TYPES];

// The slot being handled: its type code and scale (1 the bitmap's size).
// Valid while a handler runs; ins_size is 1 outside the slot loop.
extern int ins_type;
extern float ins_size;
// Panel x of the drawing origin while the slot loop runs (the slots' own
// x are from it); the levers' joint drag band is placed from it.
extern float panel_org_x;

// ---------------------------------------------------------------------------
// Driver
// ---------------------------------------------------------------------------

void update_panel();   // one frame of the panel (cockpit views only)
// The panel was not drawn this frame: handlers with looping tones stop them.
void panel_not_drawn();
// The weather-radar picture: texture RADAR_TEX, RADAR_DIM texels square, of
// the region's weather field in the five colours of table entries 49..53
// (taken on the first rebuild), transparent where there is no level.
enum { RADAR_TEX = 309, RADAR_DIM = 256 };
void update_radar_tex();   // rebuilds the weather-radar picture
// Draws the picture as the quad (x1, y1) .. (x4, y4), texture corners
// (0,0), (0,1), (1,1), (1,0), in colour 61 at alpha, clipped to the
// rectangle left..right, bottom..top (program units).
void plot_radar_tex(float left, float bottom, float right, float top, float x1, float y1, float x2,
                    float y2, float x3, float y3, float x4, float y4, float alpha);

// The handlers the driver runs for the type codes, by family.  Each starts
// as the named handler below; the instrument modules are written into it.
struct panel_handlers_struct {
  void (*dashbool)(int code, int index);
  void (*rhe)();
  void (*econs)(int engine, float travel);
  void (*flaps)();
  void (*trims)(int code);
  void (*airspeed)();
  void (*AOA)();
  void (*arthoriz)(int which);
  void (*altitude)();
  void (*compass)();
  void (*DG_HSI)(int which);
  void (*VVI)();
  void (*VOR_GS)(int receiver);
  void (*RMI_ADF)();
  void (*EFIS_element)();
  void (*EFIS_map)();
  void (*orb_prim)();
  void (*orb_horz)();
  void (*orb_vert)();
  void (*HITS)(int which);
  void (*EFIS_mode)();
  void (*ECAM_display)();
  void (*ECAM_mode)();
  void (*rad_audiopanel)();
  void (*navcomadf)(int radio, int nav, int com, int adf, int ff);
  void (*GPS)(int mode);
  void (*DME)();
  void (*xpndr)(int key);
  void (*otto)();
  void (*eng_asi)(int code, float x, float y, int engine, int mode);
  int (*get_next_eng)(int* counter);
  void (*mini_eng)(int engine);
  void (*strikemap)();
  void (*radalt)();
  void (*totenergy)();
  void (*timer)(int start_stop, int reset);
  void (*fuel)(int* tank);
  void (*thermo)();
  void (*annunciator)(int engine);
  void (*FMS)();
  void (*cabin_press)();
  void (*tones_off)();   // the panel is not drawn: stop looping tones
};
extern panel_handlers_struct panel_handlers;
extern const panel_handlers_struct panel_handlers_default;

// The Morse identifier being sent: the kind (MORSE_*) and start time
// (msc.totl_time) of each of its MORSE_ELEMENTS elements, played ones quiet;
// 1 while one is in progress.
const int* morse_types();
const float* morse_times();
int morse_in_progress();

// The clock's hand angles (hours, minutes, seconds; degrees clockwise from
// 12) at `t` seconds of the local day.
void clock_hands(float t, float out[3]);

// ---------------------------------------------------------------------------
// Handlers the keys call directly, and the named handlers of the codes
// whose instruments come later (they draw nothing yet).
// ---------------------------------------------------------------------------

// update_dashbool operates switch code as if clicked, drawing nothing (20
// the gear handle, 11 drops the jettisonable load; -1 the panel slot);
// update_trims moves one trim at its wheel's rate (20/21 elevator up/down,
// 22/23 rotor, 24/26 rudder down/up, 27/29 aileron down/up; -1 the panel
// slot); update_xpndr with a non-zero key starts the ident.
void update_dashbool(int code, int index);
void update_trims(int code);
void update_xpndr(int key);
// Ends an ident on a frame where no transponder head ran, so one started
// by key or console on a panel without a head still lasts its time.
void xpndr_without_head();
// The panel's timer: start_stop starts or stops it, reset sets it to zero.
void update_timer(int start_stop, int reset);
// Fires reaction-control thruster `thruster` (switch code) of aircraft slot
// for `seconds`; 1 when it fired.
int update_rocket(int slot, int thruster, float seconds);

void update_rhe();
void update_econs(int engine, float travel);
void update_flaps();
void update_airspeed();
void update_AOA();
void update_arthoriz(int which);
void update_altitude();
void update_compass();
void update_DG_HSI(int which);
void update_VVI();
void update_VOR_GS(int receiver);
void update_RMI_ADF();
void update_EFIS_element();
void update_EFIS_map();
void update_orb_prim();
void update_orb_horz();
void update_orb_vert();
void update_HITS(int which);
void update_EFIS_mode();
void update_ECAM_display();
void update_ECAM_mode();
void update_rad_audiopanel();
void update_navcomadf(int radio, int nav, int com, int adf, int ff);
void update_GPS(int mode);
void update_DME();
void update_otto();
void update_eng_asi(int code, float x, float y, int engine, int mode);
int get_next_eng(int* counter);
void update_mini_eng(int engine);
void update_strikemap();
void update_radalt();
void update_totenergy();
void update_fuel(int* tank);
void update_thermo();
void update_annunciator(int engine);
void update_FMS();
void update_cabin_press();
