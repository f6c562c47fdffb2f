// P_LEVER.cpp -- the panel's continuous controls: the rheostat knobs, the
// engine and airframe levers with joint drag, the flap handle and its
// indicator, and the trim wheels with their indicators and animation.
#include "P_LEVER.h"

#include <cmath>

#include "INLINE.h"
#include "KL_TYPES.h"
#include "PROPEL.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// ---------------------------------------------------------------------------
// Rheostats
// ---------------------------------------------------------------------------

static float wrap_course(float v)
{
  if (v < 0) v += 360;
  if (v > 360) v -= 360;
  return v;
}

void update_rhe()
{
  const int c = ins_type;
  auto knob = [](float step, float rate) { return scroll_but(0, 0, 10, step, rate, 1); };
  switch (c) {
    case 39: set.cockpit_light = fltlim(set.cockpit_light + knob(0.05f, 0.3f), 0.1f, 1); return;
    case 40: set.hud_brt = fltlim(set.hud_brt + knob(100, 100), 0.1f, 1); return;
    case 41: nav.sea_press_HG = fltlim(nav.sea_press_HG + knob(0.01f, 0.1f), 0, 35); return;
    case 42: nav.OBS[0] = wrap_course(nav.OBS[0] + knob(1, 30)); return;
    case 43: nav.OBS[1] = wrap_course(nav.OBS[1] + knob(1, 30)); return;
    // The ADF cards turn the opposite way to the knob.
    case 44: nav.card[2] = wrap_course(nav.card[2] - knob(1, 30)); return;
    case 45: nav.card[3] = wrap_course(nav.card[3] - knob(1, 30)); return;
    case 46: {
      const float rate = nav.radalt_bug < 500 ? 100 : 500;
      nav.radalt_bug = fltlim(nav.radalt_bug + knob(10, rate), 0, 2500);
      return;
    }
    case 375: {
      const int r = nav.HSIsel == 2 ? 4 : intlim(nav.HSIsel, 0, 1);
      nav.OBS[r] = wrap_course(nav.OBS[r] + knob(1, 30));
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------------------
// Levers
// ---------------------------------------------------------------------------

// Mean panel x of the levers of the kind of `code`, or 0 when the code has
// no joint drag.
static const float* joint_centre(int code)
{
  if (code == 47 || code == 48) return &con.thro_x_ctr;
  if (code == 49 || code == 50) return &con.prop_x_ctr;
  if (code == 51 || code == 52) return &con.mixt_x_ctr;
  if (code == 53 || code == 54) return &con.heat_x_ctr;
  if (code == 55) return &con.cowl_x_ctr;
  return nullptr;
}

// 1 while the mouse is held in the rectangle x1..x2, y1..y2 (screen units
// from the slot origin), no menu up.
static bool held_in(float x1, float x2, float y1, float y2)
{
  if (mnw.menu_up != -1 || !mnw.now_dragging) return false;
  const float mx = mnw.mx - mnw.win_x, my = mnw.my - mnw.win_y;
  return mx >= x1 && mx <= x2 && my >= y1 && my <= y2;
}

static bool blade_pitch_lever(const acft_struct& a)
{
  return a.ac_type == 1 || (a.prop_type[0] == 3 && a.en_type[0] >= 0 && a.en_type[0] <= 3);
}

float speed_brake_request(float v, int engines, int auto_sbrk)
{
  if (engines >= 1) v = roundf(v * 2) / 2;   // powered aircraft: steps of one half
  return fltlim(v, auto_sbrk ? -0.5f : 0, 1);
}

static void power_lever(int e, float t, float off, float w, bool joint)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float top = t + off, bottom = -t + off;
  const bool held = joint || held_in(-w, w, bottom - 10, top + 10);
  float p = 0.5f;
  if (t > 0) p = fltlim((mnw.my - mnw.win_y - off + t) / (2 * t), 0, 1);
  const int before = f.ENGN_propmode[e];
  float pos = set_thro_prop(p, e, held ? 1 : 0);
  // Beta and reverse need the lever held past the drag delay: a quick click
  // puts the engine back in normal mode at idle.
  if (before == PROPMODE_NORMAL && f.ENGN_propmode[e] != PROPMODE_NORMAL && !mnw.delay_dragging) {
    f.ENGN_propmode[e] = PROPMODE_NORMAL;
    f.ENGN_thro[e] = 0;
    pos = set_thro_prop(0, e, 0);
  }
  const float y = t > 0 ? fltlim(-t + pos * 2 * t, -t, t) : 0;
  plot_INS_handle(0, y + off, 0);
  const int n = intlim(a.num_engines, 0, ACF_ENGINES);
  if (a.ac_type == 0 && a.vectEQ)
    for (int k = 0; k < n; k++) f.ENGN_thro[k] = f.ENGN_thro[e];
  if (joint)
    for (int k = 0; k < n; k++) f.ENGN_propmode[k] = f.ENGN_propmode[e];
}

void update_econs(int engine, float travel)
{
  const int c = ins_type;
  const int e = intlim(engine, 0, ACF_ENGINES - 1);
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float s = ins_size;
  const float t = travel * 0.5f * s - 5;
  const bool vernier = c == 47 || c == 49 || c == 51 || c == 53;
  const float off = vernier ? -travel * 0.5f * s : 0;
  float w = (vernier ? 16 : 10) * s;

  // Joint drag: a band at the mean x of the kind moves every lever of it.
  bool joint = false;
  if (const float* cx = joint_centre(c)) {
    const float x = (float)(int)*cx + panel_org_x - mnw.win_x;
    joint = held_in(x - w, x + w, -t + off - 10, t + off + 10);
    if (joint) w *= 2;
  }

  switch (c) {
    case 47: case 48:
      if (blade_pitch_lever(a)) {
        plot_econ(a.min_pitch[0], a.max_pitch[0], &f.POINT_pitch_deg[0], t + off, -t + off, w, joint);
        return;
      }
      power_lever(e, t, off, w, joint);
      return;
    case 49: case 50:
      plot_econ(a.RSC_redline_prp, a.RSC_mingreen_prp, &f.ENGN_prop[e], t + off, -t + off, w, joint);
      return;
    case 51: case 52: plot_econ(1, 0, &f.ENGN_mixt[e], t + off, -t + off, w, joint); return;
    case 53: case 54: plot_econ(0, 1, &f.ENGN_heat[e], t + off, -t + off, w, joint); return;
    case 55: plot_econ(0, 1, &f.ENGN_cowl[e], t, -t, w, joint); return;
    case 56: case 57:
      plot_econ(-0.5f, 1, &f.sbrkrqst, t - 8, 28 - t, w, 0);
      f.sbrkrqst = speed_brake_request(f.sbrkrqst, a.num_engines, a.autosbrkEQ);
      return;
    case 58: case 59: {
      float* field = c == 58 ? &f.swdirqst : &f.vectrqst;
      plot_econ(0, c == 58 ? 1 : 120, field, t - 2, 12 - t, w, 0);
      const float actual = c == 58 ? f.swdi : a.vertcant[0] / 120;
      plot_INS_handle(19 * s, (t - 2) + actual * ((12 - t) - (t - 2)), 1);
      return;
    }
    case 60: plot_econ(a.min_pitch[1], a.max_pitch[1], &f.POINT_pitch_deg[1], t, -t, w, 0); return;
    case 61: plot_econ(1.05f, 0.95f, &f.displace_rat, t, -t, w, 0); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------
// Flaps
// ---------------------------------------------------------------------------

float flap_detent_snap(float request, const float* flap_dn, int last)
{
  last = intlim(last, 0, ACF_FLAP_DETENTS - 1);
  const float span = flap_dn[last] - flap_dn[0];
  // With no spread between the detents there is nothing to snap to.
  if (!(fabsf(span) > 0)) return request;
  float best = request, dist = 1e30f;
  for (int i = 0; i <= last; i++) {
    const float r = (flap_dn[i] - flap_dn[0]) / span;
    if (fabsf(r - request) < dist) {
      dist = fabsf(r - request);
      best = r;
    }
  }
  return best;
}

void update_flaps()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float s = ins_size;
  if (ins_type == 65) {
    plot_INS_handle(0, (32 - 56 * f.flaprat) * s, 0);
    return;
  }
  if (ins_type < 62 || ins_type > 64) return;
  const float h = 28 * s;
  if (mouse_region(-12, -28, 12, 28, 1))
    f.flaprqst = fltlim(1 - (mnw.my - mnw.win_y + h) / (2 * h), 0, 1);
  f.flaprqst = flap_detent_snap(f.flaprqst, a.flap_dn, a.flap_detents);
  plot_INS_handle(0, h - 2 * h * f.flaprqst, 0);
}

// ---------------------------------------------------------------------------
// Trims
// ---------------------------------------------------------------------------

// The four wheels: elevator, rotor, rudder, aileron.
enum { WHEEL_ELV, WHEEL_ROT, WHEEL_RUD, WHEEL_AIL, WHEELS };
struct wheel_desc {
  int code;          // the wheel's type code
  float rate;        // trim travel per second
  float lo, hi;      // trim range
  bool vertical;     // buttons above and below, wheel turns the other way
};
static constexpr wheel_desc kWheels[WHEELS] = {
    {66, 0.1f, -1, 1, true},    // elevator
    {72, 0.2f, 0, 1, true},     // rotor
    {68, 0.2f, -1, 1, false},   // rudder
    {70, 0.2f, -1, 1, false},   // aileron
};

struct wheel_anim {
  float del_rot;     // phase change per frame while the wheel turns
  float time_rot;    // elapsed time until which it turns
  float phase_rot;   // 0..3; below 2 the whole part is the sprite frame
};
static wheel_anim g_wheel[WHEELS];

float trim_rate(int wheel_code)
{
  for (const wheel_desc& w : kWheels)
    if (w.code == wheel_code) return w.rate;
  return 0;
}

float trim_wheel_phase(int wheel_code)
{
  for (int k = 0; k < WHEELS; k++)
    if (kWheels[k].code == wheel_code) return g_wheel[k].phase_rot;
  return 0;
}

static float* trim_field(int k)
{
  flit_struct& f = flt[0];
  switch (k) {
    case WHEEL_ELV: return &f.elv_trim;
    case WHEEL_ROT: return &f.rot_trim;
    case WHEEL_RUD: return &f.rud_trim;
    default: return &f.ail_trim;
  }
}

static void move_trim(int k, float d)
{
  const wheel_desc& w = kWheels[k];
  float* t = trim_field(k);
  *t = fltlim(*t + d * mnw.prd * w.rate, w.lo, w.hi);
  g_wheel[k].time_rot = mnw.elapsed_time + 0.5f;
  g_wheel[k].del_rot = 5 * mnw.prd * (w.vertical ? -d : d);
}

void update_trims(int key)
{
  if (key >= 0) {
    static constexpr struct { int key, wheel; float d; } kKeys[8] = {
        {20, WHEEL_ELV, 1},  {21, WHEEL_ELV, -1}, {22, WHEEL_ROT, 1}, {23, WHEEL_ROT, -1},
        {24, WHEEL_RUD, -1}, {26, WHEEL_RUD, 1},  {27, WHEEL_AIL, -1}, {29, WHEEL_AIL, 1},
    };
    for (const auto& k : kKeys)
      if (k.key == key) {
        ins_type = kWheels[k.wheel].code;
        move_trim(k.wheel, k.d);
      }
    return;
  }

  const flit_struct& f = flt[0];
  const float s = ins_size;
  switch (ins_type) {   // indicators
    case 67: plot_INS_handle(6 * s, -20 * f.elv_trim * s, 0); return;
    case 69: plot_INS_handle(20 * f.rud_trim * s, -6 * s, 0); return;
    case 71: plot_INS_handle(20 * f.ail_trim * s, -6 * s, 0); return;
    case 73: plot_INS_handle(6 * s, (20 - 40 * f.rot_trim) * s, 0); return;
    default: break;
  }
  int k = -1;
  for (int i = 0; i < WHEELS; i++)
    if (kWheels[i].code == ins_type) k = i;
  if (k < 0) return;
  const wheel_desc& w = kWheels[k];
  wheel_anim& an = g_wheel[k];
  if (mnw.elapsed_time < an.time_rot) {
    an.phase_rot += an.del_rot;
    if (an.phase_rot < 0) an.phase_rot += 3;
    if (an.phase_rot > 3) an.phase_rot -= 3;
  }
  // A click before the drag delay, holding after it.
  const int held = mnw.delay_dragging ? 1 : 0;
  float d = 0;
  if (w.vertical) {
    if (bool_but(0, 15, 10, held)) d = -1;
    else if (bool_but(0, -15, 10, held)) d = 1;
  } else {
    if (bool_but(-15, 0, 10, held)) d = -1;
    else if (bool_but(15, 0, 10, held)) d = 1;
  }
  if (d != 0) move_trim(k, d);
  if (an.phase_rot < 2) {
    const int frame = (int)an.phase_rot;
    if (w.vertical) plot_INS_handle(-2 * s, 0, frame);
    else plot_INS_handle(0, 2 * s, frame);
  }
}
