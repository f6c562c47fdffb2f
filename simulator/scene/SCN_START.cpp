// SCN_START.cpp -- the scene: its per-frame drawing passes, the smoke and
// contrail services, and the region-shift test.
#include "SCN_START.h"

#include <GL/gl.h>

#include <cmath>

#include "DO_ATC.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITNAV.h"
#include "KL_BIG_FUN.h"
#include "INLINE.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "WPN.h"

long scn_puffs_spawned;

static bool cockpit_view(int v) { return (v >= 600 && v <= 602) || v == 619; }

void outside_camera(float* eye, float* psi, float* the)
{
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float R = sqrtf(a.size_x * a.size_x + a.size_z * a.size_z);
  const float D = 3.0f * R + 5.0f, up = 15.0f * con.degtorad, h = f.psi * con.degtorad;
  eye[0] = f.x - D * cosf(up) * sinf(h);
  eye[1] = f.y + D * sinf(up);
  eye[2] = f.z + D * cosf(up) * cosf(h);
  *psi = f.psi;
  *the = -15.0f;
}

void set_scene_camera(const float* eye, float psi, float the, float phi)
{
  con.view_xyz[0] = eye[0];
  con.view_xyz[1] = eye[1];
  con.view_xyz[2] = eye[2];
  con.view_psi = psi;
  con.view_the = the;
  con.view_phi = phi;
  const float fov = scn.FOV > 1 ? scn.FOV : 70.0f;
  const float t = tanf(0.5f * fov * con.degtorad);
  OGL_viewport(3, -t, -t, t, t, -mnw.xoff, 0, 1024 + mnw.xoff, 768 + mnw.yoff, 1.0f, 50000.0f,
               con.zoom_act > 0 ? con.zoom_act : 1.0f);
  glRotatef(phi, 0, 0, 1);
  glRotatef(the, -1, 0, 0);
  glRotatef(psi, 0, 1, 0);
  glTranslatef(-eye[0], -eye[1], -eye[2]);
}

void plot_planes_ext(int first, int last)
{
  const float zoom = con.zoom_act > 0 ? con.zoom_act : 1.0f;
  for (int p = last; p >= first; p--) {
    if (p < 0 || p >= ACFT_SLOTS) continue;
    const flit_struct& f = flt[p];
    const acft_struct& a = pln[p];
    if (p == 0 && !con.view_is_external) continue;
    const float dx = f.x - con.view_xyz[0], dy = f.y - con.view_xyz[1], dz = f.z - con.view_xyz[2];
    const float dist = sqrtf(dx * dx + dy * dy + dz * dz);
    const int mode = zoom * sqrtf(a.size_x * a.size_x + a.size_z * a.size_z) > 0.01f * dist ? 1 : 0;
    AVPDoDrawingHook(10);
    glPushMatrix();
    glTranslatef(f.x, f.y, f.z);
    glRotatef(-f.psi, 0, 1, 0);
    glRotatef(-f.the, -1, 0, 0);
    glRotatef(-f.phi, 0, 0, 1);
    plot_plane_3D(p, mode);
    glPopMatrix();
    AVPDoDrawingHook(11);
  }
}

// The camera's cone of view over the ground, folded with the cockpit look
// offsets, and the culling margin of the scene's own tests.
static void view_cone(const float* eye, float psi, float the, float phi)
{
  con.view_xyz[0] = eye[0];
  con.view_xyz[1] = eye[1];
  con.view_xyz[2] = eye[2];
  con.view_psi = psi;
  con.view_the = the;
  con.view_phi = phi;
  float lat, lon, ele, svx, svy, svz;
  latlonel_with_xyz(&lat, &lon, &ele, eye[0], eye[1], eye[2]);
  con.view_lat = lat;
  con.view_lon = lon;
  con.view_ele = ele;
  mnw.ic_plot = mnw.jc_plot = 0;
  const float ground =
      find_local_y(eye[0], eye[2], &svx, &svy, &svz, &mnw.ic_plot, &mnw.jc_plot, 0, "viewpoint");
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float t = tanf(0.5f * scn.FOV * con.degtorad);
  get_viewing_cone(scn.FOV, atanf(t * scn.FOV_offrat_lat), atanf(t * scn.FOV_offrat_vrt),
                   atm.vis_terr, atm.vis_terr, eye[1] - ground,
                   vis_max_ter_mtrs[pl] > con.view_ele ? 1 : 0);
  set_cone(7500);
}

// The airport the traffic flies its circuits at: the user's start airport
// and its runway in use.
static void traffic_airport()
{
  msc.ai_apt_wrl_use = msc.loc_apt_wrl;
  int has_loc, loc;
  get_active_rway(msc.loc_apt_wrl, &msc.ai_rwy_wrl_use, &msc.ai_directn_use, &has_loc, &loc, 0);
}

// Stand-in until the scene is written: no sky, terrain, objects or shadows
// yet.  The frame is cleared and the aircraft are drawn from a camera
// behind and above the user's aircraft (the outside view); the cockpit
// views, whose panel covers the screen, show no aircraft yet.
void update_scene_3d()
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  con.view_is_external = cockpit_view(con.view_type) ? 0 : 1;
  // No haze yet: the weather's fog comes with the scene.
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
  float eye[3], psi, the, phi = 0;
  if (con.view_is_external) {
    outside_camera(eye, &psi, &the);
  } else {
    // From the cockpit: the aircraft's own position and attitude.
    eye[0] = flt[0].x;
    eye[1] = flt[0].y;
    eye[2] = flt[0].z;
    psi = flt[0].psi;
    the = flt[0].the;
    phi = flt[0].phi;
  }
  view_cone(eye, psi, the, phi);
  set_scene_camera(eye, con.view_psi, con.view_the, phi);
  traffic_airport();
  // The weapons fly and draw their rounds in every view.
  manage_weapons();
  if (!con.view_is_external) {
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    return;
  }
  // A plain sun high in the south-east until the sky and its colours exist.
  const GLfloat sun[4] = {0.4f, 1.0f, 0.5f, 0}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1},
                ambient[4] = {0.35f, 0.35f, 0.35f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  const int last = set.drawacf ? ACFT_SLOTS - 1 : 0;
  plot_planes_ext(0, last);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}
// Stand-in until the 2-D overlay is written: only the controller's option
// menu, a click in its box, and the last spoken text while it is on.
void update_scene_2d()
{
  if (mnw.mouse_clicked && atc.menu_up && mnw.mx >= 15 && mnw.mx <= 1009 && mnw.my >= 480 && mnw.my <= 743)
    plot_atc_options(1);
  if (atc.menu_up) {
    OGL_grayrect(15, 480, 1009, 743, 0.5f);
    plot_atc_options(0);
  } else if (set.text_out && mnw.elapsed_time < mnw.verbal_timeout) {
    OGL_grayrect(15, 660, 1009, 743, 0.5f);
    OGL_string(66, 25, 728, mnw.verbal_string, 974, 106);
  }
}

// Stand-ins until the puff ring and the contrails are written: a puff is
// only counted.
void spawn_puff(float, float, float, float, float, float, float, float, float, float, int, float,
                int)
{
  scn_puffs_spawned++;
}
void spawn_contrail(float, float, float, float, float, float, float, float, float, int, int) {}

// ---------------------------------------------------------------------------
// Region shift
// ---------------------------------------------------------------------------

// The region moves one tile once the aircraft comes within the shift band
// of an edge (strictly), and is loaded whole around it once it is more than
// a degree beyond that band (a jump, not a flight).
void check_for_shift(float lat, float lon)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  float dlon = lon - env.lon_wes, dlat = lat - env.lat_sou;
  if (dlon < -180) dlon += 360;
  else if (dlon > 180) dlon -= 360;
  if (dlat < -90) dlat += 180;
  else if (dlat > 90) dlat -= 180;

  if (dlon < lon_buff[p] - 1 || dlon > lon_secs[p] - lon_buff[p] + 1 || dlat < lat_buff[p] - 1 ||
      dlat > lat_secs[p] - lat_buff[p] + 1) {
    env.lon_wes = (float)intround(lon - lon_secs_os[p]);
    env.lat_sou = (float)intround(lat - lat_secs_os[p]);
    load_region(1, "check_for_shift");
    return;
  }
  auto wrap_lon = [](int v) { return v < -180 ? v + 360 : v > 180 ? v - 360 : v; };
  auto wrap_lat = [](int v) { return v < -90 ? v + 180 : v > 90 ? v - 180 : v; };
  int kind = 0;
  if (dlon < lon_buff[p]) {
    env.lon_wes = (float)wrap_lon(intround(env.lon_wes - 1));
    kind = 2;
  } else if (dlon > lon_secs[p] - lon_buff[p]) {
    env.lon_wes = (float)wrap_lon(intround(env.lon_wes + 1));
    kind = 3;
  } else if (dlat < lat_buff[p]) {
    env.lat_sou = (float)wrap_lat(intround(env.lat_sou - 1));
    kind = 5;
  } else if (dlat > lat_secs[p] - lat_buff[p]) {
    env.lat_sou = (float)wrap_lat(intround(env.lat_sou + 1));
    kind = 4;
  }
  if (kind) load_region(kind, "shift check");
}

// Stand-ins until the sky and the highway cars are drawn: no car shapes and
// no sky colours to sample yet.
void init_all_car_geo() {}
void get_sky_colors(const char*) {}
