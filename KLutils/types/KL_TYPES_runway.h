// KL_TYPES_runway.h -- the region's runway tables: the pavement strip of
// every runway record of the airports in the loaded region, as
// cross-sections with the texture of the segment each one starts, the
// windsocks, and the runway lights.
//
// Lifetime: fixed globals, zero at program start.  The region load clears
// the counters (ram.geo_runways_used, ram.runway_polys_used,
// ram.runway_lights_used) and rebuilds the contents on every load; the
// runway geometry builder writes the strips and windsocks, the light layout
// the lights (and hides windsocks that stand on pavement); the scene and the
// runway test read them.  Region runway g is the
// rwy_geo_ind of a runway record whose airport lies in the region.
#pragma once

enum {
  GEO_RUN_POLYS = 45000,    // cross-sections of all the region's runways
  GEO_RUNWAYS = 2000,       // runway records of the region
  GEO_RUN_LIGHTS = 50000,   // lights of all the region's runways
};

// Runway texture slots: pairs for asphalt (c = 0) and concrete (c = 1),
// loaded by the world textures.
enum {
  RWYTEX_BLAST = 54,        // + c
  RWYTEX_ARROW_LEAD = 56,   // + c: displaced-threshold arrows
  RWYTEX_ARROW_MID = 58,
  RWYTEX_ARROW_LAST = 60,
  RWYTEX_BARS_NARROW = 62,  // + c: threshold bars
  RWYTEX_BARS_WIDE = 64,
  RWYTEX_LETTER_L = 66,     // + c
  RWYTEX_LETTER_C = 68,
  RWYTEX_LETTER_R = 70,
  RWYTEX_TENS = 72,         // + 2 x tens digit (0..3) + c: left half of a number
  RWYTEX_UNITS = 80,        // + 2 x units digit + c: right half
  RWYTEX_FIXED = 100,       // + c: fixed-distance marker
  RWYTEX_TDZ1 = 102,        // + c: touchdown-zone marks 1, 2, 3
  RWYTEX_TDZ2 = 104,
  RWYTEX_TDZ3 = 106,
  RWYTEX_PLAIN = 110,       // + c: pavement without markings
  RWYTEX_CENTRE = 112,      // + c: runway pavement with its centre line
  RWYTEX_STRIP_END = 122,   // 122..124: threshold ends of grass, dirt, gravel strips
};

extern float geo_runxyz[GEO_RUN_POLYS][2][3];   // m, local x, y, z of side 0 (left) and 1 (right)
extern int geo_runtex[GEO_RUN_POLYS];           // texture of the segment starting here; a number
                                                // carries 1000 x first half + second half
extern int geo_lo_run[GEO_RUNWAYS];             // first cross-section of region runway g
extern int geo_hi_run[GEO_RUNWAYS];             // last one, inclusive
extern float geo_wsock[GEO_RUNWAYS][2][3];      // m, local x, y, z of its two windsocks
extern int geo_lo_lit[GEO_RUNWAYS];             // first light of region runway g
extern int geo_hi_lit[GEO_RUNWAYS];             // last light, inclusive

// Light codes of geo_litcol.  A light that shows only to aircraft on the
// approach to one end carries that end's facing addition; one without is
// seen from every side.
enum {
  LIT_THRESHOLD = 68,        // threshold bar
  LIT_END = 73,              // runway end bar; side rows of the longest approach system
  LIT_EDGE_CAUTION = 74,     // edge light in the caution zone toward the far end
  LIT_OUTLINE = 91,          // pavement outline of a taxiway-lit record
  LIT_EDGE = 95,             // runway edge light
  LIT_APPROACH = 96,         // approach light
  LIT_VASI_NEAR = 97,        // two-bar indicator: near bar
  LIT_VASI_FAR = 98,         //   far bar
  LIT_PAPI = 99,             // 99..102: four-box indicator, outermost box first
  LIT_PAPI20 = 103,          // 103..106: inner four of the six-light indicator
  LIT_RABBIT = 107,          // sequenced flasher of the approach system
  LIT_BEACON = 108,          // airport beacon
  LIT_FLASHER = 109,         // outer six-light indicator lights; runway end identifiers
  LIT_CENTRE = 110,          // centre-line light; touchdown-zone light
  LIT_CENTRE_CAUTION = 111,  // centre-line light in the caution zone
  LIT_FACING_END0 = 1000,    // added: faces the approach to end 0 (the end of the number)
  LIT_FACING_END1 = 2000,    // added: faces the approach to end 1 (the reciprocal end)
};

extern float geo_litxyz[GEO_RUN_LIGHTS][3];     // m, local x, y, z of each light
extern int geo_litcol[GEO_RUN_LIGHTS];          // light code plus its facing addition
