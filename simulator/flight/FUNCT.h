// FUNCT.h -- force accumulators and axis transforms of the flight model.
//
// Every force the build-up computes ends in one of the accumulators, which
// add it to a per-source sum of flt[slot] and its moments about the centre
// of gravity to L, M, N.  Beside them: rotations between engine, body and
// world axes, and the attitude quaternion.  Nothing here keeps state.
// Arms in metres, body axes (x right, y up, z aft); forces in newtons.
#pragma once

struct snap_struct;

// ---------------------------------------------------------------------------
// Body-axis accumulators
// ---------------------------------------------------------------------------

void addFaprop(int slot, float F, float xarm, float yarm);
void addFsprop(int slot, float F, float yarm, float zarm);
void addFnprop(int slot, float F, float xarm, float zarm);
void addFagear(int slot, float F, float xarm, float yarm);
void addFsgear(int slot, float F, float yarm, float zarm);
void addFngear(int slot, float F, float xarm, float zarm);

// Moment-only accumulators for sums the caller keeps itself.
// (inline: a propeller adds three of each for every blade element)
inline void addFaprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p += F * arm2;   // pitch from the y arm
  *q += F * arm1;   // yaw from the x arm
}
inline void addFsprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p += F * arm1;   // roll from the y arm
  *q -= F * arm2;   // yaw from the z arm
}
inline void addFnprop_MOMENT_ONLY(float F, float arm1, float arm2, float* p, float* q)
{
  *p -= F * arm1;   // roll from the x arm
  *q -= F * arm2;   // pitch from the z arm
}

// ---------------------------------------------------------------------------
// Flight-path accumulators
// ---------------------------------------------------------------------------

// Slot 0 only; stores (side, normal, axial) in force_XYZ[part][element] when
// both are >= 0.
void addFaero(float axial, float side, float normal, float xarm, float yarm, float zarm, int part,
              int element);
void BOMB_addFaero(float sina, float cosa, float sinb, float cosb, float axial, float side,
                   float normal, float xarm, float yarm, float zarm, float* axial_sum,
                   float* side_sum, float* normal_sum, float* L, float* M, float* N);

// ---------------------------------------------------------------------------
// Rotations and attitude
// ---------------------------------------------------------------------------

void xfrm3d_vec(float x, float y, float z, float* ox, float* oy, float* oz, int slot, int engine);
// The turn of xfrm3d_vec for one engine with its sines and cosines taken
// once, for a stage that turns many vectors along the same engine's axes;
// the engine's cants must not change between the two.
// The angle of (x, y) from the x axis, radians, as atan2 gives it, in
// single precision for the element loops: |x| and |y| are folded into
// 0..1 and the arctangent taken by an odd polynomial of degree 17 whose
// error is below 2e-8 rad there, so the result is as good as the float it
// is stored in.  (0, 0) gives 0; a NaN gives NaN.
// The arctangent of t in 0..1 by that polynomial, for one float or for the
// four lanes of the blade rings (the same operations either way).
template <class T>
inline T atan_unit(T t)
{
  const T s = t * t;
  T r = s * 0.0028662257f - 0.0161657367f;
  r = r * s + 0.0429096138f;
  r = r * s - 0.0752896400f;
  r = r * s + 0.1065626393f;
  r = r * s - 0.1420889944f;
  r = r * s + 0.1999355085f;
  r = r * s - 0.3333314528f;
  return t + t * s * r;
}

inline float flow_angle(float y, float x)
{
  const float ax = __builtin_fabsf(x), ay = __builtin_fabsf(y);
  const bool steep = ay > ax;
  const float hi = steep ? ay : ax, lo = steep ? ax : ay;
  if (hi == 0) return 0;
  float r = atan_unit(lo / hi);
  if (steep) r = 1.57079633f - r;
  if (x < 0) r = 3.14159265f - r;
  return (y < 0) ? -r : r;
}

struct engine_turn {
  float ss, cs, sv, cv;   // side cant and vertical cant
};
engine_turn engine_turn_of(int slot, int engine);
inline void engine_turn_apply(const engine_turn& t, float x, float y, float z, float* ox,
                              float* oy, float* oz)
{
  const float zs = x * t.ss + z * t.cs;
  *ox = x * t.cs - z * t.ss;
  *oy = y * t.cv - zs * t.sv;
  *oz = y * t.sv + zs * t.cv;
}
void lcl_to_wrl(float x, float y, float z, float* X, float* Y, float* Z, int slot);
void wrl_to_lcl(float X, float Y, float Z, float* x, float* y, float* z, int slot);
void init_quaternion(float the, float psi, float phi, float q[4]);
// Steps q by mnw.prd of the body rates (rad/s), renormalises it and reads
// out pitch and roll (-180..180) and heading (0..360) in degrees.  A zero
// or non-finite q (a slot never started) becomes level flight heading north.
void update_quaternion(float Prad, float Qrad, float Rrad, float* the, float* psi, float* phi,
                       float q[4]);

// ---------------------------------------------------------------------------
// Local coordinates and runway call signs
// ---------------------------------------------------------------------------
//
// Local metres about the centre of the loaded region: x east, y up, z south.
// The reference point is the region's south-west corner (env.lat_sou,
// env.lon_wes) plus lat_secs_os / lon_secs_os of the planet, at elevation 0,
// on a sphere of the planet's radius; elevation is height above the sphere.
// A planet other than 0 or 1 is a fatal alert.

void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double el);
void latlonel_with_xyz(float* lat, float* lon, float* el, double x, double y, double z);
// The same in double, for positions that must not lose metres when the
// reference moves (the aircraft's integrated position).
void xyz_with_latlonel_d(double* x, double* y, double* z, double lat, double lon, double el);
void latlonel_with_xyz_d(double* lat, double* lon, double* el, double x, double y, double z);
// A point stored against the corner (*ref_lat, *ref_lon) re-expressed
// against the current corner; the stored corner becomes the current one.
// Nothing changes while both differ by 0.1 degree or less.
void update_xyz_from_ref(float* x, float* y, float* z, float* ref_lat, float* ref_lon);
void update_dxyz_from_ref(double* x, double* y, double* z, float* ref_lat, float* ref_lon);
// "RWY 27L" from the spaced designator "2 7 L" ("PAD 18" for a pad; side
// letter 'x' means none).  out holds at least 8 characters.
void rway_to_cs(const char* name, int is_pad, char* out);

// ---------------------------------------------------------------------------
// Snapshots, replay and logbook
// ---------------------------------------------------------------------------

// Packs the state of slot p into a snapshot record (ratios and small angles
// as decimal digit groups, the position against the current reference tile).
void snap_save(snap_struct* s, int p);
// Sets slot p from records a and b at ratio r (0 gives a).  kind 4 sets the
// state outright (replay and its restore), kind 5 applies a network record
// (a and b the same, r 0): the user's slot jumps to it, the others are
// steered toward it.
void snap_recall(snap_struct a, snap_struct b, float r, int kind, int p);
// One frame of playback of the replay ring into slot p at set.replay_mode.
void update_with_replay(int p);
// The pilot's logbook file log_path + msc.log_pilot: read at start-up (a
// missing file is an empty logbook; a damaged one is refused whole with an
// alert), written at quit.
void logbook_read();
void logbook_write();
// Opens the entry of the flight now starting; a flight of 3 minutes or less
// gives its entry to the next one.
void logbook_entry();
// Empties the logbook and opens entry 0.
void logbook_clear();
// The flight-management plan: code 998 loads a file chosen in the file
// dialog, 999 saves one.
void save_load_fms_plan(int code);
// The same on a given file (':' or native path, converted in place): 1 when
// the plan was written, or read whole and taken.  A file that is not a
// whole version-3 plan is refused with an alert and the plan stays.
int fms_plan_file(int code, char* path);

// ---------------------------------------------------------------------------
// Cell height (FUNCT_cell.cpp)
// ---------------------------------------------------------------------------

// The terrain height (local y, m) at (x, z) on grid cell (i, j) of the
// region mesh planexyz, the cell split along its diagonal from node
// (i, j + 1) to node (i + 1, j): the plane of the triangle holding the
// point, a point on the diagonal taking the north-east one.  A cell outside
// the grid is held at its edge.
float hs_h(int i, int j, float x, float z);
// The grid cell of local (x, z) held 0.05 degree inside the loaded region,
// found on the mesh (the view cone's terrain window).
void region_cell_held(float x, float z, int* i, int* j);
