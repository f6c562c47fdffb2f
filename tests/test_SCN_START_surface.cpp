// The surface under the user's aircraft, found afresh every frame: a
// runway of a local airport, the carrier's deck, the frigate's and the
// offshore structures' helidecks and objects' solid surfaces, each switched
// off only by its own draw switch, never by what the frame draws.
#include <cmath>
#include <vector>

#include "INITGEN.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "SCN_START.h"
#include "test_KL_GRAPH_util.h"

namespace {

const float kD2R = 0.017453292519943295f;

// One local airport at 120 m with one runway 2000 m long and 45 m wide on a
// heading of 30 degrees, centred at (500, -300); a carrier heading 37
// degrees, a frigate heading 200, the platform and the oil rig, and an
// object with one solid quad turned by 25 degrees.
void world()
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = 47, env.lon_wes = -123;
  init_stars_ships();
  set.drawships = set.drawrigs = set.drawobs = 1;
  set.aglevel = 0;
  apt_lcl_max = 0;
  apt_lcl_to_wrl[0] = 5;
  apt_lo_ind[5] = apt_hi_ind[5] = 7;
  apt_h[5] = 120;
  rwy_geo_ind[7] = 3;
  geo_lo_run[3] = 10, geo_hi_run[3] = 14;
  const float ux = sinf(30 * kD2R), uz = -cosf(30 * kD2R);   // along the runway
  for (int k = 10; k <= 14; k++) {
    const float t = (k - 12) * 500.0f;
    for (int side = 0; side < 2; side++) {
      const float w = side ? 22.5f : -22.5f;   // left then right, looking along
      geo_runxyz[k][side][0] = 500 + t * ux - w * uz;
      geo_runxyz[k][side][1] = 120;
      geo_runxyz[k][side][2] = -300 + t * uz + w * ux;
    }
    geo_runtex[k] = k == 12 ? 117 : 112;
  }
  env.boat_x[0] = -4000, env.boat_y[0] = 0, env.boat_z[0] = 3000, env.boat_psi[0] = 37;
  env.boat_x[1] = 6000, env.boat_y[1] = 0, env.boat_z[1] = 2500, env.boat_psi[1] = 200;
  env.boat_x[4] = -7000, env.boat_y[4] = 1, env.boat_z[4] = -6000;
  env.boat_x[3] = 9000, env.boat_y[3] = 2, env.boat_z[3] = -5000;
  mnw.mas_max = 1;
  mas_obj[0] = 2;
  mas_xyzpsi[0][0] = 2000, mas_xyzpsi[0][1] = 30, mas_xyzpsi[0][2] = 1500, mas_xyzpsi[0][3] = 25;
  obj_lo_ind[2] = 4, obj_hi_ind[2] = 5;
  pol_typ[4] = 3;                 // a plain quad is no surface
  pol_typ[5] = POL_QUAD_SOLID;    // a 40 x 20 m roof 12 m up, x -20..20, z -5..15
  const float roof[2][2][2] = {{{-20, -5}, {20, -5}}, {{-20, 15}, {20, 15}}};
  for (int p = 0; p < 2; p++)
    for (int s = 0; s < 2; s++) {
      pol_xyz[5][p][s][0] = roof[p][s][0];
      pol_xyz[5][p][s][1] = 12;
      pol_xyz[5][p][s][2] = roof[p][s][1];
      pol_xyz[4][p][s][0] = roof[p][s][0] + 100;
      pol_xyz[4][p][s][2] = roof[p][s][1];
    }
  // Whatever an earlier frame found is forgotten.
  env.over_obs = env.over_carr = env.over_frig = 1;
  env.obj_y_top = 777;
  env.surf_tex = 5;
  env.rwy_wrl_over = 99;
}

// A point of a ship's frame (x, z) in scene axes, as its drawing turns it
// (by -psi about the vertical).
void ship_point(int slot, float x, float z)
{
  const float s = sinf(env.boat_psi[slot] * kD2R), c = cosf(env.boat_psi[slot] * kD2R);
  flt[0].x = env.boat_x[slot] + x * c - z * s;
  flt[0].z = env.boat_z[slot] + z * c + x * s;
}

struct Found {
  int obs, carr, frig, tex, rwy;
  float top;   // checked only with obs
};

void expect_found(const Found& e, const char* what)
{
  EXPECT_EQ(env.over_obs, e.obs) << what;
  EXPECT_EQ(env.over_carr, e.carr) << what;
  EXPECT_EQ(env.over_frig, e.frig) << what;
  EXPECT_EQ(env.surf_tex, e.tex) << what;
  EXPECT_EQ(env.rwy_wrl_over, e.rwy) << what;
  if (e.obs) EXPECT_NEAR(env.obj_y_top, e.top, 0.3f) << what;
  else EXPECT_EQ(env.obj_y_top, -9999) << what;
}

}  // namespace

TEST(SurfaceUnderAircraft, EachStructureCarriesTheAircraftOnlyWhereItsSurfaceIs)
{
  const float ux = sinf(30 * kD2R), uz = -cosf(30 * kD2R);
  struct Case {
    const char* what;
    void (*place)();
    Found expect;
  } cases[] = {
      {"on the runway, 600 m along and 15 m right of its axis",
       [] {
         const float ux = sinf(30 * kD2R), uz = -cosf(30 * kD2R);
         flt[0].x = 500 + 600 * ux - 15 * uz, flt[0].z = -300 + 600 * uz + 15 * ux;
       },
       {1, 0, 0, 117, 7, 120}},
      {"beside the runway, 30 m left of its axis",
       [] {
         const float ux = sinf(30 * kD2R), uz = -cosf(30 * kD2R);
         flt[0].x = 500 + 30 * uz, flt[0].z = -300 - 30 * ux;
       },
       {0, 0, 0, 49, -999, 0}},
      {"beyond the runway's end",
       [] {
         const float ux = sinf(30 * kD2R), uz = -cosf(30 * kD2R);
         flt[0].x = 500 + 1050 * ux, flt[0].z = -300 + 1050 * uz;
       },
       {0, 0, 0, 49, -999, 0}},
      {"on the carrier's main deck", [] { ship_point(0, 0, 100); }, {0, 1, 0, 110, -999, 0}},
      {"on the carrier's angled deck to port", [] { ship_point(0, -30, 0); }, {0, 1, 0, 110, -999, 0}},
      {"in the sea off the carrier's port bow", [] { ship_point(0, -30, -120); }, {0, 0, 0, 49, -999, 0}},
      {"on the frigate's helideck", [] { ship_point(1, 5, 55); }, {0, 0, 1, 110, -999, 0}},
      {"on the frigate's fore deck", [] { ship_point(1, 0, -20); }, {0, 0, 0, 49, -999, 0}},
      {"on the platform's helideck",
       [] { flt[0].x = env.boat_x[4] + 8, flt[0].z = env.boat_z[4] + 60; },
       {1, 0, 0, 110, -999, 61}},
      {"on the oil rig's helideck",
       [] { flt[0].x = env.boat_x[3] - 10, flt[0].z = env.boat_z[3] + 100; },
       {1, 0, 0, 110, -999, 99}},
      {"on the object's solid roof",
       [] {
         // (15, 12) in the object's axes, turned by its 25 degrees.
         const float c = cosf(25 * kD2R), s = sinf(25 * kD2R);
         flt[0].x = 2000 + 15 * c - 12 * s, flt[0].z = 1500 + 15 * s + 12 * c;
       },
       {1, 0, 0, 110, -999, 42}},
      {"on the object's plain quad",
       [] {
         const float c = cosf(25 * kD2R), s = sinf(25 * kD2R);
         flt[0].x = 2000 + 110 * c, flt[0].z = 1500 + 110 * s;
       },
       {0, 0, 0, 49, -999, 0}},
  };
  (void)ux, (void)uz;
  for (const Case& c : cases) {
    world();
    flt[0].y = 125;
    c.place();
    surface_under_aircraft();
    expect_found(c.expect, c.what);
  }
}

TEST(SurfaceUnderAircraft, ADrawSwitchTurnedOffRemovesItsStructure)
{
  struct Case {
    const char* what;
    int* sw;
    void (*place)();
  } cases[] = {
      {"carrier, ships off", &set.drawships, [] { ship_point(0, 0, 100); }},
      {"frigate, ships off", &set.drawships, [] { ship_point(1, 5, 55); }},
      {"platform, rigs off", &set.drawrigs,
       [] { flt[0].x = env.boat_x[4] + 8, flt[0].z = env.boat_z[4] + 60; }},
      {"object, buildings off", &set.drawobs,
       [] {
         const float c = cosf(25 * kD2R), s = sinf(25 * kD2R);
         flt[0].x = 2000 + 15 * c - 12 * s, flt[0].z = 1500 + 15 * s + 12 * c;
       }},
  };
  for (const Case& c : cases) {
    world();
    *c.sw = 0;
    c.place();
    surface_under_aircraft();
    expect_found({0, 0, 0, 49, -999, 0}, c.what);
  }
}

namespace {
int refused_hook(int code) { return code == 2 || code == 8 ? 0 : 1; }
}  // namespace

// The scene frame finds the runway and the deck even when a plugin takes the
// terrain and object drawing and the eye looks away from them.
TEST(SurfaceUnderAircraft, TheSceneFrameFindsItWhateverItDraws)
{
  auto saved = KL_host.AVPDoDrawingHook;
  for (int refuse = 0; refuse < 2; refuse++) {
    KL_host.AVPDoDrawingHook = refuse ? refused_hook : saved;
    for (int deck = 0; deck < 2; deck++) {
      world();
      mnw.prd = 0.02f;
      con.view_type = 600;
      con.view_is_external = 0;
      con.zoom_act = con.zoom_req = 1;
      scn.FOV = 70;
      scn.FOV_offrat_lat = scn.FOV_offrat_vrt = 0;
      atm.vis_rep = 20000;
      set.drawacf = 0;
      if (deck) ship_point(0, 0, 100);
      else flt[0].x = 500, flt[0].z = -300;
      flt[0].y = deck ? 25 : 125;
      flt[0].psi = 210;   // looking away from the runway's far end
      flt[0].the = flt[0].phi = 0;
      update_scene_3d();
      EXPECT_EQ(env.over_obs, deck ? 0 : 1) << "refused " << refuse << " deck " << deck;
      EXPECT_EQ(env.over_carr, deck ? 1 : 0) << "refused " << refuse << " deck " << deck;
    }
  }
  KL_host.AVPDoDrawingHook = saved;
}
