// SCN_CUS-SPEC.h -- custom and auto-generated scenery objects, and the
// texture spec files that say what the auto-generated scenery puts on every
// terrain cell of each land use.
#pragma once

#include "KL_TYPES.h"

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
