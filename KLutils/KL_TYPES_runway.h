// KL_TYPES_runway.h -- the region's runway tables: the pavement strip of
// every runway record of the airports in the loaded region, as
// cross-sections with the texture of the segment each one starts, and the
// windsocks.
//
// Lifetime: fixed globals, zero at program start.  The region load clears
// the counters (ram.geo_runways_used, ram.runway_polys_used) and rebuilds
// the contents on every load; the runway geometry builder is their only
// writer, the scene and the runway test read them.  Region runway g is the
// rwy_geo_ind of a runway record whose airport lies in the region.
#pragma once

enum {
  GEO_RUN_POLYS = 45000,    // cross-sections of all the region's runways
  GEO_RUNWAYS = 2000,       // runway records of the region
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
