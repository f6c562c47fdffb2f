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

struct scenerystruct {
  float FOV;                              // degrees, lateral field of view (70 at start)
  float FOV_offrat_lat, FOV_offrat_vrt;   // view-centre offsets as ratios of the half view
  float FOV_offdeg_lat, FOV_offdeg_vrt;   // degrees, view-centre offsets
  float thr_disrat;                       // ratio on the drawing distance of the scenery
  int vis_math_level;                     // physics display 0..5
  float vis_scale;                        // visual and force-arrow scale of the user's aircraft
  float lite_rat_on;                      // 0..1, share of random lights on (how dark it is)
  int time_selected;                      // the time of day was chosen by the user
  float cp[SCN_SHIPS][SCN_SHIP_PARTS][3]; // m, ship points
  float xlast[SCN_SHIPS], zlast[SCN_SHIPS];   // m, last wake points
  float s_x[SCN_PUFFS], s_y[SCN_PUFFS], s_z[SCN_PUFFS];   // m, smoke puffs
  float s_age[SCN_PUFFS], s_agemax[SCN_PUFFS];            // s, age and lifetime
  float s_miny[SCN_PUFFS];                // m, lowest height of each puff
  float firexyz[SCN_FIRES][3];            // m, fire positions
  int fire_on[SCN_FIRES];                 // the fire burns
  int fire_avail;                         // a forest fire burns in the region
  float cont_xyz[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS][3];   // m, contrail points
  int cont_inited[SCN_TRAILS][SCN_TRAIL_ENGINES];   // trail started
  int hway_car_seg[SCN_CARS];             // road record of each car, -999 none
  float hway_car_dir[SCN_CARS];           // lane: -1.1, -0.9, 0.9 or 1.1
  float hway_car_s[SCN_CARS];             // position along the record, 0..1
};
extern scenerystruct scn;

extern float wxr[WXR_ROWS][WXR_COLS];    // weather intensity over the loaded region
