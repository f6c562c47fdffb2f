// KL_TYPES.h -- the framework's global records and shared constants.
//
// mnw (menu_struct)   the framework's own state: window, screens, menus,
//                     mouse, frame clock, texts.  Zeroed by MACIBM_init,
//                     owned by the framework for the whole run.
// con (cons_struct)   planet constants, unit factors, the view and the
//                     land-use texture table.  Zeroed and filled by
//                     MACIBM_init (KL_init_constants), never wiped after.
// set (settingstruct) the simulator's settings and switch positions.
//                     Created zeroed, lives for the whole run; the screens
//                     and keys change it, the preference files carry it.
// msc (miscstruct)    clocks, dates and start choices of the simulation
//                     cycle; only the fields the framework reads so far.
//
// The other records each have a header of their own, KL_TYPES_*.h, which
// stands alone; this header includes them all at its top except three that
// only their users include: the editors' settings (KL_TYPES_editors.h), the
// object tables (KL_TYPES_obj.h) and the tile extras (KL_TYPES_tile.h).
#pragma once

#include <cstdint>

#include "KL_TYPES_caps.h"   // the fixed capacities every record is sized by

// The sub-records, each in its own header.
#include "KL_TYPES_acft.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_foil.h"
#include "KL_TYPES_model.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_rel.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_snap.h"
#include "KL_TYPES_world.h"
#include "KL_TYPES_wpn.h"

// ---------------------------------------------------------------------------
// menu_struct: the framework's state (global mnw)
// ---------------------------------------------------------------------------

struct menu_struct {
  void* wind;                         // the program's window (opaque platform handle)
  int top_win;                        // current screen index; -1 start-up, 996..999 modal
  int menu_up;                        // open menu, -1 none
  float win_x, win_y, win_dx, win_dy; // current screen rectangle, program units
  char wind_name[KL_STR];             // current screen title
  int search_type;                    // search mode of the long name list
  float xres, yres, cres;             // display width, height (pixels), colour bits
  int tres;                           // texture resolution level 0..3
  float xres_req, yres_req, cres_req; // mode requested for the next start
  float xy_scale, xoff, yoff;         // pixels per unit; side and top margins, units

  char menu_name[MENU_MAX][MENU_TXT];             // menu titles, empty = free
  int menu_prnt[MENU_MAX];                        // -1 top level, else holder menu
  char item_name[MENU_MAX][ITEM_MAX][MENU_TXT];   // "-" divider, "=" hidden
  int item_code[MENU_MAX][ITEM_MAX];              // command code of each item
  int is_korean[MENU_MAX][ITEM_MAX];              // item text is Korean glyph text
  float menux1[MENU_MAX], menuy1[MENU_MAX];       // title rectangles, units
  float menux2[MENU_MAX], menuy2[MENU_MAX];
  float itemx1[MENU_MAX][ITEM_MAX], itemy1[MENU_MAX][ITEM_MAX];  // item rectangles
  float itemx2[MENU_MAX][ITEM_MAX], itemy2[MENU_MAX][ITEM_MAX];

  float mx, my;                       // mouse, units, relative to the current screen
  int mouse_clicked;                  // a button went down this frame
  int mouse_lifted;                   // a button went up this frame
  int now_dragging;                   // a button is held
  int delay_dragging;                 // a button has been held more than 0.5 s
  char help_message[KL_STR];          // hover help text of this frame
  char text[TEXT_MAX][KL_STR];        // the language's text table
  char verbal_string[KL_STR];         // last spoken or shown controller text
  float verbal_timeout;               // s until that text disappears
  int key_hit;                        // a key went down this frame
  int key_pressed;                    // last command key (motion platform)
  float m_move_time, m_down_time;     // s, last mouse move and button-down
  int fire_key_is_down;               // the fire key or button is held
  int any_key_is_down;                // some key is held
  int cntr;                           // flying frames counted
  float prd;                          // s, frame period estimate, 0.001..0.08
  float prd_max;                      // s, longest allowed simulation step
  float rtrat;                        // last measured real/estimated frame time
  float elapsed_time;                 // s, the frame clock
  float net_time;                     // s, time base of network and replay frames
  int puff01, puff02, puff05, puff1, puff2, puff5, puff10, puff20, puff25;  // interval flags
  int voice_avail, voice_on, sound_avail, sound_on;
  int has_joy, mouse_is_joy;
  float YK_ptch, YK_roll, YK_hdng;    // pilot's inputs, -1..1
  float AS_ptch, AS_roll, AS_hdng;    // the same after artificial stability
  float joy_null_rat[3], joy_sens_rat[3];   // pitch, roll, yaw
  int joy_AXIS_use[JOY_AXES];         // function of each joystick axis
  int joy_BUTN_use[JOY_BUTTONS];      // function of each joystick button
  int n_button_pressed[JOY_BUTTONS], o_button_pressed[JOY_BUTTONS];
  int joy_rev_axis[JOY_AXES];
  float lo_raw_dat[JOY_AXES], hi_raw_dat[JOY_AXES], joy_raw_dat[JOY_AXES];
  int eq_ped_nobrk, eq_ped_wibrk, eq_EXcollec, eq_EXradios, eq_EXthroquad, eq_MOTseat,
      eq_deskmods, eq_rcjoy, eq_3Dglasses, eq_consoleII_fun, eq_consoleII_app,
      eq_con_pedals, eq_con_console2;  // outside hardware configured
  int sercom;                         // serial port of the flight console
  enum { SER_DEVICE_LEN = 50 };
  char ser_device[2][SER_DEVICE_LEN]; // device of COM1 and COM2; empty: /dev/ttyS0, /dev/ttyS1
  int setres;                         // switch the display mode at start
  int start_qfl;                      // start on the quick-flight screen
  int planet;                         // 0 Earth, 1 Mars
  int paused;                         // simulation paused; paints ignored
  int framerateOK;                    // the frame-rate check passed
  int resetting;                      // a reset command is in progress
  int lang;                           // language 0..5, -1 not chosen yet
  int quorvane;                       // training-device mode
  int track_net;                      // network tracing to "Error.out"
  int map_type;                       // kind of map on the map screen
  float map_bound_x1, map_bound_y1, map_bound_x2, map_bound_y2, map_os_x, map_os_z, map_zoom,
      map_scale, map_min_elev, map_max_elev;
  float lox, hix, loz, hiz;           // m, extent of the loaded scenery region
  int ic_plot, jc_plot, i1_plot, j1_plot, i2_plot, j2_plot;
  int mas_max, obj_max, pol_max, road_max, trail_max, railroad_max, powerline_max,
      taxiline_max, river_max;        // counts of loaded scenery items
  float mag_var;                      // degrees, magnetic variation at the aircraft
  char custom_scene_path[KL_STR];     // custom scenery package in use
};
extern menu_struct mnw;

// ---------------------------------------------------------------------------
// cons_struct: constants, unit factors, view, land-use textures (global con)
// ---------------------------------------------------------------------------

struct cons_struct {
  int metric_temp, metric_press;      // show metric temperatures / pressures
  float planet_mu[2];                 // m^3/s^2, Earth and Mars
  float planet_rad[2];                // m
  float planet_Tsl[2];                // deg C, sea level
  float planet_Psl[2];                // N/m^2, sea level
  float rhoSL;                        // kg/m^3
  float muair;                        // Pa s
  float g;                            // m/s^2, from Earth whatever the planet
  float pi, pim2, pid2;
  float R;                            // J/(kg K)
  float rho_h20;                      // kg/m^3
  float c;                            // m/s
  float lbstokgs, kgstolbs;
  float fttomtrs, mtrstoft;
  float hptowatt, watttohp;
  float dgrtodgk, dgktodgr;           // Fahrenheit step to kelvin and back
  float radtodeg, degtorad;
  float ktstofps, fpstokts;
  float ktstomsc, msctokts;
  float rpmtorsc, rsctorpm;
  float fpmtomsc, msctofpm;
  float nmtomtrs, mtrstonm;
  float sftosmtr, smtrtosf;
  float lbstontn, ntntolbs;
  float ftlbtonm, nmtoftlb;
  float endtomed, medtoend;           // slug/ft^3 to kg/m^3 and back
  float enptomep, meptoenp;           // lb/ft^2 to N/m^2 and back
  float enItomtI, mtltoenl;           // lb ft^2 to kg m^2 and back
  float nm_to_sm, sm_to_nm;
  float mtrtopix, pixtomtr;           // map scale, set by the map screen
  int view_type;                      // current view, 600..623
  int track_wpn;                      // the view follows the last weapon fired
  int vert1, vert2;
  int view_is_external;
  float spot_x, spot_y, spot_z;       // fixed external view point
  float circ_dist, circ_psi_rad, circ_the_rad;
  float zoom_req, zoom_act;
  float cock_the, cock_psi;           // cockpit view offsets
  float view_xyz[3];                  // m, viewer position
  float view_lat, view_lon, view_ele;
  float view_the, sin_view_the, cos_view_the, view_psi, sin_view_psi, cos_view_psi, view_phi,
      sin_view_phi, cos_view_phi;
  float thro_x_ctr, prop_x_ctr, mixt_x_ctr, heat_x_ctr, cowl_x_ctr;  // lever positions
  int num_land_texes;                 // land-use texture slots in use
  int tex_of_use[LAND_USES];          // slot of each land-use code
  char tex_path[LAND_TEXES][KL_STR];  // "terrain:" + name + "0_000"
  char tex_path_INRAM[LAND_TEXES][KL_STR];
  float tex_tiles[LAND_TEXES];
  char tex_is_water[LAND_TEXES];
  float raw_sky_color[10][10][3];
  float raw_lit_color[10][2][3];
  float raw_wat_color[10][3];
  float rgb_sky[10][3], rgb_cloud[3], rgb_water[3];
};
extern cons_struct con;

extern float lookup_sin[361], lookup_cos[361];   // whole degrees 0..360

// Fills con's constants and the sine tables (start-up).
void KL_init_constants();

// ---------------------------------------------------------------------------
// Shared header constants (per planet: Earth, Mars)
// ---------------------------------------------------------------------------

inline constexpr float xflt_end_group = 99;
inline constexpr float h_vis_tran_1[2] = {15000, 20000};
inline constexpr float h_vis_tran_2[2] = {60000, 30000};
inline constexpr float vis_max_ter_nm[2] = {25, 60};
extern float vis_max_ter_mtrs[2];               // vis_max_ter_nm * 1852
inline constexpr float map_border_left = 44, map_border_bott = 53, map_border_rigt = 145,
                       map_border_top = 70;
inline constexpr float profile_os = 210, profile_dy = 200;
inline constexpr int lat_secs[2] = {2, 5}, lon_secs[2] = {3, 6};
inline constexpr float lat_secs_os[2] = {1.0f, 2.5f}, lon_secs_os[2] = {1.5f, 3.0f};
inline constexpr float lat_buff[2] = {0.475f, 1.9f}, lon_buff[2] = {0.95f, 2.375f};
inline constexpr int file_imax[2] = {150, 64}, file_jmax[2] = {200, 64};
inline constexpr int regn_imax[2] = {450, 384}, regn_jmax[2] = {400, 320};

// Cheap repeatable randomness 0..0.9999, filled before the program's entry
// from the 15-bit generator in its start state (the same on every run).
extern float rand_rat[1000];

// ---------------------------------------------------------------------------
// settingstruct: the user's settings and switch positions (global set)
// ---------------------------------------------------------------------------

// Autopilot modes, the values of set.mode_spd, mode_hdg, mode_alt (each 10
// when off) and mode_nav12.  Each mode's value is also the number of the key
// command that toggles it.
enum {
  AP_OFF = 10,              // the channel is off (speed, heading or altitude)
  AP_SPD_THROTTLE = 11,     // speed: the autothrottle holds km_hold
  AP_SPD_PITCH = 12,        // speed: pitch holds km_hold, the throttle is the pilot's
  AP_HDG_SELECT = 13,       // heading: fly the heading selector nav.hd_sel
  AP_HDG_GPS = 14,          // heading: track the course of receiver 4 (GPS), take its altitudes
  AP_HDG_HOLD = 15,         // heading: hold the heading the aircraft has
  AP_HDG_NAV = 16,          // heading: track the receiver mode_nav12 chooses
  AP_ALT_HOLD = 17,         // altitude: hold al_hold (feet)
  AP_ALT_VVI = 18,          // altitude: fly the vertical speed vv_hold (feet per minute)
  AP_ALT_GLIDESLOPE = 19,   // altitude: follow the glide slope of the chosen receiver
  AP_NAV1 = 20,             // mode_nav12: navigation receiver 1 (index 0)
  AP_NAV2 = 21,             // mode_nav12: navigation receiver 2 (index 1)
};

struct settingstruct {
  char plane_name[ACFT_SLOTS][KL_STR];   // aircraft file name of each slot
  char plane_path[ACFT_SLOTS][KL_STR];   // full path, ':' separators
  char def_pln_path[KL_STR], def_pln_file[KL_STR];   // the default aircraft
  char def_apt_idst[KL_STR];             // default airport identifier
  int ignition[8];
  int igniter[8];
  float start_dur[8];                    // s, starter running time
  int idle_speed[8];
  int fadec_on[8];
  int generator[8];
  int generator_EQ;
  int inverter[8];
  int inverter_EQ;
  int fuel_pump[8];
  int fuelpump_EQ;
  int battery;
  int battery_EQ;
  int avionics;
  int avionics_EQ;
  int HUD_on;
  float hud_brt;
  int pitot_heat_on, anti_ice_on;
  int auto_brake_lvl;
  int auto_feather_mode, auto_fea_EQ;
  int yaw_damper_on, art_stab_on;
  int pre_rotating, pre_rotate_level;
  int clutch_trq_engaged;
  int chute_on, jato_on, prop_sync_on, arrest_gear, dumping_fuel;
  int map_is_map, map_ran_sel;
  int ecam_warning;
  float warning_suppress_timeout, master_caution_timeout;
  int master_caution_working, master_accept_working;
  float annunciator_test_timeout;
  int ann_code[15];
  int aglevel, agdist;
  int drawacf, drawobs, drawtexlites, drawgload, drawtlines, drawfires, drawrigs, drawships,
      drawvectors, drawcars;
  int transpanel;
  int view_bmp_avail[9];
  int start_ramp, start_running;
  int ottoset_spd, ottoset_hdg, ottoset_vvi, ottoset_alt;
  int warn_oV, warn_oG, warn_oVfe, warn_oVle;
  int reset_on_crash, warn_text, warn_frame;
  int headset_on, text_out, radio_chatter;
  int replay_mode;
  int warn_bb;
  int cycout;                            // dump the next physics cycle
  float net_dat_rate;                    // data output per second
  int Binet[DATA_CHANNELS], Bdisk[DATA_CHANNELS];
  int disk_out;
  int Bgraf[DATA_CHANNELS], Breal[DATA_CHANNELS];
  char key[COMMAND_KEYS];                // state of each command function
  int Psumm[3];
  float grf_time[GRAPH_SAMPLES];
  float grf_data[5][8][GRAPH_SAMPLES];
  int fuel_tank_sel, fuel_tank_xfr;
  int fd_mode, ecam_mode;
  int gun_armed, roc_armed, mis_armed, bom_armed;
  int fire_mode, fire_rate;
  int p_targ;
  int mode_spd, mode_hdg, mode_alt, mode_back, mode_nav12;
                                         // autopilot modes (AP_ above); mode_back 1 flies
                                         // the back course
  int cus_mode_spd, cus_mode_hdg, cus_mode_alt, cus_mode_back, cus_mode_nav12;
  float cus_al_hold, al_hold, cus_vv_hold, vv_hold, cus_km_hold, km_hold;
  int km_is_mach;
  int got_mm_frame;                      // a frame of the followed copy arrived
  float cus_lat, cus_lon, cus_alt, cus_psi, cus_v;
  int cus_battery, cus_avionics, cus_gear_handle, cus_fuel_tank_sel;
  float cus_flap, cus_flaprqst, cus_elv_trim, cus_ail_trim, cus_rud_trim;
  float cus_m_fuel[3];
  float cus_m_jettison, cus_m_fixed;
  int cus_ignition[8];
  float cus_thro[8], cus_prop[8], cus_proppitch[8], cus_mixt[8], cus_tac[8];
  int cus_fail_stat[FAILURES];
  float cus_fail_tm_v[FAILURES];
  float cockpit_light, ah_bar;
  float skf_check;                       // time of the next weather-file check
  float skf_maxvis;                      // 5..25
  int gear_handle;
  int wired;
  int tranlite, tranID;
  int cockpit_lite_on, show_path;
  int bleed_air_on;
  float cabin_alt_set_mtr, cabin_vvi_set_msc, cabin_alt_act_mtr, cabin_vvi_act_msc;
  float press_test_timeout, max_allowable_alt;
  float trap_accel;
  int cat_waiting, cat_inprog, tow_waiting, tow_inprog, win_waiting, win_inprog;
  int incarriage, pln1istow;
  float winxyz[3];
  float winlen, cat_start_time;
  float damp;
  int auto_coord_helos;
};
extern settingstruct set;

// ---------------------------------------------------------------------------
// miscstruct (global msc): clocks and dates, the pilot's logbook, the start
// airport and runway, the traffic's airport, test and display switches, and
// the text and checklist shown over the scene.  Zeroed at start, owned for
// the whole run; the preference files restore the clock, date, start airport
// and display choices, the logbook reader fills the logbook.
// ---------------------------------------------------------------------------

enum {
  LOG_ENTRIES = 5000,       // logbook entries
  CHECKLIST_LINES = 200,
  TEXT_DISP_BYTES = 5000,
};

struct miscstruct {
  char log_pilot[40];                    // the logbook's pilot file name (pilot preference file)
  int log_index;                         // current (last) logbook entry, -1 none
  int log_date[LOG_ENTRIES];             // date of each entry
  char log_tail[LOG_ENTRIES][7];         // tail number
  char log_acft[LOG_ENTRIES][40];        // aircraft file name
  char log_depa[LOG_ENTRIES][5];         // departure airport identifier
  char log_dest[LOG_ENTRIES][5];         // destination airport identifier
  int log_numb_land[LOG_ENTRIES];        // landings
  float log_flit_time[LOG_ENTRIES];      // hours, flight time
  float log_nigt_time[LOG_ENTRIES];      // hours at night
  float log_inst_time[LOG_ENTRIES];      // hours in cloud
  float log_xcnt_time[LOG_ENTRIES];      // hours cross-country
  int timer_running;                     // the panel's elapsed timer runs
  float totl_time;                       // s, simulated time since start-up
  float init_time;                       // s, simulated time since the flight began
  float timr_time;                       // s, the elapsed timer, within one hour
  float locl_time;                       // s of the local day
  float zulu_time;                       // s of the universal day
  int locl_date_jan1;                    // day of the year, 0 = 1 January
  int use_sys_time;                      // take the clock and date from the computer
  char apt_id_str[5];                    // identifier of the chosen start airport
  int backwards;                         // start facing the other way along the runway
  int loc_apt_wrl;                       // current airport, world table index
  int loc_apt_lcl;                       // the same airport among the region's airports
  int loc_rwy_wrl;                       // start runway, world table index (files: number within the airport)
  int plt_apt_wrl;                       // airport of the profile map
  int ai_apt_wrl_use, ai_rwy_wrl_use, ai_directn_use;   // the traffic's airport, runway, direction
  float radio_busy_fac;                  // 0..1, how busy the radio is
  int net_entry_field;                   // active text field of the network screen, -1 none
  int stab_ptch_test, stab_hdng_test;    // 2 requests a disturbance, 1 applied
  int show_hotspots;                     // outline the panel's click regions
  int ai_flys, ai_views;                 // the computer flies / chooses the views
  float crash_damp_timeout;              // s of elapsed time until which crash motion is damped
  char has_text_disp, show_text_disp;    // a text for display is loaded / shown
  char buff_text_disp[TEXT_DISP_BYTES];  // that text
  char has_checklist, show_checklist;    // a checklist is loaded / shown
  char buff_checklist[CHECKLIST_LINES][150];   // its lines
  int checklist_now, checklist_max;      // current line, number of lines (below 200)
};
extern miscstruct msc;

// ---------------------------------------------------------------------------
// atcstruct (global atc), flightplanstruct (global fpl): the whole state of
// the air-traffic-control dialogue and the filed flight plan.  Zeroed at
// start; every flight initialisation clears both and then sets the plan's
// defaults and the call-sign word.  Owned by the controller (simulator/atc);
// the filing screen writes the plan, the world cycle keeps carr_dxyz.
// ---------------------------------------------------------------------------

struct atcstruct {
  char callsign_for_us[KL_STR];          // word spoken before the user's tail number
  int menu_up;                           // the controller's option menu is showing
  int menu_level;                        // page of the option menu: 0 main, 1 ATIS, 2 AWOS,
                                         // 6 vectors, 7 landing, 8 ILS, 9 localizer, 10 PAR
  int sel_i, sel_j;                      // the highlighted option: column and row
  int vectors_in_progress;               // the controller is giving approach vectors
  char command_string[KL_STR];           // the request being vectored, re-run once a second
  int plan_apt_wrl;                      // the filed destination airport, world index
  int plan_rwy_wrl;                      // runway chosen on the filing screen, world index
  int plan_rwy_dir;                      // 0 that runway's listed end, 1 its reciprocal
  int plan_phase;                        // flight-plan phase: 0, 3 .. 9
  int waiting_new_frq;                   // handed to a new frequency, not checked in yet
  int car_in_groove;                     // the carrier ball call was given on this approach
  float carr_dxyz[3];                    // m, the pilot's eye less the carrier's deck (world cycle)
};
extern atcstruct atc;

struct flightplanstruct {
  int onfile, activated;                 // a plan is on file / has been picked up
  int ifr, vfr;                          // instrument / visual plan (both may be clear)
  int mr, mrs;                           // address the pilot as Sir / Madam
  char dep_id_str[5];                    // departure airport identifier
  char arr_id_str[5];                    // arrival airport identifier
  int init_alt;                          // ft, initial altitude given with the clearance
  int cruise_alt;                        // ft, filed cruise altitude
};
extern flightplanstruct fpl;

// The nine prepared cockpit images, 1024 x 768 RGBA with row 0 at the bottom:
// 0 the forward panel, 1 to 7 the other cockpit views, 8 the forward panel lit.
// Built by the aircraft build-up; the screen builder copies them.
enum { COCKPIT_IMAGES = 9, COCKPIT_BYTES = 1024 * 768 * 4 };
extern unsigned char cockpit_array[COCKPIT_IMAGES][COCKPIT_BYTES];

// ---------------------------------------------------------------------------
// ram__struct: counts of what the loaded region and textures use (global ram)
// Created zeroed at start and never wiped; each field is written by the code
// that loads what it counts.
// ---------------------------------------------------------------------------

enum { TEX_INDEXES = 4894 };             // texture indexes 0..4893, also the GL names

struct ram__struct {
  int vram[TEX_INDEXES];                 // bytes, all mipmap levels of each texture; 0 never loaded
  int road_max_used, trail_max_used, railroad_max_used, powerline_max_used, taxiline_max_used,
      river_max_used;                    // highest count each vector table has reached since start
  int geo_runways_used, runway_polys_used, runway_lights_used;   // last index in use of the
                                         // region's runway, cross-section and light tables; -1 empty
};
extern ram__struct ram;
