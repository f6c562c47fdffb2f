// SCN_CUS-SPEC.h -- custom and auto-generated scenery objects, and the
// texture spec files that say what the auto-generated scenery puts on every
// terrain cell of each land use.
#pragma once

#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"

enum {
  SPEC_ITEMS = 150,     // objects, trees, lights, parked cars and road points of a land use
  SPEC_FORESTS = 10,    // forest patches of a land use
};

// The auto-generated scenery rules of each land-use texture slot, one row
// per slot.  Positions are ratios of a cell (x 0 west .. 1 east, z 0 south
// .. 1 north) with the load-time displacement already applied.  A row is
// rebuilt from scratch by grab_tex_specs; the act_ fields then belong to
// the auto-scenery pass, which moves the road cars every frame.
struct specstruct {
  int obj_max[LAND_TEXES];
  float obj_rat_x[LAND_TEXES][SPEC_ITEMS], obj_rat_z[LAND_TEXES][SPEC_ITEMS];
  float obj_chance[LAND_TEXES][SPEC_ITEMS], obj_psi[LAND_TEXES][SPEC_ITEMS];
  int obj_index1[LAND_TEXES][SPEC_ITEMS], obj_index2[LAND_TEXES][SPEC_ITEMS];   // definitions picked from
  int tre_max[LAND_TEXES];
  float tre_rat_x[LAND_TEXES][SPEC_ITEMS], tre_rat_z[LAND_TEXES][SPEC_ITEMS],
      tre_chance[LAND_TEXES][SPEC_ITEMS];
  int tre_typ[LAND_TEXES][SPEC_ITEMS];
  int for_max[LAND_TEXES];
  float for_rat_x[LAND_TEXES][SPEC_FORESTS], for_rat_z[LAND_TEXES][SPEC_FORESTS],
      for_chance[LAND_TEXES][SPEC_FORESTS];
  int for_typ[LAND_TEXES][SPEC_FORESTS];          // cell of the 2 x 2 forest atlas
  float for_offset[LAND_TEXES][SPEC_FORESTS];     // per-cell random shift of the centre, ratio
  int lit_max[LAND_TEXES];
  float lit_rat_x[LAND_TEXES][SPEC_ITEMS], lit_rat_z[LAND_TEXES][SPEC_ITEMS],
      lit_chance[LAND_TEXES][SPEC_ITEMS];
  float lit_y[LAND_TEXES][SPEC_ITEMS];            // m above the ground
  float lit_r[LAND_TEXES][SPEC_ITEMS], lit_g[LAND_TEXES][SPEC_ITEMS], lit_b[LAND_TEXES][SPEC_ITEMS];
  int car_max[LAND_TEXES];
  float car_rat_x[LAND_TEXES][SPEC_ITEMS], car_rat_z[LAND_TEXES][SPEC_ITEMS],
      car_chance[LAND_TEXES][SPEC_ITEMS];
  float car_psi[LAND_TEXES][SPEC_ITEMS];
  int roa_max[LAND_TEXES];
  float roa_rat_x[LAND_TEXES][SPEC_ITEMS], roa_rat_z[LAND_TEXES][SPEC_ITEMS];
  int roa_sp1[LAND_TEXES][SPEC_ITEMS];            // road point the segment leads to
  int act_road[LAND_TEXES][SPEC_ITEMS];           // moving car: road point at its segment's start
  float act_ratio[LAND_TEXES][SPEC_ITEMS];        // moving car: 0..1 along the segment
  float act_rat_x[LAND_TEXES][SPEC_ITEMS], act_rat_z[LAND_TEXES][SPEC_ITEMS];
  float act_psi[LAND_TEXES][SPEC_ITEMS];          // degrees
};
extern specstruct spe;

// Reads the texture spec file at `path` into row `index` (0..48) of spe.  A
// missing file leaves the row empty; every fault in the file is a fatal
// alert naming it.  Object files it names are registered as definitions.
void grab_tex_specs(char* path, int index);

// The custom and auto-generated objects of the cells in view.
void plot_cus_spec();
// How many auto-generated objects the last plot_cus_spec drew.
int cus_spec_auto_objects();
// For land-use slot lu (0..LAND_TEXES - 1), what the last plot_cus_spec
// drew: the cells of the slot that took trees and forests (airport cells
// left out), the single trees and the forest patches on them.
void cus_spec_auto_woods(int lu, int* cells, int* trees, int* patches);

// ---------------------------------------------------------------------------
// Drawing the objects
// ---------------------------------------------------------------------------

extern char mas_inrange[MAS_CAP];   // instance within the cone widened by 1000 m, this frame
extern int lite_mapping;            // night textures added on a second unit this frame

// The per-frame pass: custom instances in the cone and, over the cells
// around the eye that the terrain drew, the auto-generated objects,
// lights, trees, parked and road cars (handed to car_spawn) and forests of
// each cell's land use; then the road cars move on.  Nothing auto-generated
// is stored: cell (i, j) entry k is placed from rand_rat[(i j + k) mod
// 1000] every frame.
void plot_cus_spec();
// Moves every road car of every land use one frame along its loop (15
// m/s, slowing to a tenth at both ends of a segment, turning at most 45
// degrees a second).  A segment of no length is passed without moving.
void advance_road_cars();

// Draws the polygons and strips of definition obj at (x, y, z) m turned by
// psi degrees (clockwise seen from above).  Its type-5 surfaces carry the
// user's aircraft (env.over_obs, obj_y_top, surf_tex), its smoke quads
// give off puffs every two seconds, and at night its movie screen shows the
// film.
void plot_an_obj_polys(int obj, float x, float y, float z, float psi);
// Draws the lines of definition obj in the same way.
void plot_an_obj_lines(int obj, float x, float y, float z, float psi);
// The colour of a light point from its codes, in place: 1 when it shows
// this frame, 0 when it is dark.  Negative codes flash once a second, 9.9
// pulses red, 9.8 is a white strobe, 9.7 a traffic light; x and z of the
// object give the phase.
int set_rgb_from_codes(float x, float z, float* r, float* g, float* b);
// The film frame shown at elapsed time t s: 3 frames a second over 35
// frames, then the last one held to the end of each 40-frame turn.
int movie_frame(float t);
// Whether the ground point (px, pz) lies on a type-5 surface of element k
// of an object placed at (x, z) with heading psi degrees.
bool over_solid_surface(int k, float x, float z, float psi, float px, float pz);
// The solid surfaces of the auto-generated objects of the cells around
// cell (i, j) that lie under the ground point (px, pz) set env.over_obs,
// obj_y_top and surf_tex, whether or not the cells are drawn this frame.
void auto_surfaces_under(int i, int j, float px, float pz);
