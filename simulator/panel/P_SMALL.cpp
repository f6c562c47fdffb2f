// P_SMALL.cpp -- small engine needles and readouts, storm scope, radio
// altimeters, total-energy variometers, timers, fuel gauges, thermometers.
#include "P_SMALL.h"

#include <cmath>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "P_DIAL_laws.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// Sound slots of the tones.
enum { SND_SINK = 16, SND_CLIMB = 17, SND_MINIMUMS = 28 };

// ---------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------

static strike_memory g_strikes;
// Starts at 1, so a first frame already under the decision height sets off no tone; the height
// must first be seen at or above it.
static int g_below = 1;
static float g_e_o;
static bool g_have_e;    // g_e_o holds the energy of the previous drawn frame
static float g_rate;
static int g_audio = 1;
// Whether each tone is sounding now. tone() keeps them in step with the sound slots and
// totenergy_tones_off() clears them, so a slot is stopped only if it was started.
static int g_warn_up, g_warn_dn;
static int g_timer_mode;
static int g_metric;

const strike_memory& strikes() { return g_strikes; }
int strikes_live()
{
  int n = 0;
  // Each comparison adds 0 or 1. Expiry is strict, as in update_strikemap(), so the count and the
  // drawing agree on which strikes live.
  for (int i = 0; i < STRIKES_KEPT; i++) n += g_strikes.t_exp[i] > msc.totl_time;
  return n;
}
float totenergy_rate() { return g_rate; }
int totenergy_audio() { return g_audio; }
int totenergy_climb_tone() { return g_warn_up; }
int totenergy_sink_tone() { return g_warn_dn; }
int timer_mode() { return g_timer_mode; }
int thermo_metric() { return g_metric; }
int radalt_below() { return g_below; }

// Fuel mass tank t can hold: its share of the aircraft's total. An index out of range gives 0,
// which callers treat as a tank without capacity.
static float tank_capacity(int t)
{
  const acft_struct& a = pln[0];
  if (t < 0 || t >= ACF_TANKS) return 0;
  return a.m_fuel_tot * a.tank_rat[t];
}
static float tank_fuel(int t) { return (t < 0 || t >= ACF_TANKS) ? 0 : flt[0].m_fuel[t]; }

// Celsius goes to kelvin, then to Fahrenheit-sized degrees above absolute zero, then to the
// Fahrenheit zero: 15 C is 288.15 K, 518.67, and so 59 F.
float thermo_fahrenheit(float c) { return con.dgktodgr * (c + 273.15f) - 459.67f; }

// ---------------------------------------------------------------------------
// Small engine needles and the linear windows
// ---------------------------------------------------------------------------

float mini_eng_angle(int code, int e)
{
  const flit_struct& f = flt[0];
  e = intlim(e, 0, ACF_ENGINES - 1);
  switch (code) {
    // A reading of 0..1 spans -30..30 degrees, 0.5 standing upright. These engine cases are not
    // clamped, unlike the fuel and temperature ones below.
    case 324: return f.ENGN_EGT[e] * 60 - 30;
    case 325: return f.ENGN_oil_quan[e] * 60 - 30;
    case 326: return f.ENGN_oil_press[e] * 60 - 30;
    case 327: return f.ENGN_oil_temp[e] * 60 - 30;
    // The load gauge reads the generator's current, the battery gauge the
    // battery's own voltage.
    case 328: return f.ENGN_gen_amp[e] * 30;
    case 412: return f.ENGN_bat_volt[e] * 30;
    case 347: {
      const float c = tank_capacity(e);
      return c > 0 ? fltlim(-30 + 60 * tank_fuel(e) / c, -30, 30) : 0;
    }
    // Half a degree of needle per degree of temperature: -40 reads -30, 20 reads 0 and 80 reads
    // 30. The next case uses the same scale on the Fahrenheit figure.
    case 352: return fltlim((f.temp_amb_C + 40) * 0.5f - 30, -30, 30);
    case 353: return fltlim((thermo_fahrenheit(f.temp_amb_C) + 40) * 0.5f - 30, -30, 30);
    default: return 0;
  }
}

static void digital_readout(int code, int e)
{
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  e = intlim(e, 0, ACF_ENGINES - 1);
  const char* label = "";
  float v = 0;
  int digits = 4, decimals = 0;
  switch (code) {
    case 404: label = "RPM:"; v = f.POINT_tacrad[e] * con.rsctorpm; break;
    case 405: label = " N1:"; v = f.ENGN_N1_[e]; digits = 3; break;
    case 406: label = "MPR:"; v = f.ENGN_MPR[e]; decimals = 2; break;
    case 407: label = "EPR:"; v = f.ENGN_EPR[e]; digits = 3; decimals = 2; break;
    case 408:
      label = "TRQ:";
      // An aircraft with no maximum torque set reads 0 rather than dividing by zero.
      v = a.trq_max_eng != 0 ? f.ENGN_TRQ[e] / a.trq_max_eng * 100 : 0;
      digits = 3;
      break;
    // Kilograms per second become pounds per hour.
    case 409: label = " FF:"; v = f.ENGN_FF_[e] * con.kgstolbs * 3600; break;
    case 410: label = "ITT:"; v = f.ENGN_ITT[e] * 700; break;
    default: return;
  }
  OGL_string(66, -24, -4, label, 9999, 108);
  OGL_number(66, 0, -4, v, digits, decimals, 0, 108);
}

void update_mini_eng(int e)
{
  const int code = ins_type;
  if (code >= 404 && code <= 410) {
    // A lit display: dark once the electrical system has failed or lost
    // its power.
    if (esys_working()) digital_readout(code, e);
    return;
  }
  // Only the needle's tip shows through the window, its pivot well below.
  const float s = ins_size;
  // The clip stays in force until OGL_scissors_end(), so no return may be added between the two
  // calls.
  OGL_scissors(-33 * s, -15 * s, 66 * s, 30 * s);
  // Needle 70 turns about its lower end and is 51 units long, so from a pivot at -40 an upright
  // tip reaches 11, inside the window's 15.
  plot_INS_needle(0, -40, mini_eng_angle(code, e), 70);
  OGL_scissors_end();
}

// ---------------------------------------------------------------------------
// Storm scope
// ---------------------------------------------------------------------------

void update_strikemap()
{
  // Without power nothing is recorded and in_prog keeps its old value, so a strike that begins in
  // the dark and still lasts when power returns is stored then.
  if (!esys_working()) return;
  strike_memory& m = g_strikes;
  const int in_prog = atm.strike_stop_time > mnw.elapsed_time;
  // Only the frame on which a strike begins stores it, so one strike takes one slot however long
  // it lasts. After 30 strikes the ring overwrites the oldest.
  if (in_prog && !m.in_prog) {
    m.next = (m.next + 1) % STRIKES_KEPT;
    m.x[m.next] = atm.strikeXYZ[0][0][0];
    m.z[m.next] = atm.strikeXYZ[0][0][2];
    m.t_exp[m.next] = msc.totl_time + 60;
  }
  m.in_prog = in_prog;

  const flit_struct& f = flt[0];
  const float heading = f.psi * (float)M_PI / 180;   // bearings are in radians
  for (int i = 0; i < STRIKES_KEPT; i++) {
    // Slots never written hold an expiry of 0 and are skipped here too.
    if (!(m.t_exp[i] > msc.totl_time)) continue;
    // North is towards negative z, hence the reversed difference. With dz positive to the north,
    // atan2f(dx, dz) is a bearing clockwise from north.
    const float dx = m.x[i] - f.x, dz = f.z - m.z[i];
    // At size 1 a nautical mile is 2.5 units, so the limit of 44 below cuts off strikes beyond
    // 17.6 nautical miles.
    const float d = sqrtf(dx * dx + dz * dz) * con.mtrstonm * 2.5f * ins_size;
    if (!(d < 44)) continue;
    // Relative to the nose: a strike due east seen on a heading of 90 gives 0 and is drawn
    // straight up.
    const float b = atan2f(dx, dz) - heading;
    OGL_string(66, d * sinf(b) - 2, d * cosf(b) - 2, "+", 9999, 104);
  }
}

// ---------------------------------------------------------------------------
// Radio altimeters
// ---------------------------------------------------------------------------

float radalt_angle(float v) { return dial::radalt_angle(v); }

void update_radalt()
{
  const int code = ins_type;
  const float s = ins_size;
  const int power = avio_working();
  float h = fltlim(flt[0].y_agl * con.mtrstoft, 0, 2500);
  // A lost supply or a non-finite height reads as 0 ft, so the needle and tape rest at zero.
  if (!std::isfinite(h) || !power) h = 0;
  // A reference into the nav record: turning the knob below changes the stored decision height
  // itself, not a copy.
  float& bug = nav.radalt_bug;

  if (code == 334) {
    plot_INS_needle(0, 0, radalt_angle(bug), 72);
    plot_INS_needle(0, 0, radalt_angle(h), 71);
    // Fine steps strictly below 500 ft, coarse from there up.
    const float rate = bug < 500 ? 100.0f : 500.0f;
    bug = fltlim(bug + scroll_but(44, -47, 10, 10, rate, 1), 0, 2500);
  } else if (code == 335) {
    plot_clear_tape(0, 7, -13, 9, 0, 58 * s, -999, h, 20, 100, 0.25f * s, 7, 0, 108);
    plot_clear_tape_bug(7, -13, 0, 56 * s, (bug - h) * 0.25f);
  } else if (code == 336 && power) {
    // At the 2500 ft limit the height is left blank and only the decision height shows.
    if (h < 2500) OGL_number(61, -26 * s, -4 * s, h, 4, 0, 0, 113);
    OGL_number(61, 24 * s, -4 * s, bug, 4, 0, 0, 113);
  }

  // The minimums tone sounds once as the height passes down through the
  // decision height; the first radio altimeter drawn takes the edge.
  const int now_below = h < bug;
  // g_below is updated even without power, when h is 0. Power returning below the decision height
  // is therefore no fresh crossing and stays silent. A decision height of 0 never sounds, as h is
  // never negative.
  if (power && now_below && !g_below) play_buffer(SND_MINIMUMS, 0, 1, 1);
  g_below = now_below;
}

// ---------------------------------------------------------------------------
// Total-energy variometers
// ---------------------------------------------------------------------------

float totenergy_angle(float fpm)
{
  const acft_struct& a = pln[0];
  dial::range_dial d = dial::kTotalEnergy;
  // The custom row replaces the whole dial, both end values and both end angles, rather than
  // adjusting the standard one.
  if (a.cus_rnd_use[23])
    d = {a.cus_rnd_lo_val[23], a.cus_rnd_hi_val[23], a.cus_rnd_lo_ang[23], a.cus_rnd_hi_ang[23]};
  return dial::range_angle(d, fpm);
}

void totenergy_tones_off()
{
  if (g_warn_up) stop_buffer(SND_CLIMB);
  if (g_warn_dn) stop_buffer(SND_SINK);
  g_warn_up = g_warn_dn = 0;
  // Forgetting the stored energy makes the next drawn frame count as steady.
  g_have_e = false;
}

// One tone: started on the frame its condition begins, stopped on the frame
// it ends, and its pitch and volume kept at x while it sounds.
static void tone(int slot, int on, int& was_on, float x)
{
  if (on && !was_on) play_buffer(slot, 1, 1, 0.01f);
  if (!on && was_on) stop_buffer(slot);
  if (on) {
    // The limits keep pitch and volume above zero and at most 2, whatever the rate.
    const float k = fltlim(x, 0.01f, 2);
    set_frq_vol(k, k, slot);
  }
  was_on = on;
}

void update_totenergy()
{
  const flit_struct& f = flt[0];
  // Energy per unit mass, kinetic plus potential. Trading speed for height leaves it unchanged, so
  // a pull-up alone does not move the needle.
  const float E = f.v * f.v / 2 + f.y * con.g;
  // The first frame has no previous energy: it counts as steady.
  float r = 0;
  // Dividing by g turns the energy rate into a climb rate: at constant speed, climbing 5 m/s reads
  // about 984 ft/min. A frame of zero length gives 0.
  if (g_have_e && mnw.prd > 0 && con.g > 0) r = (E - g_e_o) / mnw.prd / con.g * con.msctofpm;
  if (!std::isfinite(r)) r = 0;
  g_e_o = E;
  // A non-finite energy is not used as the base for the next frame's difference.
  g_have_e = std::isfinite(E);
  g_rate = r;

  plot_INS_needle(0, 0, totenergy_angle(r), 73);
  // Read before the tones are worked, so switching off stops a sounding tone in this same frame.
  if (bool_but(44, -45, 10, 0)) g_audio = !g_audio;
  if (g_audio) plot_INS_handle(44 * ins_size, -45 * ins_size, 0);

  // Between -10 and 10 ft/min both are 0, and they can't both be 1, so at most one tone is on.
  const int climb = g_audio && r > 10, sink = g_audio && r < -10;
  // The climb tone reaches 1 at 590 ft/min and is held at 2 from 1190 up.
  tone(SND_CLIMB, climb, g_warn_up, (r + 10) / 600);
  // The climb-tone style rises in pitch with the sink rate, the sink-tone
  // style falls with it.
  tone(SND_SINK, sink, g_warn_dn, ins_type == 397 ? (r + 600) / 600 : (10 - r) / 600);
}

// ---------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------

void timer_text(int mode, char out[8])
{
  int a, b;
  if (mode == 1) {
    const float t = msc.locl_time;
    a = (int)(t / 3600);
    // Minutes past the hour: 49500 s gives hour 13 and 825 - 780 = 45, shown as 13:45.
    b = (int)(t / 60 - 60 * (float)a);
  } else {
    // Fractions are dropped once, before the split, so minutes and seconds agree: 125.9 s becomes
    // 125, then 2 and 5.
    const int whole = (int)fltmax2(msc.timr_time, 0);
    a = whole / 60;
    b = whole % 60;
  }
  char n[12];
  // Held to two digits so the text is five characters and fits the buffer; past 99 minutes the
  // minutes stay at 99 while the seconds run on.
  int_to_str(intlim(a, 0, 99), n, 2);
  C_to_C(n, out);
  app_C(out, ":");
  int_to_str(intlim(b, 0, 99), n, 2);
  app_C(out, n);
}

void update_timer(int start_stop, int reset)
{
  if (!esys_working()) return;
  // Commands return before any drawing or button reading, as they may come with no timer being the
  // current instrument. If both are given, the start or stop wins.
  if (start_stop) {
    msc.timer_running = !msc.timer_running;
    return;
  }
  if (reset) {
    msc.timr_time = 0;
    return;
  }
  const int code = ins_type;
  const float y = (code == 343 || code == 344) ? -10 : -25;
  const int dark = code == 343 || code == 345;
  if (bool_but(-15, y, 8, 0)) g_timer_mode = !g_timer_mode;
  // Works only while the stopwatch shows, judged after the mode button above has had its effect.
  if (bool_but(15, y, 8, 0) && g_timer_mode == 0) {
    // One button cycles the stopwatch: start, stop, back to zero.
    if (msc.timer_running) msc.timer_running = 0;
    else if (msc.timr_time != 0) msc.timr_time = 0;
    else msc.timer_running = 1;
  }
  char text[8];
  timer_text(g_timer_mode, text);
  OGL_string(dark ? 0 : 61, -15, 4 * ins_size, text, 9999, dark ? 116 : 114);
}

// ---------------------------------------------------------------------------
// Fuel gauges
// ---------------------------------------------------------------------------

float fuel_round_angle(int t)
{
  const float c = tank_capacity(t);
  const dial::linear_dial& q = dial::kQuantity;
  return c > 0 ? fltlim(dial::linear_angle(q, tank_fuel(t) / c), q.rest, q.rest + q.per) : 0;
}

// Fuel of tank t over its own capacity; -1 without capacity.
static float tank_ratio(int t)
{
  // The negative result marks a missing tank, which an empty one, at 0, must not be mistaken for.
  const float c = tank_capacity(t);
  return c > 0 ? tank_fuel(t) / c : -1;
}

static int next_tank(int t) { return t >= ACF_TANKS - 1 ? 0 : t + 1; }

// Draws one gauge and moves *tank past what it showed, so successive gauges show successive tanks,
// wrapping to 0 after the last. A null pointer draws nothing.
void update_fuel(int* tank)
{
  if (!tank) return;
  int t = intlim(*tank, 0, ACF_TANKS - 1);
  const float s = ins_size;
  switch (ins_type) {
    case 347: update_mini_eng(t); break;
    case 348: plot_INS_needle(0, 0, fuel_round_angle(t), 66); break;
    case 349: {
      OGL_scissors(-20 * s, -40 * s, 42 * s, 80 * s);
      const float rl = tank_ratio(t);
      const dial::linear_dial &L = dial::kFuelPairLeft, &Rt = dial::kFuelPairRight;
      const float px = dial::kFuelPairPivot;
      // The left scale runs backwards, its per being negative, so the limits are passed in the
      // opposite order to the right needle's. A tank without capacity parks its needle at 90, or
      // -90 on the right.
      plot_INS_needle(-px, 0, rl < 0 ? 90 : fltlim(dial::linear_angle(L, rl), L.rest + L.per, L.rest), 51);
      // The pair uses two tanks: starting at 0, it shows 0 and 1 and leaves *tank at 2.
      t = next_tank(t);
      const float rr = tank_ratio(t);
      plot_INS_needle(px, 0, rr < 0 ? -90 : fltlim(dial::linear_angle(Rt, rr), Rt.rest, Rt.rest + Rt.per), 51);
      OGL_scissors_end();
      break;
    }
    case 350:
      // Without power the readout is blank, but the tank still advances below, so later gauges
      // keep their tanks.
      if (esys_working()) OGL_number(61, -19, 0, tank_fuel(t) * con.kgstolbs, 6, 0, 0, 113);
      break;
    default: break;
  }
  *tank = next_tank(t);
}

// ---------------------------------------------------------------------------
// Thermometers
// ---------------------------------------------------------------------------

void update_thermo()
{
  const int code = ins_type;
  if (code == 352 || code == 353) {
    // The index is a placeholder: the two temperature codes read outside air, not an engine.
    update_mini_eng(0);
    return;
  }
  if (code != 351 || !esys_working()) return;
  if (bool_but(25, 0, 8, 0)) g_metric = !g_metric;
  const float c = flt[0].temp_amb_C;
  OGL_number(0, -10, -3, g_metric ? c : thermo_fahrenheit(c), 3, 0, 1, 116);
  OGL_string(0, 10, -3, g_metric ? "C" : "F", 9999, 116);
}
