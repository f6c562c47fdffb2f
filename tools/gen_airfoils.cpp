// gen_airfoils.cpp -- the default airfoils of the program's "Airfoils"
// folder, written with the suite's own airfoil writer so that they are
// exactly what the airfoil editor would save.
//
// Usage: gen_airfoils AIRFOILS_DIR
//
// Each section is described by the figures published for it: lift-curve
// slope, zero-lift angle, maximum lift and the angle where it is reached,
// minimum drag and the lift coefficient where it occurs, and the quarter-
// chord moment of the attached-flow range.  The remaining curve parameters
// (how the lift rounds over into the stall and falls after it, how fast the
// drag rises, the moment beyond the stall) are shape choices of this program
// and say so where they are made.
//
// Published sources of the section figures:
//   [TWS]  I. H. Abbott and A. E. von Doenhoff, "Theory of Wing Sections",
//          Dover, 1959: Appendix IV section data, smooth surface, Reynolds
//          number 6 million, angles from the chord line.  Figures read from
//          the lift, drag and moment plots.
//   [R502] A. Silverstein, "Scale Effect on Clark Y Airfoil Characteristics
//          from NACA Full-Scale Wind-Tunnel Tests", NACA Report 502, 1934:
//          section figures corrected to infinite aspect ratio, Reynolds
//          number about 3 million, angles from the chord line.
//   [Korn] The drag-divergence Mach number at zero lift of every section is
//          the Korn relation M = k - t/c, with k = 0.87 for conventional
//          sections and 0.95 for supercritical ones; the flight model lowers
//          it with lift.
//   [SP]   The sailplane section is no one measured airfoil either: round
//          figures typical of 17 % laminar sailplane sections at their
//          Reynolds number of about 1.5 million (a lift slope near 0.105 a
//          degree, zero lift near -5 degrees, cl max about 1.65, a low-drag
//          bucket near 0.006 reaching from cl 0.35 to 1.15 and a quarter-chord
//          moment near -0.08).
//   [SC]   The transonic airliner section is no one measured airfoil: round
//          figures typical of 12 % supercritical sections at airliner
//          Reynolds numbers (a lift slope near 0.11 a degree, zero lift near
//          -3.5 degrees from their aft camber, cl max about 1.6 and a
//          quarter-chord moment near -0.09), with the drag of a production
//          wing's surface (about 0.0075 over the cruise lift range) rather
//          than that of a smooth wind-tunnel model.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "KL_FOILS.h"
#include "KL_TYPES.h"

// The framework wants a program behind it; this one has no window.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

struct Section {
  const char* file;       // file name in the "Airfoils" folder
  float re_millions;      // Reynolds number of the data, millions
  float thickness;        // thickness over chord
  float slope;            // lift-curve slope, per degree
  float alpha_zero;       // zero-lift angle, degrees
  float cl_max;           // maximum lift coefficient
  float alpha_stall;      // angle of maximum lift, degrees
  float cd_min;           // minimum drag coefficient (the bottom of the bucket, if any)
  float cd_min_cl;        // lift coefficient of minimum drag
  float cm_quarter;       // quarter-chord moment coefficient, attached flow
  // Shape choices (not published figures):
  float cd_at_10;         // drag at 10 degrees, read off the polar near that lift
  float drop_at_stall;    // lift lost at once at the stall: large for a sharp leading-edge stall
  float drop_to_20;       // further loss to 20 degrees
  float bucket_width;     // low-drag bucket of a laminar section, lift coefficient (0 none)
  float bucket_depth;     // how far the bucket bottom lies below the turbulent curve
  float korn;             // Korn factor: drag divergence at zero lift is korn - thickness
};

const Section kSections[] = {
  // Clark Y, 11.7 % [R502]: slope 0.100/deg, zero lift at -3.6 deg, cl max
  // 1.55 at 15 deg, cd min 0.0085 at cl 0.25, cm -0.080.  A gentle
  // trailing-edge stall, which is what a propeller blade wants.
  {"Clark-Y (good propeller).afl", 3.0f, 0.117f, 0.100f, -3.6f, 1.55f, 15.0f, 0.0085f, 0.25f,
   -0.080f, 0.0150f, 0.05f, 0.25f, 0, 0, 0.87f},
  // NACA 2412 [TWS]: slope 0.105/deg, zero lift at -2.0 deg, cl max 1.65 at
  // 16 deg, cd min 0.0060 at cl 0.15, cm -0.047.
  {"NACA 2412 (popular).afl", 6.0f, 0.12f, 0.105f, -2.0f, 1.65f, 16.0f, 0.0060f, 0.15f, -0.047f,
   0.0120f, 0.05f, 0.30f, 0, 0, 0.87f},
  // NACA 0009 [TWS]: slope 0.108/deg, zero lift at 0, cl max 1.32 at 14 deg,
  // cd min 0.0052 at cl 0, cm 0.  The thin nose stalls more abruptly.
  {"NACA 0009 (symmetrical).afl", 6.0f, 0.09f, 0.108f, 0.0f, 1.32f, 14.0f, 0.0052f, 0.0f, 0.0f,
   0.0115f, 0.30f, 0.25f, 0, 0, 0.87f},
  // NACA 4415, the thicker cambered section [TWS]: slope 0.105/deg, zero lift
  // at -4.0 deg, cl max 1.60 at 14 deg, cd min 0.0065 at cl 0.40, cm -0.090.
  {"NACA 4415 (thick cambered).afl", 6.0f, 0.15f, 0.105f, -4.0f, 1.60f, 14.0f, 0.0065f, 0.40f,
   -0.090f, 0.0135f, 0.03f, 0.25f, 0, 0, 0.87f},
  // NACA 65(2)-415, the laminar section [TWS]: slope 0.108/deg, zero lift at
  // -2.6 deg, cl max 1.60 at 16 deg, cd min 0.0042 in the bucket from cl 0.2
  // to 0.6 (centre 0.4), cm -0.060.
  {"NACA 65(2)-415 (laminar).afl", 6.0f, 0.15f, 0.108f, -2.6f, 1.60f, 16.0f, 0.0042f, 0.40f,
   -0.060f, 0.0125f, 0.10f, 0.30f, 0.40f, 0.0025f, 0.87f},
  // A 17 % laminar sailplane section [SP]: slope 0.105/deg, zero lift at
  // -5.0 deg, cl max 1.65 at 14 deg, cd min 0.0060 in the bucket from cl
  // 0.35 to 1.15 (centre 0.75), cm -0.080.
  {"Sailplane 17 (laminar).afl", 1.5f, 0.17f, 0.105f, -5.0f, 1.65f, 14.0f, 0.0060f, 0.75f,
   -0.080f, 0.0150f, 0.08f, 0.30f, 0.80f, 0.0040f, 0.87f},
  // A 12 % supercritical section for the transonic cruise of an airliner
  // [SC]: slope 0.110/deg, zero lift at -3.5 deg, cl max 1.60 at 15 deg,
  // cd min 0.0075 at cl 0.45 rising slowly either side, cm -0.090, drag
  // divergence at zero lift 0.95 - 0.12 = 0.83 [Korn].
  {"Supercritical 12 (transonic).afl", 20.0f, 0.12f, 0.110f, -3.5f, 1.60f, 15.0f, 0.0075f, 0.45f,
   -0.090f, 0.0115f, 0.08f, 0.30f, 0, 0, 0.95f},
  // NACA 64A010, the high-speed symmetrical section [TWS]: slope 0.110/deg,
  // zero lift at 0, cl max 1.23 at 13 deg, cd min 0.0040 at cl 0, cm 0.  The
  // flight model flies it above Mach 1 as a double wedge of its thickness.
  {"NACA 64A010 (supersonic).afl", 6.0f, 0.10f, 0.110f, 0.0f, 1.23f, 13.0f, 0.0040f, 0.0f, 0.0f,
   0.0120f, 0.25f, 0.25f, 0.30f, 0.0015f, 0.87f},
};

// Puts one section into slot 0, part 0, root, first set, and generates its
// tables.  Returns false when the figures cannot make a rounded stall.
bool fill_section(const Section& s)
{
  memset(&afl[0], 0, sizeof afl[0]);
  airf_struct& f = afl[0];
  f.re_num[0][0][0] = s.re_millions;
  f.t_rat[0][0][0] = s.thickness;
  f.mach_div[0][0][0] = s.korn - s.thickness;   // [Korn]
  f.clM[0][0][0] = s.slope;
  f.clB[0][0][0] = -s.alpha_zero * s.slope;

  const float clB = f.clB[0][0][0];
  const float L10p = clB + 10 * s.slope;
  if (!(s.cl_max > L10p) || !(s.alpha_stall > 10) || !(s.alpha_stall < 20)) return false;
  // The lift leaves the straight line at 10 degrees with the straight line's
  // slope and rounds over to cl max at the stall angle: the power that
  // matches the two slopes.  Above 1 the top is round.
  f.Lpow = s.slope * (s.alpha_stall - 10) / (s.cl_max - L10p);
  if (!(f.Lpow > 1)) return false;
  f.Lstall = s.cl_max;
  f.almax = s.alpha_stall;
  f.almin = -s.alpha_stall;   // the negative stall as far from zero as the positive one
  f.Ldrop1 = s.drop_at_stall;
  f.Ldrop2 = s.drop_to_20;
  f.Lpowstl = 1.0f;           // straight fall from the stall to 20 degrees

  if (s.bucket_width > 0) {
    // The turbulent curve lies the bucket's depth above the bucket bottom.
    f.Dmin = s.cd_min + s.bucket_depth;
    f.Bloc = s.cd_min_cl;
    f.Bwidth = s.bucket_width;
    f.Bdepth = s.bucket_depth;
    f.Bpower = 2.0f;
  } else {
    f.Dmin = s.cd_min;
  }
  f.DminCL = s.cd_min_cl;
  f.Dal10 = s.cd_at_10;
  f.Dpow = 2.0f;              // a parabolic polar about the minimum

  // Moment: flat through the attached range, nose-down beyond the positive
  // stall and nose-up beyond the negative one (shape choice).
  f.cmal2 = f.almin + 2;
  f.cmal3 = f.almax - 2;
  f.cm1 = s.cm_quarter + 0.04f;
  f.cm2 = s.cm_quarter;
  f.cm3 = s.cm_quarter;
  f.cm4 = s.cm_quarter - 0.06f;

  generate_cl_cd_cm(0, 0, 0, 0);
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: gen_airfoils AIRFOILS_DIR\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    fprintf(stderr, "gen_airfoils: cannot make %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  for (const Section& s : kSections) {
    if (!fill_section(s)) {
      fprintf(stderr, "gen_airfoils: the figures of %s make no rounded stall\n", s.file);
      return 1;
    }
    char path[KL_STR];
    snprintf(path, sizeof path, "%s/%s", argv[1], s.file);
    if (!write_foil(path, 0, 0, 0, 0)) {
      fprintf(stderr, "gen_airfoils: could not write %s\n", path);
      return 1;
    }
  }
  return 0;
}
