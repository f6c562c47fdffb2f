// KL_TYPES_atm.h -- the weather and air record (global atm).
//
// atm (atmospherestruct)  the weather the user flies in and the air at the
//                         user's aircraft: two cloud layers, visibility,
//                         precipitation and storms, three wind layers with
//                         their gust spread and turbulence, the sea state,
//                         thermals, the downloaded-report switches, the
//                         density, pressure, speed of sound and gravity at
//                         the aircraft, the filtered wind it feels, and the
//                         last lightning bolt.
//
// Lifetime.  Created zeroed with the program and zeroed again at the very
// start of the simulator's start-up; never wiped after that.  The general
// preference file, situations and movies carry the settable weather fields
// (switch, pressure, temperature, rain, storms, wind randomness, microburst
// chance, visibility, clouds, wind layers, sea state, meteorite and runway
// codes) one by one; the weather screens edit them; the world cycle owns the
// record and rewrites the air at the aircraft, the filtered wind, the storm
// level and the lightning once a frame before the aircraft cycles read them.
// The wind-layer drift writes only the five wind-layer arrays.
//
// Units.  Heights are metres above sea level unless a name or comment says
// otherwise.  Wind directions are degrees magnetic, the direction the wind
// blows from; wind-layer speeds are knots; the filtered wind is m/s in world
// axes (x east, y up, z south).  A memory record only (the files carry its
// fields one at a time), so its layout is not fixed; int and float are 32
// bits.
#pragma once

enum {
  ATM_CLOUD_LAYERS = 2,     // lower (0) and upper (1) cloud layer
  ATM_WIND_LAYERS = 3,      // wind layers, 0 the lowest
  ATM_BOLT_BRANCHES = 4,    // branches of a lightning bolt
  ATM_BOLT_POINTS = 20,     // points per branch
};

// Cloud layer kinds (cld_type).
enum {
  CLD_NONE = 0,             // no cloud
  CLD_THIN = 1,             // thin layer with no depth
  CLD_SCATTERED = 2,        // heaped layer, reported as scattered
  CLD_BROKEN = 3,           // heaped layer, reported as broken
  CLD_OVERCAST = 4,         // overcast; the only kind that carries rain, storms and icing
};

// ---------------------------------------------------------------------------
// atmospherestruct: the weather and the air (global atm)
// ---------------------------------------------------------------------------

struct atmospherestruct {
  // ---- Clouds and visibility
  int cld_type[ATM_CLOUD_LAYERS];         // kind of each cloud layer, CLD_ codes 0..4
  float base_h_MSL[ATM_CLOUD_LAYERS];     // m, base of each cloud layer
  float tops_h_MSL[ATM_CLOUD_LAYERS];     // m, tops of each cloud layer
  float vis_rep;                          // m, reported visibility
  float vis_terr;                         // m, visibility used to draw the terrain (the scene)
  float vis_flight;                       // m, visibility at the aircraft (set by the scene)
  float vis_frmult;                       // ratio on the drawing distance, lowered and raised by
                                          // the frame-rate guard

  // ---- Precipitation, storms, trend
  float rain;                             // rain amount, 0..1
  float tstm;                             // thunderstorm amount, 0..1
  float wind_tbl;                         // random wind drift and turbulence amount, 0..1
  float sea_press_HG;                     // inHg, sea-level pressure
  float burst_prob;                       // microburst likelihood, 0..1
  float rate_change;                      // weather trend, -1 (getting worse) .. 1 (getting better)

  // ---- Downloaded weather report
  int has_realwxr;                        // a downloaded report was found for the aircraft's area
  int use_realwxr;                        // take the weather from the downloaded report (the
                                          // downloaded-weather switch of the preference files)
  float realwxr_checktime;                // s of mnw.elapsed_time after which the report is read
                                          // again

  // ---- Air at the aircraft (world cycle, every frame)
  float crtsig;                           // density ratio: rho over the planet's sea-level standard
  float rho;                              // kg/m^3, air density
  float amb_press_HG;                     // inHg, ambient pressure
  float a;                                // m/s, speed of sound
  float g;                                // m/s^2, gravity

  // ---- Wind layers (index 0 the lowest)
  float altwnd[ATM_WIND_LAYERS];          // m above the ground, height of each layer
  float trblnc[ATM_WIND_LAYERS];          // turbulence level, 0..9
  float wnddir[ATM_WIND_LAYERS];          // degrees magnetic, direction the wind blows from, 0..360
  float wndspd[ATM_WIND_LAYERS];          // knots, wind speed, 0..100
  float shrdir[ATM_WIND_LAYERS];          // degrees, gust swing of the direction, 0..180
  float shrspd[ATM_WIND_LAYERS];          // knots, gust swing of the speed, 0..50

  // ---- Sea state
  float wave_amp;                         // m, crest-to-trough height of the waves
  float wave_length;                      // m, wave length
  float wave_speed;                       // m/s, wave speed
  int wave_dir;                           // degrees, direction of the waves

  // ---- Temperatures and thermals
  float temp_sea_C;                       // deg C, sea-level temperature
  float dewp_sea_C;                       // deg C, sea-level dew point
  float therm_prt;                        // share of the ground that carries thermals, 0..1
  float therm_vvi_fpm;                    // ft/min, climb rate in a thermal
  float therm_alt_ft;                     // ft above the ground, height of the thermal tops

  // ---- Codes
  int meteorite_code;                     // meteorite setting 0..4 (read by the scene)
  int rway_fric_code;                     // runway condition 0 dry, 1, 2 wettest (tyre friction)
  int weather_seed;                       // seed of the weather field

  // ---- Storms and wind at the aircraft (world cycle, every frame)
  int inshear;                            // the aircraft is inside a microburst this frame
  float level;                            // storm strength around the aircraft, 0..1
  float prec_rat;                         // precipitation seen from the aircraft, 0..1 (set by the
                                          // scene's precipitation pass)
  float wind_X, wind_Y, wind_Z;           // m/s, filtered air velocity at the aircraft, world axes
  float wind_dir;                         // degrees magnetic, direction the filtered wind blows from
  float wind_mag;                         // knots, speed of the filtered wind, 0..999

  // ---- Lightning
  float strike_stop_time;                 // s of mnw.elapsed_time at which the current bolt ends
  float strike_distance;                  // nautical miles, distance of the last strike
  float strikeXYZ[ATM_BOLT_BRANCHES][ATM_BOLT_POINTS][3];
                                          // m, local x, y, z of each point of the last bolt
  int lightning_flashing;                 // the sky is lit by lightning this frame
};

extern atmospherestruct atm;
