// KL_BIG_FUN.h -- flight-model services shared by the simulator and the
// editors.
#pragma once

#include <cstddef>

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Aircraft file
// ---------------------------------------------------------------------------
//
// An aircraft file is the byte-order letter "i" (or "a" from a big-endian
// writer), the format version as a 4-byte integer (600 or 626), then the
// image of acft_struct: the first ACF_V600_BYTES of it for version 600, all
// of it for version 626.

// Reads the aircraft file at `path` into slot p (0..7).  Returns 1 when the
// slot now holds that aircraft, 0 otherwise.  The slot and its 25 weapon
// stations are cleared first in every case and is left cleared whenever 0 is returned: nothing of a bad
// file is ever kept.
//
// Missing files and files that are not binary data files give 0 quietly (the
// caller alerts and falls back).  A file of another version, a file shorter
// than its version needs, and a file holding a count or index outside the
// table it sizes (engines, elements, tanks, flap detents, panel codes ...)
// give 0 after a message alert (kind 15) naming the file and what is wrong;
// so does a record that fails acf_check_values (below), once the repairs
// are made.
//
// A record written big-endian (is_APL nonzero, whatever the header letter
// says) is turned round field by field; its text fields are kept as they
// stand.  Every text field is then terminated within its array.  Older files
// are repaired: one overall gear retraction time becomes the time of each
// retractable gear that has none, and a zero Vle, roll_co or brake_co gets
// its default.  `path` uses ':' separators and is converted in place.
int read_acf_struct(int p, char* path);

// The one check of an aircraft record's values, made by the reader on every
// file and by the editor before every save: each count and index within the
// table it sizes, and every float finite and of magnitude at most 1e8.  1
// when the record passes; else 0 with one sentence naming the first field
// that fails, its value and its range, written to why.
int acf_check_values(const acft_struct* a, char* why, size_t why_len);

// 1 when part i (0..56) of slot s is present in flight: designed in and not
// failed (fail_stat of flt[s]).  Propellers and rotors follow the craft kind
// and the thrust points instead of part_eq.  Out-of-range s or i give 0.
// (Inline: the flight model asks it for every part of every sub-step.)
inline int have_this_part(int s, int i)
{
  if (s < 0 || s >= ACFT_SLOTS || i < 0 || i >= ACF_PARTS) return 0;
  const acft_struct& a = pln[s];
  const int* fs = flt[s].fail_stat;

  if (i < 8) {                                   // propeller or rotor of thrust point i
    if (fs[FAIL_PROP0 + i] == FAIL_FAILED) return 0;
    if (a.ac_type == 1 || a.ac_type == 2) return i < a.num_thrustpoints;
    if (a.ac_type == 0) {
      int k = a.en_type[i];
      return i < a.num_thrustpoints && k != 4 && k != 5 && k != 6;   // jets and rockets turn no propeller
    }
    return 0;
  }
  // Pylons and nacelles go with their engine.
  if (i >= 20 && i <= 27 && fs[FAIL_PROP0 + (i - 20)] == FAIL_FAILED) return 0;
  if (i >= 28 && i <= 35 && fs[FAIL_PROP0 + (i - 28)] == FAIL_FAILED) return 0;
  if (i >= 37 && i <= 44 && fs[FAIL_PROP0 + (i - 37)] == FAIL_FAILED) return 0;
  // Parts 8..46 can fail on their own.
  if (i <= 46 && fs[FAIL_PART0 + i] == FAIL_FAILED) return 0;
  return a.part_eq[i] ? 1 : 0;
}

// The editors' test of part i of slot p by kind: for i >= 8 its part_eq
// flag; for an engine slot 0 any engine, 1 not a rocket kind (4, 5, 6), 2
// kind 4 or 5, 3 a thrust point, 4 a propeller or rotor (by ac_type of slot
// 0).  Other kinds and out-of-range indexes give 0.  Failures do not count:
// the two-argument have_this_part above is the simulator's in-flight test.
int have_this_part(int p, int i, int kind);

// The lateral side of part i of slot s: -1 left, +1 right.  Wings and the
// horizontal stabiliser by their index (even left), the fins and every body
// and gear +1, propellers and pylons by the sign of their Xarm (a hair left
// of the centre line, down to -0.01, counts as right).  Out-of-range s
// or i give +1.
float lat_sign(int s, int i);

// ---------------------------------------------------------------------------
// Body grid sizes
// ---------------------------------------------------------------------------

// How much of the body_X, body_Y, body_Z grid of part `part` of slot p is in
// use: wing-type parts (0..35) two stations per element of 14 points,
// bodies (36..46) 12 of 18, gear fairings (47..51) 8 of 10, other parts
// none; `weapon` set gives a store's 12 of 18 whatever the part.
int f_body_s_DIM(int p, int part, int weapon);   // stations of the body grid
int f_body_r_DIM(int part, int weapon);          // points per station

// ---------------------------------------------------------------------------
// Design check (KL_BIG_FUN_check.cpp)
// ---------------------------------------------------------------------------

// Examines the aircraft of slot p (0..7) and tells the first thing that
// makes it unflyable: four lines, the rule's three and one naming the
// aircraft file.  In the simulator that ends the program for the user's
// aircraft (slot 0); another slot's findings go to "Error.out" and 0 tells
// the caller to leave the slot empty.  In the aircraft editor the alert only
// warns, and the file is saved all the same.  For slot 0 the cockpit kind is
// first folded into 0..7 (above 7 also asks the editor for the geometry
// views), and once the shared rules pass the radio and equipment flags are
// set from the panel's instruments and the panel and tank rules follow.
// Returns 1 when every rule passed.  check_acf_editor is the editor's form
// wherever it runs: the editor's save calls it.
int check_acf(int p);
int check_acf_editor(int p);

// ---------------------------------------------------------------------------
// Weapon file (KL_BIG_FUN_wpn.cpp)
// ---------------------------------------------------------------------------
//
// A weapon file is the byte-order letter "i" (or "a" from a big-endian
// writer), the version 1 as a 4-byte integer, the image of wepn_struct, then
// the store's body: body_r and body_X, body_Y, body_Z of part 8 + station
// (20 sections of 18 points), WPN_FILE_BYTES in all.

enum { WPN_READ = 998, WPN_WRITE = 999 };

// The store's body measurement, with the signature of the simulator's body
// routine (slot, part, weapon grid, reference point, then the areas,
// centroid, area moments and wetted area it fills).  The editors leave it
// null: their stations stay in file units (feet, pounds), nothing is
// measured or reported, and every read and write clears pset.wpn_mod.  The
// simulator sets it: a read then converts the station to SI about the
// store's centre of gravity, measures the body and, for slot 0, writes the
// geometry report to cyc.
typedef void (*wpn_measure_fn)(int s, int i, int weapon, float x0, float y0, float z0,
                               float* front, float* side, float* top, float* cx, float* cy,
                               float* cz, float* jx, float* jy, float* jz, float* wet);
extern wpn_measure_fn wpn_measure;

// Moves weapon station b (0..24) of slot p (0..7) between memory and the
// file `name` in the weapons folder (wpn_path); mode WPN_READ or WPN_WRITE.
// Returns 1 when the file was read whole, or written and put in place.
//
// `name` comes from outside (an aircraft file, a dialog): it may name
// sub-folders with ':' but is refused -- logged to "Error.out", 0, nothing
// touched -- when it is empty, too long, absolute, holds a "." or ".."
// component, an empty component, or a '/' or '\' of its own.
//
// Reading checks the whole file before any of it reaches the station: a
// missing file or one that is not a binary data file gives 0 quietly; one of
// another version, one shorter than WPN_FILE_BYTES, or one whose kind is not
// a weapon kind gives 0 after a message alert (kind 15) naming the file.
// Either way the station and its body keep what they held.  A file written
// big-endian is turned round field by field, its text kept as it stands,
// and each fin airfoil name is terminated within its field.
//
// Writing stores the record and body as they stand in memory, through a
// temporary file renamed into place, then reads the file again into every
// station 0..23 of slot p whose wpn_name is `name`, rebuilding the drawing
// geometry after each.  In every case is_locked is then 1 for kinds 1..4
// (they stay on the aircraft) and 0 for the rest.
int read_write_wpn(int p, int b, const char* name, int mode);

// 1 for the kind codes a station can hold (0 none, 1..4, 8..10, 14, 15,
// 19..22).
int wpn_kind_known(int type);

// ---------------------------------------------------------------------------
// View cone (KL_BIG_FUN_cone.cpp)
// ---------------------------------------------------------------------------
//
// Local metres, x east and z south.  The corners run clockwise seen from
// above: 0 near-left, 1 far-left, 2 far-right, 3 near-right.  The box is the
// corners' bounds widened by cone_buffer and held inside the loaded region
// (mnw.lox .. hix, mnw.loz .. hiz).
extern float x0_cone, z0_cone, x1_cone, z1_cone, x2_cone, z2_cone, x3_cone, z3_cone;
extern float cone_buffer;
extern float x_lo_cone, x_hi_cone, z_lo_cone, z_hi_cone;

// Once a frame before the scene is drawn.  Folds the cockpit look offsets
// (con.cock_the, cock_psi, degrees) and the view's offset angles lat_off,
// vert_off (radians) into the camera's con.view_psi and view_the (unless the
// network sets the camera), saving the angles it started from; then the
// corners for a horizontal field of view fov (degrees) widened to the
// screen's diagonal (at most 160), from one metre ahead out to vis_far when
// looking level, toward the rectangle under the camera (near = vis_near,
// at most height + 100 m) when looking down.  grid 1 sets the terrain-grid
// window mnw.i1_plot .. j2_plot from the cone, 0 puts it in the middle;
// either way it takes in the viewpoint's cell mnw.ic_plot, jc_plot and two
// more cells and stays inside the grid.  A planet other than Earth or Mars
// is fatal.
void get_viewing_cone(float fov, float lat_off, float vert_off, float vis_far, float vis_near,
                      float height, int grid);
// Stores the culling margin and rebuilds the box.
void set_cone(float buffer);
// Whether (x, z) lies inside the cone widened by the margin: inside the box
// and on the inner side of each of its four edges.
bool in_cone(float x, float z);
// The edge test of the cone is inside_cw_reg (KL_MATH_FUN.h), with z for y.

// The line codecs of the world database files.
#include "KL_BIG_FUN_world.h"
