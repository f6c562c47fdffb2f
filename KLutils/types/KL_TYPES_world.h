// KL_TYPES_world.h -- the world database: every airport, runway record,
// navigation aid and fix of the current planet, in flat arrays of fixed
// capacity, one array per field, all indexed by the record's world index.
//
// Lifetime: zero at program start and never allocated.  The database reader
// clears what clear_world_tables() clears and refills the tables at start-up
// and on every planet switch; the airport completion appends generated
// taxiways; the region load writes the in-region flags, the region runway
// index and the region lists; the world cycle rewrites the ships' landing
// aids in navigation-aid slots 0..5 on Earth every frame.  Everyone else only
// reads.  The scenery editor keeps its airports and aids in the same tables.
//
// Each counter holds the index of the last record in use (a table holds
// counter + 1 records, -1 is empty); nothing beyond a counter may be read,
// since a new reading only overwrites records as they arrive.
//
// Units: the simulator stores lengths, widths and elevations in metres (the
// reader converts the files' feet once, as each record arrives); the scenery
// editor keeps the files' feet.  Displaced thresholds and blast pads stay in
// the files' packed feet form in both (split with split_feet_pair, where
// used), and so does the tower height.
#pragma once

enum {
  APT_WRL_CAP = 22000,      // airports
  RWY_WRL_CAP = 180000,     // runway records: runways, taxiways, pads, aprons
  NAV_WRL_CAP = 28000,      // navigation aids, the ships' six on Earth included
  FIX_WRL_CAP = 80000,      // fixes
  NAV_SHIP_SLOTS = 6,       // Earth: slots 0..5 hold the two ships' landing aids
  APT_LCL_CAP = 100,        // airports of the loaded region
  NAV_LCL_CAP = 100,        // NDBs and VORs of the loaded region, each
  APT_ID_LEN = 5,           // identifier field: 4 characters and the terminator
  APT_NAME_LEN = 40,        // name field: the reader keeps 38 characters
  RWY_NUM_LEN = 4,          // runway number: 3 characters and the terminator
  NAV_ID_LEN = 5,
  NAV_NAME_LEN = 40,
  FIX_NAME_LEN = 6,         // 5 characters and the terminator
};

// ---------------------------------------------------------------------------
// Airports
// ---------------------------------------------------------------------------
extern char apt_id[APT_WRL_CAP][APT_ID_LEN];       // identifier; empty = slot emptied by a custom
                                                   // airport of the same identifier
extern char apt_name[APT_WRL_CAP][APT_NAME_LEN];   // name; a leading '-' of the file becomes ' '
extern float apt_h[APT_WRL_CAP];                   // m, elevation (feet in the file)
extern int apt_twr[APT_WRL_CAP];                   // tower flag as read (written back as 0 or 1)
extern int apt_bld[APT_WRL_CAP];                   // buildings flag as read (the same)
extern int apt_lo_ind[APT_WRL_CAP];                // first runway record of the airport
extern int apt_hi_ind[APT_WRL_CAP];                // last one, inclusive; below apt_lo_ind = none
extern char apt_inreg[APT_WRL_CAP];                // 1 = lies in the loaded scenery region
extern float apt_twr_lat[APT_WRL_CAP], apt_twr_lon[APT_WRL_CAP];   // degrees, tower viewpoint
extern float apt_twr_dy[APT_WRL_CAP];              // tower viewpoint height above the airport, as read
extern float apt_sta_lat[APT_WRL_CAP], apt_sta_lon[APT_WRL_CAP];   // degrees, custom start
extern float apt_sta_psi[APT_WRL_CAP];             // degrees true 0..360, heading at the custom start
extern int apt_wrl_max;                            // last airport in use, -1 none

// ---------------------------------------------------------------------------
// Runway records (runways, and taxiways, connectors and aprons whose number
// begins with 'x')
// ---------------------------------------------------------------------------
extern float rwy_lat[RWY_WRL_CAP], rwy_lon[RWY_WRL_CAP];   // degrees, centre of the pavement
extern char rwy_numstr[RWY_WRL_CAP][RWY_NUM_LEN];   // "09L"; 'x' first = no number (taxiway)
extern float rwy_hdng[RWY_WRL_CAP];                // degrees true 0..360 of the long axis
extern float rwy_len[RWY_WRL_CAP];                 // m (feet in the file)
extern float rwy_width[RWY_WRL_CAP];               // m (feet in the file)
// Packed feet of both ends: the whole part the end that carries the number,
// the four fraction digits the other end (150.0300 = 150 ft and 300 ft).
// Held in double precision so that a pair of up to 99999 and 9999 ft keeps
// both its ends exactly; a float would lose the second end's last digits.
extern double rwy_disp[RWY_WRL_CAP];               // displaced thresholds
extern double rwy_blast[RWY_WRL_CAP];              // blast pads
extern int rwy_code[RWY_WRL_CAP];                  // surface x 1000000 + three lighting digits per end
extern int rwy_geo_ind[RWY_WRL_CAP];               // record in the region's runway tables (0..1999),
                                                   // meaningful while its airport is in the region
extern int rwy_wrl_max;                            // last record in use, -1 none

// ---------------------------------------------------------------------------
// Navigation aids
// ---------------------------------------------------------------------------
extern int nav_type[NAV_WRL_CAP];                  // type code leading the line: 2 NDB, 3 VOR, 4 ILS
                                                   // localiser, 5 localiser, 6 glide slope, 7 outer,
                                                   // 8 middle, 9 inner marker, 12 DME; 0 empty slot
extern float nav_lat[NAV_WRL_CAP], nav_lon[NAV_WRL_CAP];   // degrees
extern float nav_h[NAV_WRL_CAP];                   // m, elevation (feet in the file)
extern int nav_frq[NAV_WRL_CAP];                   // frequency, exactly as in the file
extern float nav_hdng[NAV_WRL_CAP];                // degrees 0..360; type 6: slope x 100000 + heading
extern char nav_id[NAV_WRL_CAP][NAV_ID_LEN];       // identifier, up to 4 characters
extern char nav_name[NAV_WRL_CAP][NAV_NAME_LEN];   // name, up to 38 characters as read
extern char nav_inreg[NAV_WRL_CAP];                // 1 = lies in the loaded region
extern int nav_wrl_max;                            // last aid in use; empty: 5 on Earth, -1 on Mars

// ---------------------------------------------------------------------------
// Fixes
// ---------------------------------------------------------------------------
extern float fix_lat[FIX_WRL_CAP], fix_lon[FIX_WRL_CAP];   // degrees
extern char fix_name[FIX_WRL_CAP][FIX_NAME_LEN];   // up to 5 characters
extern char fix_inreg[FIX_WRL_CAP];                // 1 = lies in the loaded region
extern int fix_wrl_max;                            // last fix in use, -1 none

// ---------------------------------------------------------------------------
// Cursors and the region lists beside the tables (the lists are kept by the
// region load)
// ---------------------------------------------------------------------------
extern int apt_wrl;                                // selected airport, world index
extern int rwy_wrl;                                // runway cursor (also walked by the airport completion)
extern int nav_wrl;                                // selected navigation aid
extern int rwy_geo;                                // region runway cursor of the scene code
extern int apt_lcl_max;                            // last airport of the region's list, -1 none
extern int apt_lcl;                                // region airport cursor, local index
extern int apt_lcl_to_wrl[APT_LCL_CAP];            // local airport index -> world index
extern int ndb_to_index[NAV_LCL_CAP];              // the region's NDBs, world indexes
extern int vor_to_index[NAV_LCL_CAP];              // the region's VORs, world indexes

// Empties the database for planet `planet` (0 Earth, 1 Mars) as the reader
// does before reading: the airport identifier, name, in-region, runway-range,
// tower and start arrays, the runway position, length and width arrays, the
// navigation-aid type and in-region arrays and the fix names are cleared over
// their whole capacities; the counters become -1, except nav_wrl_max, which
// is 5 on Earth so that the files' aids start after the ships' slots.  Other
// arrays keep their old contents: they lie beyond the counters.
void clear_world_tables(int planet);
