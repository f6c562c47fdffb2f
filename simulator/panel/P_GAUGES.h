// P_GAUGES.h -- the generic gauge of the panel: every round, digital and
// tape engine gauge, the round airspeed and Mach dials and the adaptive
// vertical-speed dial, with the needle law of the preset airspeed dials,
// the engine each gauge shows and an engine's largest fuel flow.
#pragma once

// ---------------------------------------------------------------------------
// Module state, kept for the whole run, 0 at start.  The readings keep their
// last value while their sensor has failed, so the needles freeze.
// ---------------------------------------------------------------------------

extern float n_vel_ind;   // airspeed shown, knots or mph (the dial's units)
extern float n_mach_no;   // Mach number shown
extern float n_ang_asi;   // degrees, airspeed needle of the last dial drawn
extern float n_ang_bar;   // degrees, maximum-speed needle of the last dial drawn
extern float vvi;         // ft/min, vertical speed every vertical-speed instrument shows

// ---------------------------------------------------------------------------
// Gauge description
// ---------------------------------------------------------------------------

// Gauge quantities, the index of the custom ranges.
enum {
  GQ_AIRSPEED = 0, GQ_MACH = 1, GQ_VVI = 2, GQ_ALTIMETER = 3, GQ_RPM = 4, GQ_N1 = 5,
  GQ_MPR = 7, GQ_EPR = 8, GQ_TRQ = 9, GQ_FF = 10, GQ_ITT = 11,
  GQ_NONE = -1,
};

// Value range lo..hi shown over the positions a_lo..a_hi (degrees on dials,
// 0 up and clockwise; panel units along y on tapes).  hi is always at least
// lo + 1 and both are finite.
struct gauge_desc {
  float lo, hi, a_lo, a_hi;
  int q;       // GQ_ quantity
  int tape;    // 1 on the tape gauges 308..321
};
// The description of gauge `code` (ecam 1 on the systems display), or 0
// when the code is not a gauge of this module.
int gauge_of(int code, int ecam, gauge_desc* out);
// Linear position of v, held within the position range.
float gauge_pos(const gauge_desc& g, float v);

// Scale steps for a span measure H: major step w, minor step m, label divisor.
struct scale_steps {
  float w, m, D;
};
scale_steps scale_steps_of(float H);
// The span measure of a gauge (value difference on tapes, the dial's
// whole-number span over the part of the turn it covers).
float gauge_span(const gauge_desc& g);
// The scale marks of g: values from the rounded lo up to hi every m, at most
// `cap` of them (a range millions of steps wide draws only the first cap).
// Returns the count; major[i] is 1 on multiples of w.
enum { GAUGE_MARKS_MAX = 400 };
int gauge_marks(const gauge_desc& g, const scale_steps& s, float* values, int* major, int cap);
// 1 when this gauge draws its scale live (composed panel or ECAM).
int gauge_draws_scale(int code, int ecam);

// ---------------------------------------------------------------------------
// Handlers and laws
// ---------------------------------------------------------------------------

// Draws gauge `code` centred on (x, y), showing `engine`; ecam 1 on the
// systems display, 2 there for a tape that draws only its bar beside the
// scale another engine's tape draws.  An unknown code is a fatal alert.
void update_eng_asi(int code, float x, float y, int engine, int ecam);
// Needle angle 0..360 of the preset airspeed dial ins_type (74..79).
float a_of_v(float speed);
// Advances the caller's counter to the next engine that has the quantity
// of ins_type and returns it.
int get_next_eng(int* counter);
// Maximum fuel flow of engine e, kg/s.
float ret_ff_max(int e);
