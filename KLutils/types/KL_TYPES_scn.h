// KL_TYPES_scn.h -- scenerystruct (global scn): the view and the scene's
// moving parts (ships' wakes, smoke, fires, contrails, highway cars), and
// the weather intensity grid wxr of the loaded region.  Zeroed at start and
// owned by the scene for the whole run; the region load rebuilds wxr.
#pragma once

enum {
  SCN_PUFFS = 8000,         // smoke puffs
  SCN_FIRES = 10,
  SCN_SHIPS = 6,
  SCN_SHIP_PARTS = 30,
  SCN_TRAILS = 8,           // contrails: per aircraft slot
  SCN_TRAIL_ENGINES = 8,
  SCN_TRAIL_POINTS = 1000,
  SCN_CARS = 40000,
  WXR_ROWS = 769,           // weather grid: 128 cells per tile, six tiles and the edge
  WXR_COLS = 641,
  WXR_TILE = 128,           // weather cells along one tile
};

// The seven values of a wake point (scn.cp): position, drift velocity, the
// half-width across the track, age.
enum {
  WAKE_X = 0, WAKE_Z = 1,       // m
  WAKE_VX = 2, WAKE_VZ = 3,     // m/s
  WAKE_OFF_Z = 4, WAKE_OFF_X = 5,   // m, half-width offset
  WAKE_AGE = 6,                 // s
};

struct scenerystruct {
  float FOV;                              // degrees, lateral field of view (70 at start)
  float FOV_offrat_lat, FOV_offrat_vrt;   // view-centre offsets as ratios of the half view
  float FOV_offdeg_lat, FOV_offdeg_vrt;   // degrees, view-centre offsets
  float thr_disrat;                       // ratio on the drawing distance of the scenery
  int vis_math_level;                     // physics display 0..5
  float vis_scale;                        // visual and force-arrow scale of the user's aircraft
  float lite_rat_on;                      // 0..1, share of random lights on (how dark it is)
  int time_selected;                      // the time of day was chosen by the user
  // Wake point k of boat b, strand s (0 right, 1 centre, 2 left): the
  // values of WAKE_X .. WAKE_AGE below.
  float cp[SCN_SHIPS][SCN_SHIP_PARTS][3][7];
  float xlast[SCN_SHIPS], zlast[SCN_SHIPS];   // m, boat position when its newest wake point was laid
  float s_x[SCN_PUFFS], s_y[SCN_PUFFS], s_z[SCN_PUFFS];   // m, smoke puffs
  float s_age[SCN_PUFFS], s_agemax[SCN_PUFFS];            // s, age and lifetime
  float s_miny[SCN_PUFFS];                // m, floor: the centre stays at least s_size above it
  float firexyz[SCN_FIRES][3];            // m, fire positions
  int fire_on[SCN_FIRES];                 // the fire burns
  int fire_avail;                         // a forest fire burns in the region
  float cont_xyz[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS][3];   // m, trail section centres
  char cont_inited[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // 1 while the section lives
  // ---- view (camera steps and the scene driver, every frame)
  int view_oct_VIEW;                      // 1..8, 45-degree sector of the view heading (cone refresh)
  int view_quad_FLT;                      // 0..3, aircraft heading quadrant about N, E, S, W (cone refresh)
  int wpn_track;                          // weapon station the camera follows, -1 none
  // ---- sun [0] and moon [1] (every frame)
  float sm_dec[2];                        // degrees, declination
  float sm_azi[2];                        // degrees, hour angle -180..180
  float sm_deg_off_horiz[2];              // degrees, elevation above the horizon -90..90
  // ---- smoke puffs, one ring (live across frames, moved at region shifts)
  float s_vx[SCN_PUFFS], s_vy[SCN_PUFFS], s_vz[SCN_PUFFS];   // m/s, puff velocities
  float s_size[SCN_PUFFS], s_dsize[SCN_PUFFS];   // m and m/s, puff size and its growth
  int s_color[SCN_PUFFS];                 // puff colour code
  float s_alpha[SCN_PUFFS], s_rot[SCN_PUFFS];    // opacity 0..1, rotation degrees
  int s_isrev[SCN_PUFFS];                 // smoke of an engine in reverse
  // ---- flow-visualisation trails, per aircraft and engine (cleared at region load and flight start)
  int cont_index[SCN_TRAILS][SCN_TRAIL_ENGINES];   // ring cursor
  float cont_age[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];      // s, section age
  float cont_agemax[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // s, section life
  float cont_vxyz[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS][3];  // m/s, section velocity
  float cont_sizeinc[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];  // m/s, section growth
  float cont_size[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];     // m, section size
  float cont_rot_rate[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS]; // rad/s, roll rate
  float cont_phirad[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // rad, roll angle
  float cont_sinpsi[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // heading sine
  float cont_cospsi[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // heading cosine
  float cont_sinthe[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // pitch sine
  float cont_costhe[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS];   // pitch cosine
  // ---- ship wakes (moved at region shifts)
  int connect[SCN_SHIPS][SCN_SHIP_PARTS]; // wake point joined to the previous one
  int e_base[SCN_SHIPS];                  // newest wake point per boat
  // ---- cars (car table reset, every frame)
  float sqr_max_dis_moving, sqr_max_dis_parked;   // m^2, drawing distance of moving and parked cars
  int hway_car_seg[SCN_CARS];             // road record of each car, -999 none
  float hway_car_dir[SCN_CARS];           // lane: -1.1, -0.9, 0.9 or 1.1
  float hway_car_s[SCN_CARS];             // position along the record, 0..1
};
extern scenerystruct scn;

extern float wxr[WXR_ROWS][WXR_COLS];    // weather intensity over the loaded region
