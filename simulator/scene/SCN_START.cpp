// SCN_START.cpp -- the scene: its per-frame drawing passes, the smoke and
// contrail services, and the region-shift test.
#include "SCN_START.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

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
#include "FLTUTIL.h"
#include "FUNCT.h"
#include "KL_MAP_PLOT.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "KL_TYPES_wpn.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_snap.h"
#include "SCN_AIRPORTS.h"
#include "SCN_CARS.h"
#include "SCN_CUS-SPEC.h"
#include "SCN_HUD.h"
#include "SCN_PLANES.h"
#include "SCN_PUFFS.h"
#include "SCN_SHIPS.h"
#include "SCN_SKY.h"
#include "SCN_VECTORS.h"
#include "WPN.h"
#include "glue.h"

int apt_inrange[APT_LCL_CAP];

// The views that count as cockpit views for the head-up-display box.
static bool hud_box_view(int v) { return (v >= 600 && v <= 610) || v == 619; }
static bool forward_view(int v) { return v >= 600 && v <= 602; }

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

// ---------------------------------------------------------------------------
// Frame state
// ---------------------------------------------------------------------------

// View-cone bounds at the last cone refresh, m.
static float terr_view_xlo, terr_view_xhi, terr_view_zlo, terr_view_zhi;
// In-flight refuelling rate, kg/s, computed on first use.
static float fuel_rate;

// Values derived each frame and shared by the driver's steps.
struct frame_struct {
  // visibility and frame flags
  float vis_terr, vis_flight;      // m
  int below_terrain_range, high, above_overcast, ground_visible, draw_fires, draw_lightning;
  int nearer_layer, farther_layer, heavier_layer;
  float mid_off[ATM_CLOUD_LAYERS]; // m, eye above the middle of each layer's overcast
  // colours
  float ambient[3], diffuse[3];    // light colours before the density weights
  float overcast_horizon[3];       // horizon colour under an overcast
  sky_frame_struct sky;            // overcast bands, flags and tints
  // projection
  float hud_l, hud_b, hud_r, hud_t;   // program units
  float x0, y0, x1, y1;               // screen window, program units
  float alpha_lat, alpha_vrt;         // rad, view-cone offset angles
  float near_m, far_m, dome_r;        // m
  int first_acf, last_acf;            // aircraft slots drawn
};

// The overcast bands, atm.vis_terr and atm.vis_flight, and the frame flags.
static void frame_visibility(frame_struct& fr)
{
  sky_frame_struct& s = fr.sky;
  overcast_bands(s);
  sky_visibility(s);
  sky_frame_flags(s);
  fr.vis_terr = atm.vis_terr, fr.vis_flight = atm.vis_flight;
  fr.below_terrain_range = s.below_terrain_range, fr.high = s.high;
  fr.above_overcast = s.above_overcast, fr.ground_visible = s.ground_visible;
  fr.draw_fires = s.draw_fires, fr.draw_lightning = s.draw_lightning;
  fr.nearer_layer = s.nearer_layer, fr.farther_layer = s.farther_layer;
  fr.heavier_layer = s.heavier_layer;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) fr.mid_off[l] = s.mid_off[l];
}

// The view cone, and at each refresh the local airports in it, the nearest
// airport, the view octant and quadrant and the traffic's runway.
static void refresh_view_cone(const frame_struct& fr)
{
  const float t = tanf(0.5f * scn.FOV * con.degtorad);
  get_viewing_cone(scn.FOV, atanf(t * scn.FOV_offrat_lat), atanf(t * scn.FOV_offrat_vrt),
                   fr.vis_terr, fr.vis_terr, con.view_xyz[1] - env.local_y_vp,
                   fr.below_terrain_range);
  set_cone(7500);
  const bool moved = fabsf(x_lo_cone - terr_view_xlo) > 1000 || fabsf(x_hi_cone - terr_view_xhi) > 1000 ||
                     fabsf(z_lo_cone - terr_view_zlo) > 1000 || fabsf(z_hi_cone - terr_view_zhi) > 1000;
  if (!moved && mnw.cntr >= 10) return;
  terr_view_xlo = x_lo_cone, terr_view_xhi = x_hi_cone;
  terr_view_zlo = z_lo_cone, terr_view_zhi = z_hi_cone;
  memset(apt_inrange, 0, sizeof apt_inrange);
  float best = 9.9e9f;
  int best_l = -1;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a >= APT_WRL_CAP) continue;
    const int r = apt_lo_ind[a];
    if (r < 0 || r >= RWY_WRL_CAP) continue;
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, rwy_lat[r], rwy_lon[r], apt_h[a]);
    if (in_cone(x, z)) apt_inrange[l] = 1;
    const float dlat = rwy_lat[r] - flt[0].lat, dlon = rwy_lon[r] - flt[0].lon;
    const float d = dlat * dlat + dlon * dlon;
    if (d < best) best = d, best_l = l;
  }
  if (best_l >= 0) {
    const int a = apt_lcl_to_wrl[best_l];
    msc.loc_apt_wrl = a;
    msc.loc_apt_lcl = best_l;
    msc.loc_rwy_wrl = apt_lo_ind[a];
    snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%.4s", apt_id[a]);
  }
  const float vp = fmodf(fmodf(con.view_psi, 360) + 360, 360);
  scn.view_oct_VIEW = intlim((int)(vp / 45) + 1, 1, 8);
  const float h = fmodf(fmodf(flt[0].psi, 360) + 360, 360);
  scn.view_quad_FLT = (h < 45 || h >= 315) ? 0 : h < 135 ? 1 : h < 225 ? 2 : 3;
  // No local airport: nothing is marked and the traffic keeps its field.
  if (best_l < 0) return;
  msc.ai_apt_wrl_use = msc.loc_apt_wrl;
  int has_loc, loc;
  get_active_rway(msc.loc_apt_wrl, &msc.ai_rwy_wrl_use, &msc.ai_directn_use, &has_loc, &loc, 0);
  apt_inrange[best_l] = 1;
}

// Sun and moon, the tints and the frame's colours and lights.
static void frame_colours(frame_struct& fr)
{
  sun_and_moon();
  sky_tints(fr.sky);
  sky_colours(fr.sky, fr.ambient, fr.diffuse, fr.overcast_horizon);
}

float scene_near_plane(int first, int last)
{
  const int pl = mnw.planet == 1 ? 1 : 0;
  float n = (con.view_xyz[1] - env.local_y_vp) / 4;
  if (con.view_ele > 30000) n = con.view_ele / 4;
  float m = n;
  for (int i = first; i <= last && i < ACFT_SLOTS; i++) {
    if (i < 0) continue;
    const float dx = flt[i].x - con.view_xyz[0], dy = flt[i].y - con.view_xyz[1],
                dz = flt[i].z - con.view_xyz[2];
    const float s = 1.25f * sqrtf(pln[i].size_x * pln[i].size_x + pln[i].size_z * pln[i].size_z);
    m = fminf(m, sqrtf(dx * dx + dy * dy + dz * dz) - s);
  }
  if (scn.wpn_track >= 0) {
    const wepn_struct& w = wpn[0][scn.wpn_track];
    const float dx = w.x - con.view_xyz[0], dy = w.y - con.view_xyz[1], dz = w.z - con.view_xyz[2];
    m = fminf(m, sqrtf(dx * dx + dy * dy + dz * dz) - 10);
  }
  // The solid surfaces of the objects around the eye: only a vertex within
  // n of the eye can lower q, so instances farther than that and their
  // largest reach are passed over.
  float q = n * n;
  for (int i = 0; i <= mnw.mas_max && i < MAS_CAP; i++) {
    const int o = mas_obj[i];
    if (o < 0 || o >= OBJ_CAP) continue;
    const float* P = mas_xyzpsi[i];
    const float ox = P[0] - con.view_xyz[0], oz = P[2] - con.view_xyz[2];
    if (ox * ox + oz * oz > (n + 2000) * (n + 2000)) continue;
    const float cp = cosf(P[3] * con.degtorad), sp = sinf(P[3] * con.degtorad);
    for (int k = obj_lo_ind[o]; k <= obj_hi_ind[o] && k >= 0 && k < POL_CAP; k++) {
      if (pol_typ[k] != POL_QUAD_SOLID) continue;
      for (int pair = 0; pair < 2; pair++)
        for (int side = 0; side < 2; side++) {
          const float* v = pol_xyz[k][pair][side];
          const float dx = ox + v[0] * cp - v[2] * sp, dz = oz + v[0] * sp + v[2] * cp;
          q = fltmin3(q, dx * dx + dz * dz, q);
        }
    }
  }
  float nr = fltmin3(n, m, sqrtf(q) / 4);
  nr = fltlim(nr, 2, fmaxf(2, interp(h_vis_tran_1[pl], 100, h_vis_tran_2[pl], 1000, con.view_ele, 0)));
  if (net.use_ip[1] && pln[0].ac_type == 1) nr *= 0.1f;
  return nr;
}

float scene_far_plane(float vis_flight, float alpha_lat)
{
  const float F = fmaxf(1655, 1.25f * sqrtf(2.0f) * vis_flight);
  return F * (1 + sinf(alpha_lat) * sinf(0.5f * scn.FOV * con.degtorad)) * 1.15f;
}

// The HUD box, the screen window and the frustum of the frame.
static void set_projection(frame_struct& fr)
{
  const acft_struct& a = pln[0];
  if (hud_box_view(con.view_type)) {
    fr.hud_l = a.HUD_cntrx - a.HUD_delx, fr.hud_r = a.HUD_cntrx + a.HUD_delx;
    fr.hud_b = a.HUD_cntry - a.HUD_dely, fr.hud_t = a.HUD_cntry + a.HUD_dely;
  } else {
    fr.hud_l = 200, fr.hud_r = 824;
    fr.hud_b = mnw.yoff / 2.0f + 50, fr.hud_t = mnw.yoff / 2.0f + 718;
  }
  fr.x0 = -mnw.xoff, fr.y0 = 0, fr.x1 = mnw.xoff + 1024.0f, fr.y1 = mnw.yoff + 768.0f;
  const float t = tanf(0.5f * scn.FOV * con.degtorad);
  fr.alpha_lat = atanf(t * scn.FOV_offrat_lat);
  fr.alpha_vrt = atanf(t * scn.FOV_offrat_vrt);
  fr.first_acf = con.view_is_external ? 0 : 1;
  // The frame loop asks the plugin manager once a frame how many slots the
  // simulator flies; the slots it keeps are drawn here all the same.
  fr.last_acf = set.drawacf && mnw.planet == 0 ? ACFT_SLOTS - 1 : 0;
  if (net.use_ip[0]) fr.last_acf = 1;
  fr.near_m = scene_near_plane(fr.first_acf, fr.last_acf);
  fr.far_m = scene_far_plane(fr.vis_flight, fr.alpha_lat);
  fr.dome_r = fmaxf(1655, 1.25f * sqrtf(2.0f) * fr.vis_flight);
}

// The frustum of step 6 with the given near and far planes.
static void scene_viewport(const frame_struct& fr, float near_m, float far_m)
{
  const float k = scn.FOV / 90, c = 0.5f * (fr.hud_b + fr.hud_t);
  const float top = 2 * (fr.y1 - c) / fr.y1 + scn.FOV_offrat_vrt;
  const float bottom = -2 * c / fr.y1 + scn.FOV_offrat_vrt;
  OGL_viewport(3, k * (scn.FOV_offrat_lat - 1), k * bottom, k * (scn.FOV_offrat_lat + 1), k * top,
               fr.x0, fr.y0, fr.x1, fr.y1, near_m, far_m, con.zoom_act);
}

// The frame's buffers, just before the dome of radius r is drawn.  The back
// buffer is undefined after a swap, so colour and depth are cleared, lest
// margins the dome leaves show old frames; a dome sure to write every
// pixel leaves nothing of them, and then the clear is spared.  So it is
// under the rows the panel's opaque background will cover: whatever the
// frame leaves there, the background draws over every pixel of them (and
// what draws with the depth test over the panel clears the depth first).
static void start_buffers(float r)
{
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  // Rows the frame's opaque panel background will cover are not drawn:
  // the software renderer's time goes on pixels, and under the panel of a
  // cockpit view they are half the window.  A pass that sets a scissor of
  // its own and ends it draws the rest of the frame whole, which shows the
  // same picture.
  const bool covered_rows = KL_scene_covered_rows > 0 && KL_scene_covered_rows < (int)mnw.yres;
  if (!OGL_dome_fills_window(r)) {
    glDepthMask(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (covered_rows) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, KL_scene_covered_rows, (int)mnw.xres, (int)mnw.yres - KL_scene_covered_rows);
  }
}

// The sky dome, the sun's light and the fog; the model-view is the camera
// from here on.
static void dome_and_fog(const frame_struct& fr)
{
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float rho = find_standard_rho(con.view_ele);
  const float r = sqrtf(fmaxf(rho, 0) / (con.rhoSL > 0 ? con.rhoSL : 1.225f));
  const float wa = fltlim(0.5f * r, 0, 0.5f), wd = fltlim(1 - 0.5f * r, 0.5f, 1);
  float amb[4], dif[4];
  for (int k = 0; k < 3; k++) {
    amb[k] = fr.ambient[k] * rgb_gload * wa;
    dif[k] = fr.diffuse[k] * rgb_gload * wd;
  }
  amb[3] = dif[3] = 1;
  float s = fltlim((scn.sm_deg_off_horiz[0] + 5) * 0.2f + 1, 0, 1);
  s = s + (1 - r) * (1 - s);
  const float hour = scn.sm_azi[0] * s + scn.sm_azi[1] * (1 - s);
  // Turned by minus the declination, as the discs are: the light comes from
  // where the sun or the moon stands (the moon's was mirrored across the
  // equator).
  const float decl = -(scn.sm_dec[0] * s + scn.sm_dec[1] * (1 - s));
  const float E = interp(h_vis_tran_1[pl], fr.vis_terr * cosf(fltlim(con.view_the, -45, 45) * con.degtorad),
                         h_vis_tran_2[pl], 2 * fr.vis_flight, con.view_ele, 0);
  const float k = fltlim((E - 1000) / 9000, 0, 1);
  const float start = fltlim(interp(h_vis_tran_1[pl], (0.75f - 0.25f * r) * E * k, h_vis_tran_2[pl],
                                    con.view_ele, con.view_ele, 0),
                             0.1f * E, 0.9f * E);
  // The dome turns by the cockpit offsets and then by the camera angles
  // the view cone saved before it folded those offsets into con.view_psi
  // and view_the: the cockpit turn is applied once.
  // Above the middle of an overcast the dome's lower rings show its top
  // in the horizon colour of the sky seen from under an overcast.
  int overcast_below = 0;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
    if (atm.cld_type[l] == CLD_OVERCAST && fr.mid_off[l] > 0) overcast_below = 1;
  start_buffers(fr.dome_r);
  const float* oh = fr.overcast_horizon;
  OGL_dome(fr.dome_r, overcast_below, oh[0], oh[1], oh[2], amb, dif, hour, decl, start, E);
}

// Stars above an overcast, and the landing lights as two spot lights at
// the aircraft along its nose.
static void stars_and_landing_lights(const frame_struct& fr)
{
  if (fr.above_overcast) {
    const float d = sky_density_ratio(con.view_ele);
    plot_stars(con.rgb_sky[7][0] * d, con.rgb_sky[7][1] * d, con.rgb_sky[7][2] * d, fr.x0, fr.y0,
               fr.x1, fr.y1);
  }
  const flit_struct& f = flt[0];
  if (!f.lan_lite) return;
  glPushMatrix();
  glTranslatef(f.x, f.y, f.z);
  const GLfloat c[4] = {rgb_gload, rgb_gload, rgb_gload, 1}, at[4] = {0, 0, 0, 1};
  for (GLenum l : {GL_LIGHT1, GL_LIGHT2}) {
    glLightfv(l, GL_AMBIENT, c);
    glLightfv(l, GL_DIFFUSE, c);
    glLightfv(l, GL_POSITION, at);
  }
  glLoadIdentity();
  glRotatef(con.view_phi - f.phi, 0, 0, 1);
  glRotatef(con.view_the - f.the - pln[0].lanlite_the, -1, 0, 0);
  glRotatef(con.view_psi - f.psi, 0, 1, 0);
  const GLfloat dir[3] = {0, 0, -1};
  for (GLenum l : {GL_LIGHT1, GL_LIGHT2}) {
    glLightfv(l, GL_SPOT_DIRECTION, dir);
    glLightf(l, GL_SPOT_CUTOFF, l == GL_LIGHT1 ? 3.0f : 6.0f);
    glLightf(l, GL_SPOT_EXPONENT, 1);
    glLightf(l, GL_LINEAR_ATTENUATION, 0.05f);
  }
  glPopMatrix();
}

// A band of the planet sphere around the aircraft's latitude, all of it at
// one planet radius.
static void planet_sphere()
{
  const int pl = mnw.planet == 1 ? 1 : 0;
  const float R = con.planet_rad[pl], lat = flt[0].lat;
  const int lo = (int)fltlim(interp(h_vis_tran_1[pl], lat + 85, R, 0, con.view_ele, 0), 0, 179);
  const int hi = (int)fltlim(interp(h_vis_tran_1[pl], lat + 95, R, 179, con.view_ele, 0), 0, 179);
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  for (int half = 0; half < 2; half++) {
    OGL_bindtex(half ? 206 : 205, 1);
    for (int m = lo; m < hi; m++) {
      glBegin(GL_QUAD_STRIP);
      for (int l = half * 180; l <= half * 180 + 180; l++)
        for (int mm = m + 1; mm >= m; mm--) {
          glNormal3fv(planet_nrm[l][mm]);
          glTexCoord2fv(planet_st[l][mm]);
          glVertex3fv(planet_xyz[l][mm]);
        }
      glEnd();
    }
  }
}

// The terrain, objects and clouds, between drawing hooks 2, 3, 8 and 9.
static void world_passes(const frame_struct& fr)
{
  if (set.drawcars || set.aglevel) car_reset();
  if (AVPDoDrawingHook(2) && fr.ground_visible) {
    terrain_grid_2d_3d(planexyz, mnw.i1_plot, mnw.j1_plot, mnw.i2_plot - 1, mnw.j2_plot - 1,
                       mnw.ic_plot, mnw.jc_plot, 3, 2000, 1);
    plot_vectors1(); // sends drawing hooks 6 and 7 whatever the vector settings
    plot_airports();
    if (set.drawvectors || set.drawtlines) plot_vectors2();
  }
  AVPDoDrawingHook(3);
  const float therm_top = atm.therm_alt_ft * con.fttomtrs + env.local_y_vp;
  for (int l : {fr.farther_layer, fr.nearer_layer})
    if (fr.mid_off[l] < 0 && atm.cld_type[l] != 0) plot_clouds(l);
  if (con.view_ele < therm_top) plot_thermals();
  if (AVPDoDrawingHook(8)) {
    if (fr.ground_visible && (set.drawobs || set.aglevel)) plot_cus_spec();
    if (fr.ground_visible) plot_ships();
    if (fr.ground_visible && (set.drawcars || set.aglevel)) plot_cars();
    if (fr.draw_fires && set.drawfires) plot_fires();
    if (fr.draw_lightning) plot_lightning();
  }
  AVPDoDrawingHook(9);
  for (int l : {fr.farther_layer, fr.nearer_layer})
    if (fr.mid_off[l] >= 0 && atm.cld_type[l] != 0) plot_clouds(l);
  if (con.view_ele >= therm_top) plot_thermals();
}

// The flight path, the tow and sling lines.
static void plot_lines()
{
  OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  if (set.show_path) {
    glBegin(GL_LINES);
    for (int i = 0; i + 1 < REPLAY_RECORDS; i++) {
      const float* a = pat.snap[i].pln_loc;
      const float* b = pat.snap[i + 1].pln_loc;
      if (!(pat.snap[i].net_time > 0.01f && pat.snap[i + 1].net_time > 0.01f)) continue;
      OGL_setcolorINDEX(i % 3 == 0 ? 21 : 17, 1);
      glVertex3f(a[0], a[1], a[2]);
      glVertex3f(b[0], b[1], b[2]);
    }
    glEnd();
  }
  const bool tow = set.tow_waiting || set.tow_inprog || set.win_waiting || set.win_inprog;
  const bool sling = pln[0].jett_is_slung && flt[0].m_jettison > 0;
  if (!tow && !sling) return;
  OGL_setcolorINDEX(24, 1);
  glBegin(GL_LINES);
  if (tow) glVertex3fv(env.tow_line[0]), glVertex3fv(env.tow_line[1]);
  if (sling) glVertex3fv(env.jet_line[0]), glVertex3fv(env.jet_line[1]);
  glEnd();
}

// The slung load: a cube on the end of the sling.
static void plot_slung_load()
{
  if (!(pln[0].jett_is_slung && flt[0].m_jettison > 0)) return;
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  OGL_bindtex(128, 1);
  const float h = flt[0].jett_size / 2, *c = env.jet_line[1];
  float v[8][3];
  for (int k = 0; k < 8; k++) {
    v[k][0] = c[0] + (k & 1 ? h : -h);
    v[k][1] = c[1] + (k & 2 ? h : -h);
    v[k][2] = c[2] + (k & 4 ? h : -h);
  }
  static const int faces[6][4] = {{0, 1, 3, 2}, {5, 4, 6, 7}, {4, 0, 2, 6},
                                  {1, 5, 7, 3}, {2, 3, 7, 6}, {4, 5, 1, 0}};
  for (const auto& f : faces) OGL_3dquad_st(v[f[0]], v[f[1]], v[f[2]], v[f[3]], 0, 0.25f, 0.5f, 1);
}

// Slot p's refuelling point in local metres.
static void refuel_point(int p, float* out)
{
  float X, Y, Z;
  lcl_to_wrl(pln[p].refuel_X, pln[p].refuel_Y, pln[p].refuel_Z, &X, &Y, &Z, p);
  out[0] = flt[p].x + X, out[1] = flt[p].y + Y, out[2] = flt[p].z + Z;
}

void refuel_from_tanker(float prd)
{
  if (!pln[0].has_refuel || !pln[1].has_refuel) return;
  float a[3], b[3];
  refuel_point(0, a);
  refuel_point(1, b);
  const float d = sqrtf((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                        (a[2] - b[2]) * (a[2] - b[2]));
  if (d < 250) {
    OGL_setstate(FOG_ON, 0, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
    OGL_setcolorINDEX(24, 0.25f);
    glBegin(GL_LINES);
    glVertex3fv(a);
    glVertex3fv(b);
    glEnd();
  }
  if (d >= 5) return;
  if (fuel_rate == 0) fuel_rate = con.lbstokgs * 7370 / 60;
  const int n = pln[0].num_tanks;
  for (int t = 0; t < n && t < 3; t++)
    flt[0].m_fuel[t] = fltlim(flt[0].m_fuel[t] + fuel_rate / n * prd, 0,
                              pln[0].m_fuel_tot * pln[0].tank_rat[t]);
}

// The user's own cockpit model, in the views the aircraft asks for.
static void plot_cockpit_model(const frame_struct& fr)
{
  const int v = con.view_type;
  const acft_struct& a = pln[0];
  const bool side = a.draw_geo_side_views != 0;
  const bool want =
      (forward_view(v) && a.draw_geo_frnt_views) || (v >= 604 && v <= 612 && side) ||
      (!con.view_is_external && (fabsf(scn.FOV_offdeg_lat) > 0.01f || fabsf(scn.FOV_offrat_lat) > 0.01f) &&
       side);
  if (!want) return;
  glDepthMask(1);
  glClear(GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  scene_viewport(fr, 0.1f, 200);
  glRotatef(con.cock_the, -1, 0, 0);
  glRotatef(con.cock_psi, 0, 1, 0);
  glTranslatef(-a.peX, -a.peY, -a.peZ);
  plot_plane_3D(0, 1);
  glPopMatrix();
}

// The 2-D screen: windshield precipitation, the normal HUD, the yaw string.
static void finish_2d(const frame_struct& fr)
{
  const int v = con.view_type;
  const acft_struct& a = pln[0];
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  plot_window_precip(fr.x0, fr.y0, fr.x1, fr.y1, fr.heavier_layer);
  if (((forward_view(v) || v == 622) && a.HUD_type != 0 && set.HUD_on) || v == 622)
    plot_nrml_hud(fr.hud_l, fr.hud_b, fr.hud_r, fr.hud_t, 0);
  if (flt[0].v > 1 && a.yawstringx > 0 && a.yawstringy > 0 && forward_view(v))
    OGL_line(15, 1, a.yawstringx, a.yawstringy, a.yawstringx + 50 * flt[0].sinbeta,
             a.yawstringy + 50 * flt[0].cosbeta);
}

void update_scene_3d()
{
  frame_struct fr{};
  scene_camera();
  frame_visibility(fr);
  refresh_view_cone(fr);
  frame_colours(fr);
  set_projection(fr);
  scene_viewport(fr, fr.near_m, fr.far_m);
  dome_and_fog(fr);
  stars_and_landing_lights(fr);
  // The surface under the aircraft is found whatever the passes below draw.
  surface_under_aircraft();
  if (fr.high) planet_sphere();
  if (fr.below_terrain_range) world_passes(fr);

  plot_planes_ext(fr.first_acf, fr.last_acf);
  plot_puffs();
  if (scn.vis_math_level == 5) plot_contrails();
  if (fr.below_terrain_range && fr.ground_visible) plot_fence();
  manage_weapons();

  plot_lines();
  plot_slung_load();
  refuel_from_tanker(mnw.prd);
  const int v = con.view_type;
  if (pln[0].HUD_type == 2 && set.HUD_on && (forward_view(v) || v == 622)) {
    OGL_scissors(fr.hud_l, fr.hud_b, fr.hud_r - fr.hud_l, fr.hud_t - fr.hud_b);
    plot_cool_hud(0);
    OGL_scissors_end();
  }
  plot_cockpit_model(fr);
  finish_2d(fr);
  if (KL_scene_covered_rows > 0) glDisable(GL_SCISSOR_TEST);   // the panel draws whole
}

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
