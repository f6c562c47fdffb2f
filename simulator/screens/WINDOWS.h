// WINDOWS.h -- the settings screens, one handler per screen index, each run
// once a frame by the frame driver while its screen is up.
#pragma once

#include <string>

// The frame every screen but the quick-flight one begins with: the window
// frame with the screen's title over the whole screen, then a raised panel
// inset 26 units at the sides, 36 at the bottom and 53 at the top.
void screen_frame();
// The common frame with a sunken well (frame style 5) at (x, y) w x h on
// its panel, for the screens whose drawing sits in one large well.
void screen_frame_with_well(float x, float y, float w, float h);
// The same, but the well is left out of the square x0..x1, y0..y1 (program
// units), which what is drawn next covers opaquely.
void screen_frame_with_well(float x, float y, float w, float h, float x0, float y0, float x1, float y1);

void manage_wrl();
void manage_apt();
void manage_dat();
void manage_net();
void manage_ren();
void manage_joy();
void manage_eqp();
void manage_nul();
void manage_tim();
void manage_spa();
void manage_atm();
void manage_wat();
void manage_wgt();
void manage_wpn();
void manage_fail_rel();
void manage_fail_eqp();
void manage_snd();
void manage_wrn();
void manage_qfl();
void manage_grf();
void manage_thr();
void manage_log();
void manage_pln();
void manage_cre();

// ---------------------------------------------------------------------------
// Airport, quick flight, date and time, weather, waves, meteorites
// (WINDOWS_env.cpp)
// ---------------------------------------------------------------------------

// The shared panel of screens 3 (airport chooser), 10 (time of day), 12
// (weather summary) and 24 (all four groups and the aircraft preview).
void manage_atm_apt_tim(int which);
// Draws airport apt's runways fitted into the rectangle (x1, y1)-(x2, y2).
void util_any_apt_plot(int apt, float x1, float y1, float x2, float y2);
// The visibility slider's text: the miles truncated to tenths (".3",
// "12.5") and the caption of its band.
void vis_weather_text(float vis_nm, char* out, int size);
// "Jan" .. "Dec" of a day of the year counted in twelve months of 30 days.
const char* date_month_name(int day);
// Wind-layer heights in feet: low at least 1000, each layer 1000 above the
// one below.
void wind_layer_fix(float* low_ft, float* mid_ft, float* high_ft);
// A fresh weather seed 0..1000 and the region's weather field made again.
void weather_new_seed();
// Random weather over the whole weather record.
void weather_randomise();
// The runway condition after precipitation went from `was` to `now`.
void weather_runway_follow(float was, float now);

// ---------------------------------------------------------------------------
// World globe (WINDOWS_wrl.cpp)
// ---------------------------------------------------------------------------

// Latitude and longitude under the pointer at (mx, my), program units.
void world_pointer(float mx, float my, float* lat, float* lon);
// Half width of the globe's view on its near plane (1): the globe at rest
// fits the screen's well, world_disc_margin units inside its clipped height.
const float world_disc_margin = 8;
float world_view_half_width();
// Sets the globe's turn and tilt, degrees (as if the screen had been shown).
void world_set_angles(float lon, float lat);
// A click at (lat, lon): 1 the nearest airport is chosen, 2 a region start.
int world_click(float lat, float lon);

// ---------------------------------------------------------------------------
// Weight and fuel, weapons (WINDOWS_wgt.cpp)
// ---------------------------------------------------------------------------

// Hours of fuel on board at the engines' cruise burn; 999.9 when nothing
// burns fuel.
float util_hours_fuel();
// Slider kind of the total and maximum masses: 4 (warning) when overloaded,
// else 2.
int wgt_total_style();
// The weapon station shown in the preview, -1 none yet.
int wpn_preview_station();

// ---------------------------------------------------------------------------
// Data output and network (WINDOWS_out.cpp)
// ---------------------------------------------------------------------------

enum {
  DAT_SHOWN_CHANNELS = 104,   // channels with a row on the data-output table
  DAT_GRAPH_MAX = 5,          // channels on the graph at most
  DAT_COCKPIT_MAX = 16,       // channels on the cockpit display at most
  NET_SLOT_ROWS = 13,         // network slots shown on the network screen
};

// Where the row of a data channel is drawn; 0 for a channel without a row.
int dat_row_position(int channel, float* x, float* y);
// Drops the lowest-numbered channels over the graph and cockpit limits.
void dat_apply_limits();
// Height of a network slot's row.
float net_slot_y(int slot);
// The exclusivity of the slot groups after slot's switch changed.
void net_slot_changed(int slot);
// Cuts every slot's address text at its first character that is no digit
// or dot.
void net_clean_addresses();
// The field of this copy's own listening port, after caption 256: field id
// 40 (the slots' address fields are 0..19, their ports 20..39).
enum { NET_FIELD_OWN_PORT = 40, NET_OWN_PORT_X = 470 };
void net_own_port_field(float x, float y);

// ---------------------------------------------------------------------------
// Rendering (WINDOWS_ren.cpp)
// ---------------------------------------------------------------------------

// Whole percentage of a table's capacity in use, truncated.
int ren_percent(int used, int capacity);
// Texture slots lo..hi that hold a texture.
int ren_slots_in_use(int lo, int hi);
// The longest frame time for a frame-rate floor (12.5 .. 99.9 per second).
float ren_floor_to_prd(float floor_fps);
// Chooses a language and reads its text table and menu file again.
void ren_set_language(int lang);

// ---------------------------------------------------------------------------
// Failures (WINDOWS_fail.cpp)
// ---------------------------------------------------------------------------

// Items lo..hi of failure page 17..21; 0 for another screen.
int fail_page_range(int page, int* lo, int* hi);
// Column and row of a failure item on its page.
int fail_item_position(int item, float* x, int* row);
// The caption of a failure item.
const char* fail_item_label(int item);
// Draws and edits failure item `item` of the user's aircraft at (x, y).
void util_setfailsit(int item, float x, float y, const char* label);

// ---------------------------------------------------------------------------
// Logbook, flight-plan filing, credits (WINDOWS_log.cpp)
// ---------------------------------------------------------------------------

// Keeps the logbook being flown, then reads the one named.
void logbook_open_chosen(const char* name);
// An empty logbook under a new name.
void logbook_start_new(const char* name);
// The filing sentence of the plan as it stands, and its two estimates.
std::string filing_text();
int filing_speed_kt();
int filing_fuel_hours();

// ---------------------------------------------------------------------------
// Data graph (WINDOWS_grf.cpp)
// ---------------------------------------------------------------------------

// Sets the time at the plot's left edge (s) and the vertical zoom.
void grf_set_view(float left_time, float zoom);
// Height on the plot of value v of a quantity whose largest magnitude is
// `largest`, at zoom z.
float grf_curve_y(float v, float largest, float z);

// ---------------------------------------------------------------------------
// Terrain view (WINDOWS_thr.cpp)
// ---------------------------------------------------------------------------

// On the ten-second flag, unless a view key turned the camera in the last
// ten seconds, a new random camera target; 1 when one was chosen.
int thr_new_target();
