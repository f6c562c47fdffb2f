// FLTCALC_dump.cpp -- the one-cycle force dump, the running force reports
// and the stability-derivative test, written to cyc ("Aerovant.out").
//
// The dump is a reading aid for aircraft designers: one sub-step of the
// force build-up, every total framed by rules and banners of the bullet
// byte 0xA5 so the blocks stand out in a plain text viewer.  Numbers are
// fixed-point with '.' as the decimal point whatever the locale, so a dump
// reads the same on every machine.  When the report file could not be
// opened (cyc null) every writer here does nothing.
#include "FLTCALC.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "FUNCT.h"

static constexpr int kLineChars = 100;          // rules and banners, before the line end
static constexpr unsigned char kBullet = 0xA5;  // the framing byte, written as one byte

// ===========================================================================
// Writing helpers
// ===========================================================================

static void put_bullets(int n)
{
  for (int k = 0; k < n; k++) fputc(kBullet, cyc);
}

void cyc_rule()
{
  if (!cyc) return;
  put_bullets(kLineChars);
  fputc('\n', cyc);
}

void cyc_open_rule()
{
  if (!cyc) return;
  fputc('\n', cyc);
  cyc_rule();
}

void cyc_banner(const char* title)
{
  if (!cyc) return;
  const int len = (int)strlen(title);
  put_bullets(3);
  fputs(title, cyc);
  // A title too long for the line still gets its three leading bullets and
  // is never cut; the rest of the line is filled only when there is room.
  put_bullets(kLineChars - 3 - len);
  fputc('\n', cyc);
}

void cyc_open_banner(const char* title)
{
  if (!cyc) return;
  fputc('\n', cyc);
  cyc_banner(title);
}

void cyc_ruled_banner(const char* title, int open)
{
  if (open) cyc_open_rule();
  else cyc_rule();
  cyc_banner(title);
  cyc_rule();
}

void cyc_numbered_banner(const char* name, int n)
{
  char title[64];
  snprintf(title, sizeof title, "%s #%2d", name, n);
  cyc_ruled_banner(title, 1);
}

void cyc_text(const char* s)
{
  if (cyc) fputs(s, cyc);
}

void cyc_num(double v, int width, int decimals)
{
  if (!cyc) return;
  char buf[400];   // fixed notation of a float's largest value fits with room to spare
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  int len = (r.ec == std::errc()) ? (int)(r.ptr - buf) : 0;
  for (int k = len; k < width; k++) fputc(' ', cyc);
  fwrite(buf, 1, (size_t)len, cyc);
}

void cyc_int(int v, int width)
{
  if (!cyc) return;
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  int len = (int)(r.ptr - buf);
  for (int k = len; k < width; k++) fputc(' ', cyc);
  fwrite(buf, 1, (size_t)len, cyc);
}

void cyc_val(const char* label, double v, int width, int decimals, const char* unit)
{
  if (!cyc) return;
  fputs(label, cyc);
  cyc_num(v, width, decimals);
  fputs(unit, cyc);
}

// ===========================================================================
// Sub-step dump blocks
// ===========================================================================

void dump_header()
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  const float r2d = con.radtodeg;

  cyc_open_rule();
  cyc_rule();
  put_bullets(3);
  fputs("AT TIME COUNTER ", cyc);
  char cnt[16];
  auto r = std::to_chars(cnt, cnt + sizeof cnt, mnw.cntr);
  const int clen = (int)(r.ptr - cnt);
  for (int k = clen; k < 6; k++) fputc(' ', cyc);
  fwrite(cnt, 1, (size_t)clen, cyc);
  // 75 bullets after a six-wide counter; a longer counter shortens the fill
  // so the line stays 100 characters.
  put_bullets(kLineChars - 3 - 16 - (clen > 6 ? clen : 6));
  fputc('\n', cyc);
  cyc_rule();
  cyc_rule();

  cyc_val("h       =", f.y, 7, 2, " meters.\n");
  cyc_val("rho     =", atm.rho, 7, 4, " kg/cubic meter, density ratio=");
  cyc_val("", atm.crtsig, 7, 4, ".\n");
  // These four carry no field of their own: the four decimals of the line
  // before still hold.
  cyc_val("vx      =", f.vx, 0, 4, "\n");
  cyc_val("vy      =", f.vy, 0, 4, "\n");
  cyc_val("vz      =", f.vz, 0, 4, "\n");
  cyc_val("vh      =", f.vh_ind, 0, 4, "\n");
  cyc_val("mach-1  =", atm.a, 7, 2, " m/s\n");
  cyc_val("airspeed=", f.av, 7, 2, " m/s\n");
  cyc_val("mach    =", f.machno, 7, 4, ".\n");
  cyc_text("\n");
  cyc_val("flight control ptch=", f.FC_ptch, 7, 4, " ratio.\n");
  cyc_val("flight control hdng=", f.FC_hdng, 7, 4, " ratio.\n");
  cyc_val("flight control roll=", f.FC_roll, 7, 4, " ratio.\n");
  cyc_text("\n");
  cyc_val("psi=", f.psi, 7, 2, " deg.\n");
  cyc_val("the=", f.the, 7, 2, " deg.\n");
  cyc_val("phi=", f.phi, 7, 2, " deg.\n");
  cyc_text("\n");
  cyc_val("alpha=", f.Alph, 7, 2, " deg.\n");
  cyc_val("beta =", f.Beta, 7, 2, " deg.\n");
  cyc_text("\n");
  cyc_val("P=", f.Prad * r2d, 7, 2, " deg/second.\n");
  cyc_val("Q=", f.Qrad * r2d, 7, 2, " deg/second.\n");
  cyc_val("R=", f.Rrad * r2d, 7, 2, " deg/second.\n");
  cyc_text("\n");
  cyc_val("y-value of terrain under aircraft      =", env.local_y_cg, 7, 2, " m.\n");
  cyc_val("resting height of aircraft above ground=", pln[0].h_eqlbm, 7, 2, " m.\n");
  cyc_text("\n");

  int n_points = pln[0].num_thrustpoints;
  if (n_points > ACF_ENGINES) n_points = ACF_ENGINES;   // never past the engine tables
  for (int n = 0; n < n_points; n++) {
    cyc_text("current vertcant[");
    cyc_int(n, 0);
    cyc_val("]=", f.vertcant[n], 7, 2, " deg.\n");
    cyc_text("current sidecant[");
    cyc_int(n, 0);
    cyc_val("]=", f.sidecant[n], 7, 2, " deg.\n");
  }

  cyc_val("alpha_use (after prediction)=", stp.alpha_use, 7, 2, " deg.\n");
  cyc_val("beta_use  (after prediction)=", stp.beta_use, 7, 2, " deg.\n");
  cyc_text("\n");
  cyc_val("P_use (after prediction)=", stp.P_use * r2d, 7, 2, " deg/second.\n");
  cyc_val("Q_use (after prediction)=", stp.Q_use * r2d, 7, 2, " deg/second.\n");
  cyc_val("R_use (after prediction)=", stp.R_use * r2d, 7, 2, " deg/second.\n");
}

// An open banner and three labelled values of one field width, two
// decimals and one unit (which carries the line end).
static void three_values(const char* title, const char* la, double a, const char* lb, double b, const char* lc,
                         double c, int width, const char* unit)
{
  cyc_open_banner(title);
  cyc_val(la, a, width, 2, unit);
  cyc_val(lb, b, width, 2, unit);
  cyc_val(lc, c, width, 2, unit);
}

void dump_force_sums()
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  cyc_ruled_banner("GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP", 1);
  three_values("FINAL PROPULSIVE (ENGINE) FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)", "f_axial =",
               f.faxil_prop, "f_side  =", f.fside_prop, "f_normal=", f.fnrml_prop, 10, " N.\n");
  three_values("FINAL GEAR FORCES, ALONG AIRCRAFT AXIS (pos forward/back/up)", "f_axial   =", f.faxil_gear,
               "f_side    =", f.fside_gear, "f_vertical=", f.fnrml_gear, 10, " N.\n");
  three_values("FINAL AERODYNAMIC FORCES, ALONG FLIGHT PATH AXIS (pos forward/back/up)", "f_axial =", f.faxil_aero,
               "f_side  =", f.fside_aero, "f_normal=", f.fnrml_aero, 10, " N.\n");
}

// One world-axis group: the triple is (east, up, south), written east,
// south, up.
static void world_group(const char* title, const float g[3])
{
  three_values(title, "f_east =", g[0], "f_south=", g[2], "f_up   =", g[1], 10, " N.\n");
}

void dump_world_groups(const float prop[3], const float gear[3], const float aero[3])
{
  if (!cyc) return;
  world_group("FINAL PROPULSIVE (ENGINE) FORCES, ALONG GLOBAL AXIS", prop);
  world_group("FINAL GEAR FORCES, ALONG GLOBAL AXIS", gear);
  world_group("FINAL AERODYNAMIC FORCES, ALONG GLOBAL AXIS", aero);
  cyc_open_banner("FORCE TO ACCELERATION");
  // No field of their own: the two decimals of the forces above still hold.
  cyc_val("aircraft mass is ", flt[0].m_total, 0, 2, " kg.\n");
  cyc_val("local gravity is ", atm.g, 0, 2, " m/s.\n");
}

void dump_moments(int after)
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  cyc_ruled_banner(after ? "MOMENT TOTALS, AIRCRAFT AXIS SYSTEM, AFTER ASSYMETRIC FUEL/ENGINE MASS EFFECTS"
                          : "MOMENT TOTALS, AIRCRAFT AXIS SYSTEM, BEFORE ASSYMETRIC FUEL/ENGINE MASS EFFECTS",
                   0);
  // Only the roll moment has a width; pitch and yaw follow it unpadded with
  // the same two decimals.
  cyc_val("   L=", f.L, 10, 2, " N-m, pos right.\n");
  cyc_val("   M=", f.M, 0, 2, " N-m, pos up.\n");
  cyc_val("   N=", f.N, 0, 2, " N-m, pos right.\n");
  cyc_rule();
  cyc_text("\n");
}

void dump_final(float f_east, float f_up, float f_south)
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];

  three_values("FINAL TOTAL FORCES, ALONG GLOBAL AXIS", "f_east =", f_east, "f_up   =", f_up, "f_south=", f_south, 10,
               " N.\n");
  three_values("FINAL TOTAL TOTAL MOMENTS, ABOUT AIRCRAFT AXIS (pos right/up/right)", "L (roll) =", f.L, "M (pitch)=",
               f.M, "N (yaw)  =", f.N, 10, " N-m.\n");

  cyc_open_banner("MASSES TO GET FROM FORCES TO ACCELERATIONS");
  cyc_val("mass    =", f.m_total, 10, 2,
           " kg (ice accretion will change mass and MI if present! ice accretion mass ratio is ");
  cyc_val("", f.frm_ice, 0, 2, " now)\n");
  cyc_val("roll  MI=", (double)a.Jzz_unitmass * f.m_total, 10, 2,
           " kg-m-m... M/mi=accel in RADIANS per sec.\n");
  cyc_val("pitch MI=", (double)a.Jxx_unitmass * f.m_total, 10, 2,
           " kg-m-m... M/mi=accel in RADIANS per sec.\n");
  cyc_val("yaw   MI=", (double)a.Jyy_unitmass * f.m_total, 10, 2,
           " kg-m-m... M/mi=accel in RADIANS per sec.\n");

  three_values("FINAL TOTAL LINEAR ACCELS, ALONG GLOBAL AXIS (pos north/east/up)", "a_x=", f.ax, "a_y=", f.ay, "a_z=",
               f.az, 7, " m/ss.\n");
  three_values("FINAL TOTAL ANGULAR ACCELS, ABOUT AIRCRAFT AXIS (pos right/up/right)", "Pdot (roll) =", f.Pdot,
               "Qdot (pitch)=", f.Qdot, "Rdot (yaw)  =", f.Rdot, 7, " deg/ss.\n");
  three_values("FINAL TOTAL LINEAR VELOCITIES, ALONG GLOBAL AXIS (pos north/east/up)", "v_x=", f.vx, "v_y=", f.vy,
               "v_z=", f.vz, 7, " m/s.\n");
  cyc_text("\n");
}

// ===========================================================================
// Blocks of the propulsion and water-contact stages
// ===========================================================================

// Rocket engine n after its thrust has been added: thrust and the exhaust
// speed it implies, then the running propulsive totals.
void dump_rocket_engine(int n)
{
  if (!cyc || n < 0 || n >= ACF_ENGINES) return;
  const flit_struct& f = flt[0];
  cyc_open_rule();
  put_bullets(3);
  fputs("ROCKET ENGINE #", cyc);
  cyc_int(n + 1, 2);
  put_bullets(80);
  fputc('\n', cyc);
  cyc_rule();
  cyc_val("   Thrust=", f.POINT_thrust[n], 10, 2, " N.\n");
  cyc_val("   Exhaust speed (based on thrust and fuel-flow)=", f.DVinc[n], 7, 2, " m/s.\n");
  propforcerep();
}

// A propulsion group is done ("After all props:\n", "After JATO:\n" ...):
// its line, then the running propulsive totals.
void dump_after_stage(const char* line)
{
  if (!cyc) return;
  cyc_text(line);
  propforcerep();
}

// Title of body n's water-contact points.
void dump_water_contact(int n)
{
  if (!cyc || n < 0 || n >= ACF_PARTS) return;
  cyc_open_rule();
  put_bullets(3);
  fputs(partname[n], cyc);
  fputs(" WATER-CONTACT", cyc);
  put_bullets(72);
  fputc('\n', cyc);
  cyc_rule();
}

// ===========================================================================
// Running force reports
// ===========================================================================

// One seven-line block: a force triple of slot 0 beside the moment totals.
static void force_report(const char* title, float axil, float side, float nrml)
{
  if (!cyc) return;
  const flit_struct& f = flt[0];
  cyc_ruled_banner(title, 0);
  cyc_val("   f_axil=", axil, 10, 2, " N, pos aft,      L=");
  cyc_val("", f.L, 10, 2, " N-m, pos right.\n");
  cyc_val("   f_side=", side, 10, 2, " N, pos right,    M=");
  cyc_val("", f.M, 10, 2, " N-m, pos up.\n");
  cyc_val("   f_nrml=", nrml, 10, 2, " N, pos up,       N=");
  cyc_val("", f.N, 10, 2, " N-m, pos right.\n");
  put_bullets(kLineChars);
  fputs("\n\n", cyc);
}

void aeroforcerep()
{
  const flit_struct& f = flt[0];
  force_report("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS, FLIGHT-PATH AXIS SYSTEM",
               f.faxil_aero, f.fside_aero, f.fnrml_aero);
}

void propforcerep()
{
  const flit_struct& f = flt[0];
  force_report("RUNNING PROPULSIVE FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM",
               f.faxil_prop, f.fside_prop, f.fnrml_prop);
}

void gearforcerep()
{
  const flit_struct& f = flt[0];
  force_report("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM", f.faxil_gear,
               f.fside_gear, f.fnrml_gear);
}

// ===========================================================================
// Stability-derivative test
// ===========================================================================

void stability_apply_offset()
{
  flit_struct& f = flt[0];
  int moved = 0;
  if (msc.stab_ptch_test == 2) {
    msc.stab_ptch_test = 1;
    f.the += 1.0f;
    moved = 1;
  }
  if (msc.stab_hdng_test == 2) {
    msc.stab_hdng_test = 1;
    f.psi += 1.0f;
    if (f.psi >= 360.0f) f.psi -= 360.0f;   // headings stay within 0..360
    moved = 1;
  }
  if (!moved) return;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  const float d2r = con.degtorad;
  f.sinthe = sinf(f.the * d2r);
  f.costhe = cosf(f.the * d2r);
  f.sinpsi = sinf(f.psi * d2r);
  f.cospsi = cosf(f.psi * d2r);
}

void stability_reference(float* Sref, float* Cref)
{
  const acft_struct& a = pln[0];
  const float d2r = con.degtorad;
  int c = 0;
  double S = 0, C = 0;
  for (int n = 8; n <= 15; n++) {
    if (!have_this_part(0, n)) continue;
    const double mean_chord = ((double)a.Croot[n] + a.Ctip[n]) / 2;
    S += cos(a.sweepnow[n] * d2r) * mean_chord * a.semilen_SEG[n];
    C += mean_chord;
    c++;
  }
  *Sref = (float)S;
  *Cref = (c > 0) ? (float)(C / c) : 0.0f;
}

void stability_test()
{
  const int ptch = (msc.stab_ptch_test == 1), hdng = (msc.stab_hdng_test == 1);
  if (!ptch && !hdng) return;
  const flit_struct& f = flt[0];

  float Sref, Cref;
  stability_reference(&Sref, &Cref);
  const double qSc = (double)Sref * Cref * f.Qstatic;
  // The heading result wins when both tests were asked for at once.
  const float moment = hdng ? f.N : f.M;
  const int defined = std::isfinite(qSc) && qSc != 0;
  const double Cm = defined ? moment / qSc : 0;

  if (cyc) {
    cyc_text("\n");
    cyc_rule();
    cyc_val(hdng ? "OK I have offset the heading by exactly 1 degree up (at "
                  : "OK I have offset the pitch by exactly 1 degree up (at ",
             f.v_ind, 7, 2, " KIAS, CG=");
    cyc_val("", f.cgz_ref_to_default, 7, 2,
             " m from ref, pos aft) to find the stability derivative!\n");
    cyc_text("\n");
    cyc_text("The moment M is: M  = Cm * (Sref * Cref * Q).\n");
    cyc_text("Therefore:       Cm =  M / (Sref * Cref * Q).\n");
    cyc_text("\n");
    cyc_val("   M   =", moment, 10, 2, " N*m.     (moment when offset by 1 degree)\n");
    cyc_val("   Sref=", Sref, 10, 2,
             " m*m.     (total wing area of craft, based on all wings, but not stabs)\n");
    cyc_val("   Cref=", Cref, 10, 2,
             " m.       (average chord   of craft, based on all wings, but not stabs)\n");
    cyc_val("   Q   =", f.Qstatic, 10, 2,
             " N/(m*m). (dynamic pressure at current flight condition)\n");
    if (defined) {
      cyc_val("so Cm  =", Cm, 10, 5,
               "          (coefficient of moment on craft when deflected 1 degree from your "
               "trimmed flight)\n");
      cyc_text("\n");
      cyc_val("Since the stability derivative is the coefficient of moment per degree, our "
               "stability derivative is ",
               Cm, 10, 5, "/degree! (or ");
      cyc_val("", Cm * con.radtodeg, 10, 5, "/radian).\n");
    } else {
      // Nothing to divide by: say so rather than print a number that means
      // nothing.
      cyc_text("so Cm  = unknown: there is no wing area (wings, not stabs) or no dynamic "
                "pressure to divide by, so no stability derivative can be found.\n");
      cyc_text("\n");
    }
    cyc_rule();
    cyc_text("\n");
    fflush(cyc);
  }
  msc.stab_ptch_test = 0;
  msc.stab_hdng_test = 0;
}
