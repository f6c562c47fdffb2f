// P_UPDATE.cpp -- the instrument panel: the per-frame driver with its
// dispatch to the instrument handlers, and the instruments the driver draws
// itself.
#include "P_UPDATE.h"

#include <cstring>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "NET_custom.h"
#include "P_DIAL_laws.h"
#include "P_GAUGES.h"
#include "P_SMALL.h"

// Once a frame update_panel walks the aircraft's panel slots in order and publishes each one's
// code, size and origin in ins_type, ins_size and mnw.win_x, win_y. run_slot then maps the code to
// an entry of panel_handlers or to a small routine here. Counters that restart each frame deal
// engines out to successive slots of a kind, so slot order decides which engine a gauge shows. The
// Morse identifier is laid out and played before the slots; caution flags, text and warning lines
// follow them.
int ins_type = -1;
float ins_size = 1;
float panel_org_x = 0;

static void stop_panel_tones() { totenergy_tones_off(); }

// Filled by position, so the order must follow the members of panel_handlers_struct; two swapped
// entries with the same signature would still compile.
const panel_handlers_struct panel_handlers_default = {
    update_dashbool, update_rhe, update_econs, update_flaps, update_trims, update_airspeed,
    update_AOA, update_arthoriz, update_altitude, update_compass, update_DG_HSI, update_VVI,
    update_VOR_GS, update_RMI_ADF, update_EFIS_element, update_EFIS_map, update_orb_prim,
    update_orb_horz, update_orb_vert, update_HITS, update_EFIS_mode, update_ECAM_display,
    update_ECAM_mode, update_rad_audiopanel, update_navcomadf, update_GPS, update_DME,
    update_xpndr, update_otto, update_eng_asi, get_next_eng, update_mini_eng, update_strikemap,
    update_radalt, update_totenergy, update_timer, update_fuel, update_thermo, update_annunciator,
    update_FMS, update_cabin_press, stop_panel_tones,
};
panel_handlers_struct panel_handlers = panel_handlers_default;

// ---------------------------------------------------------------------------
// Per-frame counters
// ---------------------------------------------------------------------------

// Engine counters, one per code or code group, in this order.
enum {
  // Two runs are reached by offset and must keep their order: the five from EC_EGT answer codes
  // 324 to 328, the seven from EC_ANN_FUEL_PRESS codes 360 to 366. Code 326 is EC_EGT + 2,
  // EC_OIL_PRESS.
  EC_FADEC, EC_GENERATOR, EC_INVERTER, EC_FUELPUMP, EC_STARTER, EC_IDLE, EC_AMMETER, EC_IGNITER,
  EC_THROTTLE, EC_PROP, EC_MIXTURE, EC_HEAT, EC_COWL, EC_EGT, EC_OIL_QUAN, EC_OIL_PRESS,
  EC_OIL_TEMP, EC_GEN_LOAD, EC_BATT_VOLT, EC_ANN_FUEL_PRESS, EC_ANN_OIL_PRESS, EC_ANN_OIL_TEMP,
  EC_ANN_INVERTER, EC_ANN_GENERATOR, EC_ANN_CHIP, EC_ANN_FIRE, EC_ANN_IGNITION, ENGINE_COUNTERS
};
static_assert(ENGINE_COUNTERS == 27);

// Gear parts are numbered 52 to 56. The fourteen quantity counters are two sets of seven: the
// first for codes 294 to 321, the second for 404 to 410.
enum { GEAR_FIRST = 52, GEAR_LAST = 56, QUANTITY_COUNTERS = 14 };

struct panel_counters {
  int engine[ENGINE_COUNTERS];
  int gear;
  int attitude, heading, hits;
  int quantity[QUANTITY_COUNTERS];
  int fuel;
};

static void reset_counters(panel_counters& c)
{
  for (int& e : c.engine) e = 0;
  c.gear = GEAR_FIRST;
  c.attitude = c.heading = c.hits = 0;
  for (int& q : c.quantity) q = -1;
  c.fuel = 0;
}

// The counter's engine now, then the next one; an aircraft without engines
// keeps every counter at 0.
static int next_engine(int& counter)
{
  const int e = counter;
  const int n = pln[0].num_engines;
  // With two engines, successive slots get 0, 1, 0, 1. The clamp below keeps the index inside the
  // engine arrays whatever num_engines says.
  counter = n >= 1 ? (counter + 1) % n : 0;
  return intlim(e, 0, ACF_ENGINES - 1);
}

static int next_gear(int& counter)
{
  const int g = counter;
  counter = counter >= GEAR_LAST ? GEAR_FIRST : counter + 1;
  return g;
}

static int next_alternate(int& counter)
{
  const int v = counter;
  counter = 1 - counter;
  return v;
}

// Engine counter of the per-engine codes; -1 for codes without one.
static int engine_counter_of(int code)
{
  // Codes listed together share one counter, so on a twin a 47 lever followed by a 48 lever gets
  // engine 0 and then engine 1.
  switch (code) {
    case 9: return EC_FADEC;
    case 31: return EC_GENERATOR;
    case 32: return EC_INVERTER;
    case 33: return EC_FUELPUMP;
    case 34: case 35: case 36: return EC_STARTER;
    case 411: return EC_IDLE;
    case 413: return EC_AMMETER;
    case 447: return EC_IGNITER;
    case 47: case 48: return EC_THROTTLE;
    case 49: case 50: return EC_PROP;
    case 51: case 52: return EC_MIXTURE;
    case 53: case 54: return EC_HEAT;
    case 55: return EC_COWL;
    case 324: case 325: case 326: case 327: case 328: return EC_EGT + (code - 324);
    case 412: return EC_BATT_VOLT;
    case 386: return EC_ANN_IGNITION;
    default: break;
  }
  if (code >= 360 && code <= 366) return EC_ANN_FUEL_PRESS + (code - 360);
  return -1;
}

// ---------------------------------------------------------------------------
// Instruments the driver draws itself
// ---------------------------------------------------------------------------

void clock_hands(float t, float out[3])
{
  // Works in degrees from the seconds of the day: 5430 s, or 1:30:30, gives 45.25, 183 and 180.
  // The hour is not folded to twelve, so 15:00 gives 450, a full turn past 90 and the same
  // direction.
  const float h = t / 3600;
  const float H = truncf(h);
  const float m = t / 60 - 60 * H;
  const float M = truncf(m);
  const float s = t - 3600 * H - 60 * M;
  out[0] = h * 360 / 12;
  out[1] = m * 360 / 60;
  out[2] = s * 360 / 60;
}

static void draw_clock(int code)
{
  const float t = msc.locl_time;
  if (code == 342) {
    const int d = msc.locl_date_jan1, n = d / 30;
    const float H = truncf(t / 3600), M = truncf(t / 60 - 60 * H);
    OGL_number(61, -12, 11, (float)(n + 1), 2, 0, 0, 115);
    OGL_number(61, 2, 11, (float)(d - 30 * n + 1), 2, 0, 0, 115);
    OGL_number(61, -12, -22, H, 2, 0, 0, 115);
    OGL_number(61, 2, -22, M, 2, 0, 0, 115);
  }
  float a[3];
  clock_hands(t, a);
  plot_INS_needle(0, 0, a[0], 50);
  plot_INS_needle(0, 0, a[1], 51);
  plot_INS_needle(0, 0, a[2], 52);
}

static float g_old_v_ind;
// Without this flag the first frame would measure its change from 0 and could throw the trend line
// to its limit.
static bool g_have_old_v_ind;

static void draw_speed_trend()
{
  const flit_struct& f = flt[0];
  if (!g_have_old_v_ind) {
    g_old_v_ind = f.v_ind;
    g_have_old_v_ind = true;
  }
  // A zero frame time gives no trend instead of a division by zero. At size 1 the line is 4 units
  // long per unit of speed gained each second, so 10 a second draws 40 and anything past 15.5
  // stays at 62.
  const float r = mnw.prd > 0 ? (f.v_ind - g_old_v_ind) / mnw.prd : 0;
  g_old_v_ind = f.v_ind;
  const float L = fltlim(r * 4 * ins_size, -62 * ins_size, 62 * ins_size);
  OGL_line(85, 1, 0, 0, 0, L);
  OGL_line(85, 1, -4, L, 4, L);
}

static void draw_water()
{
  const float C = pln[0].m_jettison, q = flt[0].m_jettison;
  const dial::linear_dial& d = dial::kQuantity;
  // A zero capacity would divide by zero, so the needle goes to 0; otherwise it is held to the
  // dial's span from rest.
  const float angle = C == 0 ? 0 : fltlim(dial::linear_angle(d, q / C), d.rest, d.rest + d.per);
  plot_INS_needle(0, 0, angle, 66);
}

static void draw_hour_meter()
{
  const size_t L = strlen(set.plane_path[0]);
  // The path length picks an entry of rand_rat as the starting reading, so aircraft whose paths
  // are equally long share one; running time then adds 10 for each hour, which is tenths.
  const float v = rand_rat[L % 1000] * 1000 + mnw.elapsed_time / 360;
  plot_solid_tape_group(-15, -6, v, 4);
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

// Codes that only have a static face, or whose handler is the switch
// family's in panel mode.
static bool is_switch(int code)
{
  // run_slot asks this before anything else, so a code listed here never reaches the ranges below
  // it, and a new switch code has to be added here as well as in update_dashbool.
  return (code >= 1 && code <= 38) || code == 369 || code == 370 ||
         (code >= 387 && code <= 389) || (code >= 393 && code <= 396) || code == 398 ||
         code == 403 || code == 411 || code == 413 || (code >= 414 && code <= 417) ||
         (code >= 422 && code <= 433) || code == 436 || code == 438 || code == 439 ||
         code == 446 || code == 447;
}

// Runs slot s's handler (the origin is at its centre).
static void run_slot(int s, panel_counters& c)
{
  const panel_handlers_struct& h = panel_handlers;
  const int code = ins_type;
  const int ec = engine_counter_of(code);
  flit_struct& f = flt[0];

  if (is_switch(code)) {
    if (code == 36) {   // hold-to-start, drawn here
      const int e = next_engine(c.engine[ec]);
      if (bool_but(0, 0, 10, 1) && esys_working()) set.start_dur[e] = 2 * mnw.prd;
    } else if (code == 22 || code == 23) {
      h.dashbool(-1, next_gear(c.gear));
    } else {
      h.dashbool(-1, ec >= 0 ? next_engine(c.engine[ec]) : 0);
    }
    return;
  }
  if (code >= 294 && code <= 321) {
    // Four blocks of seven codes share seven counters: 294, 301, 308 and 315 all draw on counter
    // 0.
    const int e = h.get_next_eng(&c.quantity[(code - 294) % 7]);
    h.eng_asi(code, 0, 0, e, 0);
    return;
  }
  if (code >= 404 && code <= 410) {
    h.mini_eng(h.get_next_eng(&c.quantity[7 + code - 404]));
    return;
  }
  if (code >= 47 && code <= 61) {
    h.econs(ec >= 0 ? next_engine(c.engine[ec]) : 0, pln[0].ins_dely[s]);
    return;
  }
  // ec goes unchecked in this line and the next because engine_counter_of knows all their codes; a
  // code added here but not there would index the counters with -1.
  if ((code >= 324 && code <= 328) || code == 412) { h.mini_eng(next_engine(c.engine[ec])); return; }
  if ((code >= 360 && code <= 366) || code == 386) { h.annunciator(next_engine(c.engine[ec])); return; }
  if ((code >= 90 && code <= 93) || code == 448) { h.arthoriz(next_alternate(c.attitude)); return; }
  if (code >= 109 && code <= 121) { h.DG_HSI(next_alternate(c.heading)); return; }
  if (code == 191) { h.HITS(next_alternate(c.hits)); return; }
  if (code >= 215 && code <= 230) {
    static constexpr int kRadio[8][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0},
                                         {0, 1, 1, 0}, {1, 1, 1, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    // Codes come in pairs, one row to a pair, and the last argument tells the two apart: 220 takes
    // row 2 with 1.
    const int* r = kRadio[(code - 215) / 2];
    h.navcomadf(r[0], r[1], r[2], r[3], (code - 215) % 2);
    return;
  }
  if ((code >= 39 && code <= 46) || code == 375) { h.rhe(); return; }
  if (code >= 62 && code <= 65) { h.flaps(); return; }
  if (code >= 66 && code <= 73) { h.trims(-1); return; }
  if (code >= 74 && code <= 88) { h.airspeed(); return; }
  if (code == 89 || code == 378 || code == 437) { h.AOA(); return; }
  if (code >= 94 && code <= 100) { h.altitude(); return; }
  if (code >= 106 && code <= 108) { h.compass(); return; }
  if ((code >= 122 && code <= 130) || code == 440) { h.VVI(); return; }
  if (code == 131 || code == 132) { h.VOR_GS(code - 131); return; }
  if (code >= 133 && code <= 156) { h.RMI_ADF(); return; }
  if (code >= 166 && code <= 184) { h.EFIS_element(); return; }
  if ((code >= 185 && code <= 187) || (code >= 371 && code <= 373) || code == 331 || code == 333) {
    h.EFIS_map();
    return;
  }
  if (code >= 193 && code <= 205) { h.ECAM_display(); return; }
  if (code >= 206 && code <= 210) { h.ECAM_mode(); return; }
  if ((code >= 242 && code <= 293) || (code >= 399 && code <= 402) || (code >= 441 && code <= 444)) {
    h.otto();
    return;
  }
  if (code >= 343 && code <= 346) { h.timer(0, 0); return; }
  if (code >= 347 && code <= 350) { h.fuel(&c.fuel); return; }
  if (code >= 351 && code <= 353) { h.thermo(); return; }
  if ((code >= 355 && code <= 359) || code == 367 || code == 376) { h.annunciator(0); return; }
  if (code >= 380 && code <= 385) { update_rocket(0, 0, 2 * mnw.prd); return; }
  if (code >= 418 && code <= 421) { h.cabin_press(); return; }
  switch (code) {
    case 0: OGL_string(8, -16, -4, pln[0].tailnum, 9999, 103); return;
    case 101: plot_INS_needle(0, 0, f.turnrate_roll + 90, 24); return;
    case 102: plot_INS_needle(0, 0, f.turnrate_noroll, 25); return;
    case 103: case 104: case 105: plot_INS_handle(-f.slip * ins_size, 0, 0); return;
    case 188: h.orb_prim(); return;
    case 189: h.orb_horz(); return;
    case 190: h.orb_vert(); return;
    case 192: h.EFIS_mode(); return;
    case 211: case 212: h.rad_audiopanel(); return;
    case 213: case 214:
      if (nav.OM_lit) plot_INS_handle(-11 * ins_size, 0, 0);
      if (nav.MM_lit) plot_INS_handle(0, 0, 1);
      if (nav.IM_lit) plot_INS_handle(11 * ins_size, 0, 2);
      return;
    case 231: h.navcomadf(0, 1, 1, 1, 1); return;
    case 232: case 233: case 234: h.GPS(0); return;
    case 235: case 236: case 237: case 238: h.DME(); return;
    case 239: case 240: case 241: h.xpndr(0); return;
    case 322: case 323: h.eng_asi(code, 0, 0, 0, 0); return;
    case 329: plot_INS_needle(0, 0, dial::linear_angle(dial::kGMeter, f.g_nrml), 74); return;
    // There is a mark every half g, but tape_label passes over the halves, so just whole values
    // are numbered. The window of -999 keeps the labels at the centre, and 20 units per g shows
    // about 2.85 g each way at size 1.
    case 330: plot_clear_tape(0, 7, -13, 9, 0, 57 * ins_size, -999, f.g_nrml, 0.5f, 1, 20, 8, 0, 108); return;
    case 332: h.strikemap(); return;
    case 334: case 335: case 336: h.radalt(); return;
    case 337: case 397: h.totenergy(); return;
    case 338: plot_INS_needle(0, 0, dial::linear_angle(dial::kSuction, f.vacuum), 67); return;
    case 339:
      if (esys_working() && f.stallwarning) plot_INS_handle(0, 0, 0);
      return;
    case 340: case 341: case 342: draw_clock(code); return;
    case 354: draw_hour_meter(); return;
    case 368: h.annunciator(-1); return;
    case 374: case 390: h.FMS(); return;
    case 377:
      if (bool_but(0, 0, 10, 0)) nav.marker_audio_working = 0;
      return;
    case 379:
      if (bool_but(0, 0, 10, 0)) nav.gear_audio_working = 0;
      return;
    case 435: h.HITS(0); return;
    case 445: draw_speed_trend(); return;
    case 449: draw_water(); return;
    default: return;   // static faces only: 157-165, 391, 392, 434
  }
}

// ---------------------------------------------------------------------------
// Vacuum timing and the Morse identifier
// ---------------------------------------------------------------------------

static int g_type_snd[MORSE_ELEMENTS];
static float g_time_snd[MORSE_ELEMENTS];
// Set by morse_schedule and cleared by morse_play, so one identifier finishes before the next is
// laid out.
static int g_id_in_prog;

// International Morse code of A..Z, '.' a dot and '-' a dash.
static const char* const kMorse[26] = {
    ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",   ".---", "-.-",  ".-..", "--",
    "-.",   "---",  ".--.", "--.-", ".-.", "...",  "-",    "..-",  "...-", ".--",  "-..-", "-.--", "--.."};

const int* morse_types() { return g_type_snd; }
const float* morse_times() { return g_time_snd; }
int morse_in_progress() { return g_id_in_prog; }

static void vacuum_timing()
{
  const flit_struct& f = flt[0];
  const bool failed_vac = f.fail_stat[FAIL_VACUUM] == FAIL_FAILED;
  // While there is no suction the start time keeps moving with the clock, so it freezes when
  // suction returns and marks that moment; the stop time works the other way round. At exactly
  // 0.25 in a working system neither moves.
  if (f.vacuum < 0.25f || failed_vac) nav.vac_start_time = msc.totl_time;
  if (f.vacuum > 0.25f && !failed_vac) nav.vac_stop_time = msc.totl_time;
}

static void morse_schedule()
{
  if (!avio_working() || g_id_in_prog) return;
  const int i = nav.audio_out;
  if (i < 0 || i > 5 || i == 4 || nav.type[i] == 0) return;
  g_id_in_prog = 1;
  g_time_snd[0] = msc.totl_time;
  // Clears leftovers, so elements beyond this identifier's last are silent when morse_play scans
  // the whole array.
  for (int& t : g_type_snd) t = MORSE_QUIET;
  int k = 0;
  const char* id = nav.nav_id[i];
  bool ended = false;
  for (int c = 0; c < 4; c++) {
    // Past the terminator no more characters are read, but the loop still lays down a gap for each
    // of the four places. SEA takes 3 + 1 + 2 sounds and four gaps, 10 elements; four letters of
    // four sounds need 20, which MORSE_ELEMENTS must hold.
    const char ch = ended ? 0 : id[c];
    if (ch == 0) ended = true;
    if (ch >= 'A' && ch <= 'Z')
      for (const char* e = kMorse[ch - 'A']; *e; e++, k++) {
        if (*e == '.') add_dot(g_type_snd, g_time_snd, k);
        else add_das(g_type_snd, g_time_snd, k);
      }
    add_qui(g_type_snd, g_time_snd, k);
    k++;
  }
}

static void morse_play()
{
  if (!g_id_in_prog) return;
  for (int k = 0; k < MORSE_ELEMENTS; k++) {
    if (g_type_snd[k] == MORSE_QUIET || !(g_time_snd[k] < msc.totl_time)) continue;
    play_buffer(g_type_snd[k] == MORSE_DOT ? 42 : 43, 0, 1.0f, 1.0f);
    g_type_snd[k] = MORSE_QUIET;
  }
  // Five seconds after its first element the identifier is over; the next frame's morse_schedule,
  // which runs before this, may start it again.
  if (msc.totl_time > g_time_snd[0] + 5) g_id_in_prog = 0;
}

// ---------------------------------------------------------------------------
// Warning lines
// ---------------------------------------------------------------------------

static void warning_lines()
{
  if (!set.warn_text || net.use_ip[10]) return;
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  bool carb_ice = false, gear_failed = false;
  for (int e = 0; e < intlim(a.num_engines, 0, ACF_ENGINES); e++) carb_ice |= f.ENGN_crbice[e] > 0.01f;
  // Failure entries of the gear lie 23 below the part numbers, so parts 52 to 56 use 29 to 33;
  // gear not fitted is left out.
  for (int g = GEAR_FIRST; g <= GEAR_LAST; g++) gear_failed |= a.part_eq[g] && f.fail_stat[g - 23] == FAIL_FAILED;
  const struct {
    bool shown;
    int colour, line;
  } kLines[9] = {
      {set.disk_out != 0, 66, txt(378)}, {f.frm_ice > 0, 85, txt(379)},     {f.over_g != 0, 85, txt(380)},
      {f.over_vne != 0, 85, txt(381)},   {f.over_vfe != 0, 85, txt(382)},   {f.over_vle != 0, 85, txt(383)},
      {carb_ice, 85, txt(384)},          {gear_failed, 85, txt(385)},       {mnw.track_net != 0, 85, txt(517)},
  };
  // Each warning keeps its own row, so lit ones do not move when others go out: carburettor ice, k
  // = 6, is at 738 - 60 = 678.
  for (int k = 0; k < 9; k++)
    if (kLines[k].shown) OGL_string(kLines[k].colour, 898, 738 - 10 * (float)k, mnw.text[kLines[k].line], 9999, 104);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

void update_panel()
{
  vacuum_timing();
  morse_schedule();
  morse_play();

  panel_counters c;
  reset_counters(c);
  const acft_struct& a = pln[0];
  panel_org_x = mnw.win_x;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    const int code = a.ins_type[s];
    if (code < 0 || code >= INS_TYPES) continue;
    ins_type = code;
    ins_size = a.ins_size[s];
    // Kept and put back rather than subtracted, so rounding or a handler that moves the origin
    // cannot shift the slots after it.
    const float keep_x = mnw.win_x, keep_y = mnw.win_y;
    mnw.win_x += a.ins_x[s];
    mnw.win_y += a.ins_y[s];
    run_slot(s, c);
    mnw.win_x = keep_x;
    mnw.win_y = keep_y;
  }
  ins_type = -1;
  ins_size = 1;

  if (msc.totl_time > set.master_caution_timeout + 1) {
    set.master_accept_working = 1;
    set.master_caution_working = 1;
  }
  handle_TEXT(1);
  handle_NEED(1);
  warning_lines();
  xpndr_without_head();
}

void panel_not_drawn()
{
  // No slot runs on this path, so no handler gets the chance to stop a tone that was left
  // sounding.
  panel_handlers.tones_off();
  xpndr_without_head();
}
