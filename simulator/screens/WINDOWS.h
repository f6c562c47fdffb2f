// WINDOWS.h -- the settings screens, one handler per screen index, each run
// once a frame by the frame driver while its screen is up.
#pragma once

// The frame every screen but the quick-flight one begins with: the window
// frame with the screen's title over the whole screen, then a raised panel
// inset 26 units at the sides, 36 at the bottom and 53 at the top.
void screen_frame();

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
