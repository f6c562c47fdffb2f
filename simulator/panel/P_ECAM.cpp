// P_ECAM.cpp -- the systems display's pages, its selector buttons and the
// rotorcraft screen.
#include "P_ECAM.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "P_GAUGES.h"
#include "P_SPRITE.h"
#include "P_TAPE.h"
#include "P_UPDATE.h"
#include "P_UTILS.h"

// Colour indexes of the display.
enum {
  C_WHITE = 61, C_LIGHT_GREY = 62, C_DARK_GREY = 64, C_GREEN = 66, C_LIGHT_RED = 72, C_RED = 73,
  C_YELLOW = 85, C_PALE_BLUE = 88, C_BLUE = 89,
};
// GEAR_NOSE is the first of three neighbouring gear_deploy slots, 52 to 54, which ecam_gear_word
// tests together.
enum { FONT = 108, GEAR_NOSE = 52 };

// ---------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------

static int g_o_ongrnd;
// Holds the sink rate latched by gyro_screen when the ground flag goes from clear to set, and
// keeps it until the next such change.
static float g_vvi_td;
// Filled while a rotorcraft warning is active and emptied by gyro_screen as soon as none is, so an
// empty text means no warning at the last draw.
static char g_warn_str[KL_STR];

float ecam_touchdown_sink() { return g_vvi_td; }
// Hands out the module's own buffer, not a copy: the text behind the pointer changes with later
// draws of the rotorcraft screen.
const char* ecam_warning_text() { return g_warn_str; }

// Clamps the aircraft's engine count so that loops over per-engine arrays stay within ACF_ENGINES,
// and a negative count reads as none.
static int engines() { return intlim(pln[0].num_engines, 0, ACF_ENGINES); }

static void draw_rows(const ecam_row* r, int n)
{
  // Rows carry absolute positions, so their order only decides what is painted first. The label
  // and its number are separate draws sharing one y, and has_value keeps text-only rows from
  // showing a stray zero.
  for (int i = 0; i < n; i++) {
    OGL_string(r[i].colour, r[i].x, r[i].y, r[i].label, 9999, FONT);
    if (r[i].has_value) OGL_number(r[i].colour, r[i].vx, r[i].y, r[i].value, r[i].digits, r[i].decimals, 0, FONT);
  }
}

static ecam_row text_row(float x, float y, int colour, const char* label)
{
  // The row keeps only the label's pointer, so callers must pass text that outlives the row; the
  // builders here use string literals.
  return {x, y, colour, label, 0, 0, 0, 0, 0};
}
static ecam_row value_row(float x, float y, int colour, const char* label, float vx, float value,
                          int digits, int decimals)
{
  return {x, y, colour, label, 1, vx, value, digits, decimals};
}

// ---------------------------------------------------------------------------
// Engine page
// ---------------------------------------------------------------------------

int ecam_engine_gauges(int code, ecam_gauge* out)
{
  // Looks up the layout of the display code, then walks the engines and appends up to two gauges
  // for each. Nothing is drawn here: engine_page passes the list on to update_eng_asi. A code
  // without a layout gives an empty list.
  const acft_struct& a = pln[0];
  // Upper (or first) and lower (or second) gauge of each layout; 0 none.
  struct layout {
    // Gauge codes for the two positions, whether they are tapes or round dials, and whether the
    // first one is shown only for an engine that drives a propeller or rotor.
    int code, first, second, tape, first_needs_prop;
  };
  static constexpr layout kLayouts[] = {
      {193, 308, 310, 1, 1}, {194, 294, 296, 0, 1}, {195, 308, 312, 1, 1}, {196, 294, 298, 0, 1},
      {197, 309, 313, 1, 0}, {198, 295, 299, 0, 0}, {199, 311, 313, 1, 0}, {200, 297, 299, 0, 0},
      {201, 313, 0, 1, 0},   {202, 299, 0, 0, 0},   {203, 311, 309, 1, 0},
  };
  const layout* L = nullptr;
  for (const layout& l : kLayouts)
    if (l.code == code) L = &l;
  if (!L) return 0;
  const int n = engines();
  int k = 0;
  // Each pass may append two gauges without a further check, so it starts only when two slots are
  // free. The 16 slots therefore serve eight engines with two gauges each.
  for (int e = 0; e < n && k + 2 <= ECAM_GAUGES_MAX; e++) {
    // The engine drives a propeller or rotor.
    const bool p = e < a.num_thrustpoints && a.prop_type[e] != 5;
    // With code 193, an engine that drives no propeller or rotor loses gauge 308 and shows only
    // 310; the second gauge does not move to fill the gap.
    const bool first = L->first && (!L->first_needs_prop || p);
    const float fe = (float)e;
    if (L->tape) {
      // Tapes of one group overlap on a shared scale, their bars 6 units apart. With two engines
      // on code 199, gauge 311 stands at -40 as a bare bar and at -34 with the scale; gauge 313
      // stands at 22 and 28.
      const int mode = e == n - 1 ? ECAM_GAUGE : ECAM_GAUGE_BAR;
      const float x1 = code == CODE_ECAM_JETLINER ? 6 * fe - 60 : 6 * fe - 40;
      const float x2 = code == CODE_ECAM_JETLINER ? 6 * fe : 6 * fe + 22;
      if (first) out[k++] = {L->first, x1, -10, e, mode};
      if (L->second) out[k++] = {L->second, x2, -10, e, mode};
    } else {
      // Dials are whole instruments, so engines stand 72 units apart: two engines give columns at
      // -36 and 36, the first gauge above the second.
      const float x = 72 * fe - 36;
      if (first) out[k++] = {L->first, x, 30, e, ECAM_GAUGE};
      if (L->second) out[k++] = {L->second, x, -35, e, ECAM_GAUGE};
    }
  }
  return k;
}

const char* ecam_gear_word(int* colour)
{
  // Both flags start true and each leg can only clear its own, so a word needs all three legs to
  // agree. One leg at 0.5 clears both and gives the empty in-transit word. The colour is set on
  // every path, so the caller may pass an uninitialised variable.
  const acft_struct& a = pln[0];
  bool down = true, up = true;
  for (int g = GEAR_NOSE; g <= GEAR_NOSE + 2; g++) {
    down &= a.gear_deploy[g] > 0.99f;
    up &= a.gear_deploy[g] < 0.01f;
  }
  if (down) {
    *colour = C_GREEN;
    return "DOWN";
  }
  if (up) {
    *colour = C_LIGHT_RED;
    return " UP ";
  }
  *colour = C_LIGHT_GREY;
  return "";
}

static void engine_page(int code)
{
  // Draws the gauges listed by ecam_engine_gauges. For the jetliner display it then adds a flap
  // bar and the gear word; the other codes end after the gauges.
  ecam_gauge g[ECAM_GAUGES_MAX];
  const int n = ecam_engine_gauges(code, g);
  {
    // The dials' marks, numbers and needles come from one sheet and their
    // labels from another: kept and drawn as two runs, not two draws a dial.
    OGL_quad_runs runs;
    // The calls must stay inside the scope of runs, which does the grouping for as long as it
    // lives.
    for (int i = 0; i < n; i++) update_eng_asi(g[i].code, g[i].x, g[i].y, g[i].engine, g[i].mode);
  }
  if (code != CODE_ECAM_JETLINER) return;
  const flit_struct& f = flt[0];
  // The limit keeps the bar inside its frame. At a ratio of 0.4 the bar is 20 high and starts at
  // 18, so its top stays at 38 while its bottom moves.
  const float r = fltlim(f.flaprat, 0, 1);
  OGL_number(C_LIGHT_GREY, 51, 42, f.flap_def[8], 2, 0, 0, FONT);
  // The bar hangs from 38 and grows downwards as the flaps extend.
  OGL_fillrect(C_LIGHT_GREY, 1, 54, (1 - r) * 50 - 12, 5, r * 50);
  OGL_framerect(C_LIGHT_GREY, 1, 52, -14, 8, 53);
  OGL_string(C_LIGHT_GREY, 45, -24, "FLAP", 9999, FONT);
  int colour;
  const char* word = ecam_gear_word(&colour);
  if (word[0]) OGL_string(colour, 45, -44, word, 9999, FONT);
  OGL_string(C_PALE_BLUE, 45, -54, "GEAR", 9999, FONT);
}

// ---------------------------------------------------------------------------
// Fuel page
// ---------------------------------------------------------------------------

int ecam_fuel_rows(ecam_row* out)
{
  // Builds the rows from top to bottom, summing tank contents and engine flows on the way because
  // the endurance needs both totals. The caller's array must hold the 7 fixed rows plus one for
  // each engine. Without engines the page is empty, tanks included.
  const flit_struct& f = flt[0];
  const int n = engines();
  if (n < 1) return 0;
  static const char* const kTank[3] = {"FUEL 1:          LB", "FUEL 2:          LB", "FUEL 3:          LB"};
  static const char* const kFlow[8] = {"FF #1:           PPH", "FF #2:           PPH", "FF #3:           PPH",
                                       "FF #4:           PPH", "FF #5:           PPH", "FF #6:           PPH",
                                       "FF #7:           PPH", "FF #8:           PPH"};
  const float lb = con.kgstolbs;
  int k = 0;
  float y = 48, fuel = 0, flow = 0;
  for (int t = 0; t < 3; t++, y -= 10) {
    fuel += f.m_fuel[t];
    out[k++] = value_row(-65, y, C_BLUE, kTank[t], -5, f.m_fuel[t] * lb, 6, 0);
  }
  out[k++] = value_row(-65, y, C_BLUE, "FUEL TOT:        LB", -5, fuel * lb, 6, 0);
  // The loop has already moved y below the last tank and the total row used that place, so 20
  // means one step for the total and one for the gap.
  y -= 20;   // one empty line before the flows
  for (int e = 0; e < n; e++, y -= 10) {
    flow += f.ENGN_FF_[e];
    // The flow is held per second, hence the factor 3600: 0.5 kg/s becomes about 3968 pounds per
    // hour.
    out[k++] = value_row(-65, y, C_BLUE, kFlow[e], -5, f.ENGN_FF_[e] * lb * 3600, 6, 0);
  }
  // With every engine stopped the endurance runs far past its digits.
  const float hours = fuel / fltmax2(flow, 0.000001f) / 3600;
  out[k++] = value_row(-65, y, C_BLUE, "ENDURANCE:       HR", -5, hours, 3, 1);
  y -= 10;
  // Hours times knots gives nautical miles at the present speed: 4 hours at 100 m/s, about 194
  // knots, is roughly 778. A standing aircraft shows zero.
  out[k++] = value_row(-65, y, C_BLUE, "RANGE:           NM", -5, hours * f.v * con.msctokts, 5, 0);
  y -= 10;
  out[k++] = value_row(-65, y, C_BLUE, "WEIGHT:          LB", -5, f.m_total * lb, 6, 0);
  return k;
}

// ---------------------------------------------------------------------------
// Flight-control page
// ---------------------------------------------------------------------------

static void fcon_page()
{
  // Draws the fixed frames and scales first, then the coloured surface bars inside them, and the
  // needles last so that they lie on top.
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const int b = C_BLUE;
  OGL_framerect(b, 1, -68, 27, 63, 22);
  OGL_framerect(b, 1, -1, 27, 63, 22);
  OGL_framerect(b, 1, -65, 43, 57, 6);
  OGL_framerect(b, 1, 2, 43, 57, 6);
  OGL_framerect(b, 1, -52, 36, 19, 6);
  OGL_framerect(b, 1, 27, 36, 19, 6);
  OGL_framerect(b, 1, -52, 27, 47, 8);
  OGL_framerect(b, 1, -1, 27, 47, 8);
  static const char* const kName[3] = {"AILERON ", "RUDDER  ", "ELEVATOR"};
  for (int i = 0; i < 3; i++) {
    // Each control takes a block 22 units high, and the needle heights 6, -16 and -38 used below
    // are this t less 9. Changing the spacing here means changing those heights too.
    const float t = 15 - 22 * (float)i;
    OGL_line(b, 1, -70, t, 70, t);
    OGL_line(b, 1, -10, t - 4, 50, t - 4);
    OGL_line(b, 1, -10, t - 6, 50, t - 6);
    for (float x : {-10.0f, 19.0f, 48.0f}) OGL_fillrect(b, 1, x, t - 4, 3, 3);
    OGL_string(b, -67, t - 10, kName[i], 99, FONT);
  }
  // A surface the aircraft lacks, or one that is practically retracted, leaves its frame empty.
  // Slats stay yellow until 0.99 of full travel.
  if (a.slatEQ && f.slatrat > 0.01f) {
    const int c = f.slatrat < 0.99f ? C_YELLOW : C_GREEN;
    OGL_fillrect(c, 1, -63, 45, 54, 3);
    OGL_fillrect(c, 1, 4, 45, 54, 3);
  }
  if (a.flapEQ && f.flaprat > 0.01f) {
    // Flaps are judged against the requested setting, not full travel, so a partial setting turns
    // green once it is within 0.01 of the request.
    const int c = fastfabs(f.flaprat - f.flaprqst) > 0.01f ? C_YELLOW : C_GREEN;
    OGL_fillrect(c, 1, -50, 29, 44, 5);
    OGL_fillrect(c, 1, 1, 29, 44, 5);
  }
  if (a.sbrkEQ && f.sbrkrat > 0.01f) {
    OGL_fillrect(C_GREEN, 1, -50, 38, 16, 3);
    OGL_fillrect(C_GREEN, 1, 29, 38, 16, 3);
  }
  // A control ratio of -1..1 runs from -10 to 50 along its scale; needles
  // are placed in instrument units, so the panel units are unscaled here.
  const float s = ins_size > 0 ? ins_size : 1;
  // The order roll, heading, pitch must match kName's aileron, rudder, elevator, since both are
  // indexed by the same row. A centred control gives 0 * 30 + 20 = 20, the middle of the scale.
  const float c[3] = {f.FC_roll, f.FC_hdng, f.FC_ptch}, y[3] = {6, -16, -38};
  for (int i = 0; i < 3; i++) plot_INS_needle((fltlim(c[i], -1, 1) * 30 + 20) / s, y[i] / s, 0, 53);
}

// ---------------------------------------------------------------------------
// Hydraulic page
// ---------------------------------------------------------------------------

static void hyd_page()
{
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  for (int i = 0; i < 2; i++) {
    const float t = 12 - 18 * (float)i;
    OGL_line(C_WHITE, 1, -70, t - 2, 70, t - 2);
    OGL_line(C_WHITE, 1, -70, t, 70, t);
    // The three colours are painted over one another, widest first. Red therefore shows only
    // outside 23 to 63, and yellow only outside the green band from 38 to 58.
    for (float yy : {t - 4, t - 6}) {
      OGL_line(C_RED, 1, 8, yy, 68, yy);
      OGL_line(C_YELLOW, 1, 23, yy, 63, yy);
      OGL_line(C_GREEN, 1, 38, yy, 58, yy);
    }
  }
  const int n = engines();
  bool p1 = true, p2 = true;
  // A pump counts as working while its engine runs. A single engine answers for both pumps, and
  // with no engines or with engine type 6 neither pump is flagged.
  if (n >= 1 && a.en_type[0] != 6) {
    p1 = f.ENGN_running[0] != 0;
    p2 = n == 1 ? p1 : f.ENGN_running[1] != 0;
  }
  OGL_string(p1 ? C_DARK_GREY : C_RED, -68, 40, "HYDRAULIC PUMP 1", 9999, FONT);
  OGL_string(p2 ? C_DARK_GREY : C_RED, -68, 30, "HYDRAULIC PUMP 2", 9999, FONT);
  OGL_string(rel.RAT_on ? C_YELLOW : C_DARK_GREY, -68, 20, "RAM AIR TURBINE ON", 9999, FONT);
  const float s = ins_size > 0 ? ins_size : 1;
  // The ratio 0 to 1 is spread over 9 to 62, so 0.5 puts the needle at 35.5. Both scales show this
  // one value.
  const float x = fltlim(rel.hyd_rat, 0, 1) * 53 + 9;
  plot_INS_needle(x / s, 0, 0, 53);
  plot_INS_needle(x / s, -18 / s, 0, 53);
}

// ---------------------------------------------------------------------------
// Failure page
// ---------------------------------------------------------------------------

int ecam_fail_rows(ecam_row* out)
{
  // Fills two columns that share the output array, each with its own height counter. Items the
  // aircraft type does not have get no row, and the rows below close up.
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  // The range check lets the row code pass computed indexes; one outside the table reads as not
  // failed.
  auto failed = [&](int i) { return i >= 0 && i < FAILURES && f.fail_stat[i] == FAIL_FAILED; };
  int k = 0;
  float yl = 48, yr = 48;
  auto left = [&](const char* s, bool red) {
    out[k++] = text_row(-68, yl, red ? C_RED : C_DARK_GREY, s);
    yl -= 10;
  };
  auto right = [&](const char* s, bool red) {
    out[k++] = text_row(2, yr, red ? C_RED : C_DARK_GREY, s);
    yr -= 10;
  };
  const bool heli = a.ac_type == 1;
  if (heli) {
    left("VACUUUM", failed(0));
  } else {
    left("AILERONS", failed(9) || failed(10));
    left("ELEVATORS", failed(11) || failed(12));
    left("RUDDERS", failed(13) || failed(14));
    left("L FLAP", failed(18));
    left("R FLAP", failed(19));
    left("SLATS", failed(22));
  }
  if (!a.gear_is_skid) {
    left("NOSE GEAR", failed(24));
    left("LEFT GEAR", failed(25));
    left("RIGHT GEAR", failed(26));
  }
  left("ANTI-ICE", failed(34));
  if (a.ff_hydraulic) left("HYD SYSTEM", failed(37));
  left("S.A.S.", failed(38));
  if (heli) left("TAIL ROTOR", failed(40));
  static const char* const kEng[4] = {"ENGINE #1", "ENGINE #2", "ENGINE #3", "ENGINE #4"};
  static const char* const kOil[4] = {"OIL PRES #1", "OIL PRES #2", "OIL PRES #3", "OIL PRES #4"};
  static const char* const kRev[4] = {"REVERSE #1", "REVERSE #2", "REVERSE #3", "REVERSE #4"};
  // Helicopters list two engines at most and other aircraft four, which keeps the right column
  // within 12 rows and within the name tables.
  const int m = intlim(engines(), 0, heli ? 2 : 4);
  for (int e = 0; e < m; e++) right(kEng[e], failed(42 + e));
  for (int e = 0; e < m; e++) right(kOil[e], failed(58 + e));
  for (int e = 0; e < m; e++) right(kRev[e], failed(74 + e));
  return k;
}

// ---------------------------------------------------------------------------
// Rotorcraft screen
// ---------------------------------------------------------------------------

static float flapping()
{
  // Combines the sideways and fore-and-aft parts into one tilt angle: parts of 3 and 4 give 5.
  const flit_struct& f = flt[0];
  const float a = f.cyclic_ailn_blad_alph[1], e = f.cyclic_elev_blad_alph[1];
  return sqrtf(a * a + e * e);
}

int ecam_gyro_warning()
{
  // Returns the first condition that holds, so the order of the tests is the priority. The codes
  // index kWarning and must stay in step with it.
  const flit_struct& f = flt[0];
  if (!(mnw.elapsed_time > set.warning_suppress_timeout)) return 0;
  const float rotor = f.POINT_tacrad[1], F = flapping();
  const float rpm250 = 250 * con.rpmtorsc, rpm50 = 50 * con.rpmtorsc;
  if (f.POINT_pitch_deg[1] > 6 && rotor < rpm250) return 1;
  // The critical limit has to be tested before the lower one, which would otherwise catch every
  // case. The rotor speed condition keeps a slow or stopped rotor from raising either.
  if (F > 7 && rotor > rpm50) return 2;
  if (F > 6 && rotor > rpm50) return 3;
  // A lowered gear handle is expected from 50 to 80 and a raised one above 130; between those
  // speeds either position is accepted.
  if (f.v_ind >= 50 && f.v_ind <= 80 && set.gear_handle == 0) return 4;
  if (f.v_ind > 130 && set.gear_handle != 0) return 5;
  return 0;
}

static const char* const kWarning[6] = {"", "Collective High", "Flapping Critical", "Flapping Warning",
                                        "Gear Up", "Gear Down"};

int ecam_gyro_rows(int page, ecam_row* out)
{
  // Gathers the values several pages share, then lists the rows of the chosen page. An unknown
  // page returns no rows, not even the sink rate.
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float oil = f.ENGN_oil_press[0];
  const float eng_rpm = f.ENGN_tacrad[0] * con.rsctorpm;
  const float rotor_rpm = f.POINT_tacrad[1] * con.rsctorpm;
  const float anem = f.av * con.msctokts * con.nm_to_sm;
  const float water = f.ENGN_oil_temp[0] * 200;
  int k = 0;
  float y = 40;
  auto row = [&](const char* label, float v, int decimals = 0, int digits = 4) {
    const float L = (float)strlen(label);
    // Characters are 6 units wide. An 18-character label puts a 4-digit number at 44 and a 3-digit
    // one at 50, so the right edges line up; labels must therefore keep their padding.
    out[k++] = value_row(-70, y, C_WHITE, label, -70 + 6 * L + 6 + 6 * (float)(4 - digits), v, digits, decimals);
    y -= 10;
  };
  switch (page) {
    case 0:
      row("Engine RPM        ", eng_rpm);
      row("Oil Pressure      ", oil * 60);
      row("Hi Pressure Fuel  ", oil * 60);
      row("Lo Pressure Fuel  ", oil * 10);
      row("Alternator L Amps ", f.ENGN_bat_amp[0] * 20);
      row("Alternator R Amps ", f.ENGN_bat_amp[0] * 20);
      row("Charging Amps     ", f.ENGN_bat_amp[0] * 40);
      row("Battery Voltage   ", 14);
      break;
    case 1: {
      static const char* const kEgt[8] = {"EGT #1            ", "EGT #2            ", "EGT #3            ",
                                          "EGT #4            ", "EGT #5            ", "EGT #6            ",
                                          "EGT #7            ", "EGT #8            "};
      for (const char* l : kEgt) row(l, f.ENGN_EGT[0] * 1000 + 1000);
      break;
    }
    case 2:
      row("Engine RPM        ", eng_rpm);
      row("Rotor  RPM        ", rotor_rpm);
      row("Spindle F/A       ", f.cyclic_elev_command[1] + a.vertcant[1] - 90, 1);
      row("Spindle S/S       ", f.cyclic_ailn_command[1], 1);
      row("Rotor Torque      ", f.ENGN_TRQ[1] * con.nmtoftlb);
      row("Manifold Pressure ", f.ENGN_MPR[0], 1);
      row("Water Temp        ", water);
      row("Oil Temp          ", f.ENGN_oil_temp[0] * 210);
      break;
    case 3: {
      float tip = f.POINT_tacrad[1] * a.semilen_SEG[1];
      // Keeps the divisor of Mu away from zero when the rotor stands still, while preserving the
      // direction of rotation.
      if (fastfabs(tip) < 0.1f) tip = tip < 0 ? -0.1f : 0.1f;
      row("Airspeed Anem     ", anem);
      row("Rotor Flapping    ", flapping(), 1);
      row("Rotor RPM         ", rotor_rpm);
      row("Spindle Trim Pos %", f.rot_trim * 100, 0, 3);
      row("Rotor Pitch       ", f.POINT_pitch_deg[1], 1);
      row("Mu                ", f.v / tip, 3);
      row("Engine RPM        ", eng_rpm);
      row("Water Temp        ", water);
      break;
    }
    case 4:
      row("Airspeed Anem     ", anem);
      row("Engine RPM        ", eng_rpm);
      row("Engine Power-Trq  ", f.ENGN_power[0] * con.watttohp);
      row("Thrust            ", f.POINT_thrust[0] * con.ntntolbs);
      row("Prop Pitch        ", f.POINT_pitch_deg[0]);
      row("Prop Eff          ", f.POINT_prop_eff[0], 2);
      row("Prop Pressure     ", oil * 60);
      row("Oil pressure      ", oil * 60);
      break;
    default: return 0;
  }
  y -= 10;   // one empty line before the touchdown figure
  row("Sink Rate @ TD fps", g_vvi_td * con.mtrstoft);
  return k;
}

static void gyro_screen()
{
  // Updates the touchdown latch, then shows either the active warning or the value rows, never
  // both. The latch comes first so that a warning cannot make it miss a landing.
  const flit_struct& f = flt[0];
  // Compares with the ground flag of the previous draw, so the rate is taken once per landing. The
  // sign is turned to make sinking positive. The old flag starts clear, so a first draw on the
  // ground latches as well.
  if (f.onground_any && !g_o_ongrnd) g_vvi_td = -f.vh_ind;
  g_o_ongrnd = f.onground_any;

  set.ecam_warning = ecam_gyro_warning();
  if (set.ecam_warning) {
    C_to_C(kWarning[set.ecam_warning], g_warn_str);
    if (mnw.puff05) speakstring(g_warn_str);
    // Renewed on every draw with a warning, so the caution runs out 0.1 after the last one.
    set.master_caution_timeout = msc.totl_time + 0.1f;
    OGL_string(C_WHITE, -70, 40, g_warn_str, 9999, FONT);
    return;
  }
  g_warn_str[0] = 0;
  ecam_row rows[ECAM_ROWS_MAX];
  const int n = ecam_gyro_rows(set.ecam_mode, rows);
  for (int i = 0; i < n; i++)
    plot_CC_ecam(rows[i].x, rows[i].y, rows[i].label, rows[i].value, rows[i].digits, rows[i].decimals);
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void update_ECAM_mode()
{
  if (!esys_working()) return;
  // The selector codes follow the page numbers: 206 is page 0 and 210 is page 4. The click is
  // handled before the light, so a newly chosen page lights up in the same draw.
  const int page = ins_type - CODE_ECAM_SEL_FIRST;
  if (bool_but(0, 0, 10, 0)) set.ecam_mode = page;
  if (set.ecam_mode == page) plot_INS_handle(0, 0, 0);
}

void update_ECAM_display()
{
  if (!esys_working()) return;
  const int code = ins_type;
  if (code >= 193 && code <= 196) {
    // The five buttons lie at -60, -30, 0, 30 and 60. They must be tested before the origin moves,
    // or the click areas would move up with the page.
    for (int p = 0; p < ECAM_PAGES; p++)
      if (bool_but(-60 + 30 * (float)p, -70, 10, 0)) set.ecam_mode = p;
    mnw.win_y += 15;   // the page sits above its button row; the driver restores the origin
  }
  if (code == CODE_ECAM_GYRO) {
    gyro_screen();
    return;
  }
  ecam_row rows[ECAM_ROWS_MAX];
  switch (set.ecam_mode) {
    case ECAM_ENG: engine_page(code); break;
    // The builder runs while the arguments are evaluated, so rows is filled before draw_rows reads
    // it.
    case ECAM_FUEL: draw_rows(rows, ecam_fuel_rows(rows)); break;
    case ECAM_FCON: fcon_page(); break;
    case ECAM_HYD: hyd_page(); break;
    case ECAM_FAIL: draw_rows(rows, ecam_fail_rows(rows)); break;
    default: break;
  }
}
