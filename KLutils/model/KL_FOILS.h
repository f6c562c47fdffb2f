// KL_FOILS.h -- airfoil files and coefficient tables, shared by the
// simulator and the editors.
//
// An airfoil file holds a section's properties and the parameters of its
// lift, drag and moment curves, and (from version 641 on) the ready tables
// of the three coefficients over the full circle of angle of attack.  Older
// files carry only the parameters; their tables are generated here with the
// same curves the airfoil editor draws.  Everything works on the record afl
// (KL_TYPES_foil.h), addressed by aircraft slot p, part, tip (0 root, 1 tip)
// and re (0 low-, 1 high-Reynolds-number set).
#pragma once

#include <cstddef>

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Table layout
// ---------------------------------------------------------------------------

inline constexpr float cl_rat = 0.5f;    // lift in reversed flow relative to forward flow
inline constexpr float cd_rat = 4.0f;    // drag multiplier beyond 90 degrees
inline constexpr float afl_flat_cl = 1.17f;   // flat-plate lift amplitude
inline constexpr float afl_flat_cd = 1.28f;   // flat-plate drag at 90 degrees
inline constexpr int afl_file_version = 650;  // the version the writer writes

// Degrees of angle of attack of table sample i (0..720): -180..-20 in whole
// degrees (0..160), -20..20 in tenths (160..560), 20..180 in whole degrees
// (560..720).  Samples outside 0..720 are held to the ends.
float ret_alpha(int i);
// The fractional sample position of angle a for an interpolated look-up:
// whole-degree rows below -20 (0..160), tenth-degree rows from -20 up to 20
// (160..560), whole-degree rows above (560..719), each range held to its
// rows so that the row after the integer part always exists.
inline float afl_row_pos(float a)
{
  double r;
  if (a != a) {
    r = 360;   // no angle at all: read the zero-angle row rather than beyond the table
  } else if (a < -20) {
    r = (double)a + 180;
    r = (r < 0) ? 0 : (r > 160) ? 160 : r;
  } else if (a < 20) {
    r = ((double)a + 20) * 10 + 160;
    r = (r < 160) ? 160 : (r > 560) ? 560 : r;
  } else {
    r = ((double)a - 20) + 560;
    r = (r < 560) ? 560 : (r > 719) ? 719 : r;
  }
  return (float)r;
}
// The row i and fraction f of row position r = i + f, held to the table.
inline void afl_row_split(float r, int* i, double* f)
{
  int n = (int)r;
  double w = (double)r - n;
  if (n < 0) {
    n = 0;
    w = 0;
  }
  if (n > AFL_SAMPLES - 2) {
    n = AFL_SAMPLES - 2;
    w = 1;
  }
  *i = n;
  *f = w;
}
// table[i] * (1 - f) + table[i + 1] * f at row position r = i + f.
inline float afl_table_at(const float* table, float r)
{
  int i;
  double f;
  afl_row_split(r, &i, &f);
  return (float)(table[i] * (1 - f) + table[i + 1] * f);
}

// ---------------------------------------------------------------------------
// Parametric curves (slot p's curve parameters, the set's clM and clB)
// ---------------------------------------------------------------------------

// Lift coefficient at a degrees; 0 outside -20..20.
float ret_cl(float a, int p, int part, int tip, int re);
// Drag coefficient at a degrees, with the low-drag bucket when Bwidth,
// Bdepth and Bpower are all positive.
float ret_cd(float a, int p, int part, int tip, int re);
// Moment coefficient at a degrees, piecewise linear through (-20, cm1),
// (cmal2, cm2), (cmal3, cm3), (20, cm4); 0 outside -20..20.
float ret_cm(float a, int p);
// Fills the set's three 721-sample tables from the curves: the curves
// themselves within -20..20 degrees, blended to flat-plate flow beyond and
// to reversed flow near 180 degrees.
void generate_cl_cd_cm(int p, int part, int tip, int re);

// ---------------------------------------------------------------------------
// Reading and writing airfoil files
// ---------------------------------------------------------------------------

// Reads the airfoil file at path (':' or native; converted in place) into
// the set, generating its tables for the versions that carry none.  Returns
// 1 and stores the airfoil's positive stall angle through out; 0 when the
// file is missing or not an airfoil file of version 650, 641, 363 or 613.  A
// file that has the header but not the mark 1234, or whose numbers end early
// or do not parse, is a fatal alert naming the file.
// A file whose values fail afl_check_values is a fatal alert naming the file
// and the value.
int read_in_foil(char* path, int p, int part, int tip, int re, float* out);
// Loads the airfoil called name (a plain file name) for the set: first from
// the "airfoils" folder beside slot p's aircraft file, then from the
// program's "Airfoils" folder.  Returns 1 and stores the stall angle through
// out; when neither reads, a fatal alert names both paths and the part.
int load_foil_for_part(const char* name, int p, int part, int tip, int re, float* out);
// An aircraft build-up brackets its airfoil reads with these: between them
// read_in_foil parses each file once and serves a file that is still the
// same on disk (path, inode, size, modification and change times) from what
// it put into the record the first time.  Outside a build-up every read
// parses the file.  The pairs nest; what was kept stays for later
// build-ups on the same terms (the writer drops a file it saves).
void afl_build_up_begin();
void afl_build_up_end();
// Writes the set as a version-650 airfoil file at path (':' or native;
// converted in place, its last three characters lower-cased).  Returns 1
// when the file stands complete under its name; a file that cannot be
// written raises the save alert and leaves any old file as it was.
// A set that fails afl_check_values is not written: a message alert names
// the value and the old file stays.
int write_foil(char* path, int p, int part, int tip, int re);
// The one check of a set's values that the reader and the writer share:
// every curve parameter finite and within its range, every table value
// finite and within +-1e4.  1 when the set passes; else 0 with a sentence
// naming the first value that fails written to why.  Invalid indexes give 0.
int afl_check_values(int p, int part, int tip, int re, char* why, size_t why_len);
