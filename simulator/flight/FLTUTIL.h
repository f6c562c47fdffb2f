// FLTUTIL.h -- flight-model utilities.
//
// The atmosphere section describes the air the aircraft flies in, for the
// current planet (mnw.planet: 0 Earth, 1 Mars).  It keeps no state: it reads
// the planet constants of con, the settable weather of atm and the
// framework's random-ratio table; only assign_wind_tbl writes (the five
// wind-layer arrays of atm).  Heights are metres above sea level.
#pragma once

// ---------------------------------------------------------------------------
// Standard atmosphere, winds and thermals
// ---------------------------------------------------------------------------

// Standard air density at alt metres, kg/m^3: the planet's table, linear
// between its points; below the table its first density, above it 0.
float find_standard_rho(float alt);

// Air temperature at alt metres, deg C: the planet's standard lapse profile
// (extrapolated below its first point, constant above its last) shifted by
// the set sea-level temperature's difference from the planet's standard.
float find_temp_cel(float alt);

// Density factor of the set sea-level pressure and temperature against the
// planet's standard sea level: 1 for standard conditions.
float find_current_rho_rat();

// Moves each of the three wind layers toward fresh random values with the
// blend weight x (0 keeps them, 1 replaces them); atm.wind_tbl scales the
// randomness.  The world cycle passes the frame time.
void assign_wind_tbl(float x);

// 1 when terrain cell (i, j) carries a thermal at the coverage atm.therm_prt,
// else 0.  The same cell answers alike for the whole run.
int poly_has_thermal(int i, int j);
