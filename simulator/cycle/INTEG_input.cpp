// INTEG_input.cpp -- the user's inputs of the frame: joysticks, consoles and
// keys turned into the flight model's control state, with the lever
// pick-up, differential braking, the artificial stability, hydraulics,
// control failures and trims, the touchdown automation, engine and
// propeller governing, the surface movements and the landing gear.  The
// computer views, the computer pilot, the flight director and the
// autopilot (INTEG_auto.cpp) run at fixed points of the same order.
#include <cmath>

#include "INLINE.h"
#include "INTEG.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "PROPEL.h"
#include "P_UPDATE.h"

// ===========================================================================
// State kept between frames
// ===========================================================================

namespace {
// For aircraft 0, each frame's stick, lever and brake inputs, or the computer pilot's, become the
// control state in flt[0]. update_with_fullsim1 runs the stages in a fixed order, and later stages
// read what earlier ones wrote: throttles and blade pitches are settled first, then deflections,
// trims, touchdown actions and moving parts. The stages share ls, which holds earlier values for
// detecting changes, so a second pass within one frame would upset them. fullsim1_hands_off runs a
// shorter chain with the stick centred, and its begin and end calls save and restore ls around it.
struct lever_state {
  float thro_01, coll_01;                       // lever positions from the joystick
  float thro_JOYSTICK__old, coll_JOYSTICK__old; // where they stood when they last took over
  float thro_EFFECTIVE_old, coll_EFFECTIVE_old; // what the controls are, on the lever's scale
  int thro_pot, coll_pot;                       // 1 while the lever is in control
  // Normal g at the previous pass; stability_and_controls() takes the difference to get a g rate.
  float prev_g;
  // Set while no wheel touches and cleared once all do, so a bounce on some of the wheels cannot
  // trigger the landing actions twice.
  int armed;
  int old_onground_any, old_onground_all;
  int flap_in_prog_old, star_in_prog_old;
};
lever_state ls;
}  // namespace

void fullsim1_reset()
{
  ls = lever_state{};
  // Starting as if already on the ground keeps an aircraft that begins on its wheels from counting
  // as a touchdown.
  ls.old_onground_any = ls.old_onground_all = 1;
}

namespace {
// The constructor of this static object gives ls its starting values before the first frame runs.
struct reset_at_start {
  reset_at_start() { fullsim1_reset(); }
} reset_at_start_once;

// An arm of exactly 0 counts as positive, so a centre-line engine still gets a sign of 1 and not
// 0.
inline float sgn_arm(float arm) { return arm < 0 ? -1.0f : 1.0f; }


bool engine_present(int e) { return e < pln[0].num_engines && !failed(0, FAIL_PROP0 + e); }

// Aircraft type 0 leaves out engine types 4, 5 and 6; types 1 and 2 accept any unfailed point, and
// other aircraft types have none.
bool point_present(int i)
{
  const acft_struct& a = pln[0];
  if (i >= a.num_thrustpoints || failed(0, FAIL_PROP0 + i)) return false;
  if (a.ac_type == 0) return a.en_type[i] != 4 && a.en_type[i] != 5 && a.en_type[i] != 6;
  return a.ac_type == 1 || a.ac_type == 2;
}

// Parts from 8 up: in the design, not failed, nor the engine that carries them.
bool part_present(int k)
{
  // Part failures are looked up only through index 46. The gear parts from 52 up pass this test,
  // and points_slats_gear() checks their own failures.
  if (!pln[0].part_eq[k] || (k <= 46 && failed(0, FAIL_PART0 + k))) return false;
  int e = -1;
  // Three bands of eight parts map to engines 0 to 7, so part 30 goes with engine 2. Part 36 lies
  // between two bands and depends on no engine.
  if (k >= 20 && k <= 27) e = k - 20;
  if (k >= 28 && k <= 35) e = k - 28;
  if (k >= 37 && k <= 44) e = k - 37;
  return e < 0 || !failed(0, FAIL_PROP0 + e);
}

// Moves x toward target by at most rate*prd when they differ by more than
// 0.0001 and there is electrical power; true when it moved.
bool move_toward(float& x, float target, float rate)
{
  const float d = target - x;
  if (fabsf(d) <= 0.0001f || !esys_working()) return false;
  const float s = rate * mnw.prd;
  // Limiting the step to the remaining distance makes x land on the target without overshoot. At
  // rate 0.1 and a frame of 0.02 s the largest step is 0.002.
  x += fltlim(d, -s, s);
  return true;
}
}  // namespace

// Scales the stability corrections down with the square of speed, as control forces grow with it.
// For type 0 the gain is 1 up to est_Vs, 0.25 at twice that speed and 0.01 from ten times on.
float fullsim1_speed_gain()
{
  if (pln[0].ac_type != 0) return 1;
  const float r = flt[0].v_ind * con.ktstomsc / fmaxf(pln[0].est_Vs, 0.01f);
  return 1.0f / fltlim(r * r, 1, 100);
}

// ===========================================================================
// Stages
// ===========================================================================

namespace {

// 2. What the throttle lever drives: 1 the engines, 2 the speed brakes,
// 0 the collective (and no throttle).
int lever_mode()
{
  const acft_struct& a = pln[0];
  int mode = 1;
  if (a.num_engines <= 0 || (a.en_type[0] == 6 && a.m_fuel_tot < 0.01f && a.sbrkEQ)) mode = 2;
  bool collective_axis = false;
  for (int k = 0; k < JOY_AXES && k < 15; k++)
    if (mnw.joy_AXIS_use[k] == 5) collective_axis = true;
  // Tested last so that it overrides both other modes: without a joystick axis assigned to use 5,
  // the throttle lever has to serve as the collective.
  if (!collective_axis &&
      (a.ac_type == 1 || (a.en_type[0] >= 0 && a.en_type[0] <= 3 && a.prop_type[0] == 3)))
    mode = 0;
  return mode;
}

// 4. The levers take over only when they are really moved.
void lever_pickup(int mode, float prop0, float mixt0, float heat0)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  // With either console in use the whole stage is skipped, including the copying of engine 0's
  // settings to the other engines.
  if (mnw.eq_consoleII_fun || mnw.eq_consoleII_app) return;

  float thro_eff = 0;
  if (mode == 1) {
    const float tm = f.ENGN_propmode[0] == PROPMODE_REVERSE ? a.throtmax_REV : a.throtmax_FWD;
    thro_eff = tm != 0 ? f.ENGN_thro[0] / tm : 0;
  } else if (mode == 2) {
    // Lever and speed brake run opposite ways: lever full forward means brakes in.
    thro_eff = 1 - f.sbrkrqst;
  }
  const int k = a.ac_type == 2 ? 1 : 0;
  float coll_eff = 0.5f;
  // Lever 0 is max_pitch and lever 1 is min_pitch. With limits of 12 and 2 degrees, a pitch of 7
  // gives (7 - 12) / (2 - 12) = 0.5. Equal limits would divide by zero, so the middle value
  // stands.
  if (a.min_pitch[k] != a.max_pitch[k])
    coll_eff = (f.POINT_pitch_deg[k] - a.max_pitch[k]) / (a.min_pitch[k] - a.max_pitch[k]);
  ls.thro_EFFECTIVE_old = thro_eff;
  ls.coll_EFFECTIVE_old = coll_eff;

  // Movement is measured from the last take-over, not from the last frame, so a slow push still
  // adds up. With a reference of 0.50, a lever at 0.52 is ignored; at 0.54 it takes control and
  // becomes the new reference.
  if (fabsf(ls.thro_01 - ls.thro_JOYSTICK__old) > 0.03f) {
    ls.thro_pot = 1;
    ls.thro_JOYSTICK__old = ls.thro_01;
  } else if (thro_eff != ls.thro_01) {
    // The lever rests but the throttle stands elsewhere, for instance because the autopilot moved
    // it, so the lever lets go and does not pull it back.
    ls.thro_pot = 0;
  }
  if (fabsf(ls.coll_01 - ls.coll_JOYSTICK__old) > 0.03f) {
    ls.coll_pot = 1;
    ls.coll_JOYSTICK__old = ls.coll_01;
  } else if (coll_eff != ls.coll_01) {
    ls.coll_pot = 0;
  }

  if (ls.thro_pot) {
    if (mode == 2) f.sbrkrqst = 1 - ls.thro_01;
    if (mode == 1)
      for (int e = 0; e < a.num_engines && e < ACF_ENGINES; e++) {
        if (set.fadec_on[e] && !failed(0, FAIL_FADEC0 + e)) continue;
        const float tm = f.ENGN_propmode[e] == PROPMODE_REVERSE ? a.throtmax_REV : a.throtmax_FWD;
        set_thro(e, ls.thro_01 * tm);
      }
  }
  // This does not depend on the mode. In mode 0 the caller has already copied the throttle lever
  // into coll_01.
  if (ls.coll_pot)
    for (int i = 0; i < a.num_thrustpoints && i < ACF_ENGINES; i++)
      if (a.prop_type[i] == 3)
        set_pitch(i, a.max_pitch[i] + ls.coll_01 * (a.min_pitch[i] - a.max_pitch[i]));

  // The joystick writes engine 0 only. The others follow when its value changed in this frame, so
  // settings made for single engines last until then.
  for (int e = 1; e < ACF_ENGINES; e++) {
    if (a.ac_type == 0 && f.ENGN_prop[0] != prop0) f.ENGN_prop[e] = f.ENGN_prop[0];
    if (f.ENGN_mixt[0] != mixt0) f.ENGN_mixt[e] = f.ENGN_mixt[0];
    if (f.ENGN_heat[0] != heat0) f.ENGN_heat[e] = f.ENGN_heat[0];
  }
}

// 5. Toe brakes release the parking brake; no steering wheel: steer by brakes.
void brakes(float brakes_before)
{
  flit_struct& f = flt[0];
  // The two brakes must together have passed 1 and then dropped below it: from 1.4 to 0.6 releases
  // the parking brake, while one pedal alone, at most 1, does not.
  if (brakes_before > 1 && f.l_brake_add + f.r_brake_add < 1) f.parkbrake = 0;
  if (pln[0].nw_steerdeg1 < 0.01f && !mnw.eq_ped_wibrk) {
    // A negative input brakes the left side and a positive one the right, so -0.4 gives 0.4 left
    // and 0 right. This overwrites the pedal values, hence it follows the release test.
    const float in = mnw.eq_ped_nobrk ? mnw.YK_hdng : mnw.YK_roll;
    f.l_brake_add = fltlim(-in, 0, 1);
    f.r_brake_add = fltlim(in, 0, 1);
  }
}

// 7. FADEC load sharing and rotor governing.
void fadec()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  float sum = 0;
  int n = 0;
  for (int e = 0; e < ACF_ENGINES; e++)
    if (engine_present(e)) {
      sum += f.ENGN_thro[e];
      n++;
    }
  if (n == 0) return;
  // Taken before any throttle changes, so all engines are drawn toward the same average whatever
  // their order.
  const float avg = sum / n;
  const float prd = mnw.prd;
  for (int e = 0; e < ACF_ENGINES; e++) {
    if (!engine_present(e)) continue;
    const int t = a.en_type[e];
    if (!((t >= 0 && t <= 3) || t == 7)) continue;
    if (!(a.prop_type[e] == 3 || a.ac_type == 1)) continue;
    if (!set.fadec_on[e] || failed(0, FAIL_FADEC0 + e)) continue;
    // Rotor speed below the redline adds throttle, and a rising speed takes some off as damping.
    // At 2 below the redline and steady, throttle grows by 0.1 per second.
    set_thro(e, f.ENGN_thro[e] +
                    ((a.RSC_redline_prp - f.POINT_tacrad[0]) * 0.05f - f.POINT_omegadot[0] * 0.1f) *
                        prd);
    // Works on the value just governed and closes 20 percent of the gap to the average per second:
    // with a frame of 0.05 s, a throttle of 0.8 and an average of 0.6 give 0.798.
    set_thro(e, (1 - 0.2f * prd) * f.ENGN_thro[e] + 0.2f * prd * avg);
  }
}

// 8. Propellers: governed, manual and fixed pitch, feathering and beta.
void propellers(int mode)
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const float prd = mnw.prd;
  for (int i = 0; i < ACF_ENGINES; i++) {
    if (!point_present(i)) continue;
    const int pt = a.prop_type[i];
    if (pt == 4) {
      const float tip = interp(0.5f * a.pmax, a.tip_mach_des_50, a.pmax, a.tip_mach_des_100,
                               f.ENGN_power[i], 0);
      const float s = tip * atm.a;
      // Tip speed is the vector sum of rotation and flight speed, so the rotation is the root of
      // the difference of squares: a tip speed of 250 at a flight speed of 150 leaves 200. The
      // limit at 0 keeps the root valid when flight speed alone exceeds the tip speed.
      const float rot2 = fltlim(s * s - f.v * f.v, 0, 9.9e9f);
      f.ENGN_prop[i] = sqrtf(rot2) / fmaxf(a.semilen_SEG[i], 0.01f);
    }
    // Replaces the speed set above: minimum green at a vector angle of 0, redline at 90.
    if (a.auto_rpm_with_tvec)
      f.ENGN_prop[i] = interp(0, a.RSC_mingreen_prp, 90, a.RSC_redline_prp, f.vertcant[i], 0);
    if (pt == 0 && mode == 1) set_pitch(i, 0);
    if (pt == 2 && mode == 1)
      set_pitch(i, interp(a.RSC_mingreen_prp, a.min_pitch[i], a.RSC_redline_prp, a.max_pitch[i],
                          f.ENGN_prop[i], 0));
    // Only types 1 and 4 have a governor; the rest are finished here.
    if (pt != 1 && pt != 4) continue;

    float target = f.ENGN_prop[i];
    if (set.prop_sync_on && i > 0) target = f.POINT_tacrad[0];
    // During the overspeed test the governor aims lower, at 175 for a setting of 200, and so
    // coarsens the blades.
    if (mnw.elapsed_time < f.prop_ospeed_test_timeout) target *= 0.875f;
    if (!a.props_linked) {
      // True when the prop setting is within 2.5 percent of maximum green from minimum green. With
      // a maximum of 280 and a minimum of 180 that means less than 7 away from 180.
      const bool bottom = a.RSC_maxgreen_prp != 0 &&
                          fabsf(f.ENGN_prop[i] - a.RSC_mingreen_prp) / a.RSC_maxgreen_prp < 0.025f;
      const bool auto_feather = !f.ENGN_running[i] && a.auto_featherEQ &&
                                set.auto_feather_mode == 1 && !failed(0, FAIL_AUTO_FEATHER) &&
                                set.start_dur[i] < 0.01f;
      // Feathering is decided anew each frame, so it ends as soon as neither cause holds. With
      // linked propellers this is skipped and the mode stays as it was.
      if (bottom || auto_feather) f.ENGN_propmode[i] = PROPMODE_FEATHER;
      else if (f.ENGN_propmode[i] == PROPMODE_FEATHER) f.ENGN_propmode[i] = PROPMODE_NORMAL;
    }
    if (f.ENGN_propmode[i] == PROPMODE_BETA && f.ENGN_thro[i] > 0)
      f.ENGN_propmode[i] = PROPMODE_NORMAL;
    switch (f.ENGN_propmode[i]) {
      case PROPMODE_FEATHER: set_pitch(i, a.feathered_pitch); break;
      case PROPMODE_NORMAL:
        // The governor integrates pitch: too fast coarsens the blades, too slow flattens them, and
        // the acceleration term damps the hunting. At 5 above target and steady, pitch grows by 1
        // degree per second.
        set_pitch(i, f.POINT_pitch_deg[i] +
                         ((f.POINT_tacrad[i] - target) * 0.2f + f.POINT_omegadot[i] * 0.2f) * prd);
        break;
      case PROPMODE_BETA: set_pitch(i, 0); break;
      case PROPMODE_REVERSE: set_pitch(i, a.reversed_pitch[i]); break;
      default: break;
    }
  }
}

// 10 and 11. Differential collective and throttle.
void differentials()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  if (a.diff_coll_with_roll > 0 || a.diff_coll_with_hdng > 0 || a.diff_coll_with_ptch > 0) {
    const int n = std::min(a.num_thrustpoints, (int)ACF_ENGINES);
    float m = 0;
    for (int i = 0; i < n; i++) m += f.POINT_pitch_deg[i];
    // Each pass starts again from the mean, so the differences added last time do not pile up.
    if (n > 0) m /= n;
    for (int i = 0; i < n; i++) {
      const float c = f.vertcant[i] * con.degtorad;
      // The FC values are read before this pass's stability_and_controls() has run. With the
      // vector at 90 degrees, a roll factor of 2 and FC_roll of 0.5, points with a positive Xarm
      // lose 1 degree and those with a negative one gain 1.
      f.POINT_pitch_deg[i] = m - a.diff_coll_with_roll * f.FC_roll * sinf(c) * sgn_arm(a.Xarm[i]) -
                             a.diff_coll_with_hdng * f.FC_hdng * cosf(c) * sgn_arm(a.Xarm[i]) -
                             a.diff_coll_with_ptch * f.FC_ptch * sinf(c) * sgn_arm(a.Zarm[i]);
    }
  }
  if (a.diff_thro_with_hdng > 0) {
    const int n = std::min(a.num_engines, (int)ACF_ENGINES);
    float m = 0;
    for (int e = 0; e < n; e++) m += f.ENGN_thro[e];
    if (n > 0) m /= n;
    for (int e = 0; e < n; e++)
      set_thro(e, m - a.diff_thro_with_hdng * f.FC_hdng * sgn_arm(a.Xarm[e]));
  }
}

struct trim_weights {
  float elv, rud, ail;
};

// The share of each trim that counts as deflection. Both stability_and_controls() and trims() use
// it, so the stability demand and the surface see the same trim: an elevator trim of 0.4 counts as
// 0.2, except for type 1, where it counts in full.
trim_weights weights()
{
  if (pln[0].ac_type == 1) return {1, 1, 1};
  return {0.5f, 0.25f, 0.1f};
}

// 13 and 14. Artificial stability blended into the stick, hydraulics and
// the jammed directions of the control failures.
void stability_and_controls()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  // The floor keeps the g rate below from dividing by zero when the frame time is 0.
  const float prd = fmaxf(mnw.prd, 1e-6f);
  const float dg = f.g_nrml - ls.prev_g;
  ls.prev_g = f.g_nrml;
  const trim_weights w = weights();
  const float v = f.v_ind;
  const float lw = interp(a.ASloV, 1, a.AShiV, 0, v, 0);
  // The high-speed part gains weight between ASloV and AShiV, and also fades in from standstill to
  // a speed of 5.
  const float hw = interp(a.ASloV, 0, a.AShiV, 1, v, 0) * fltlim(0.2f * v, 0, 1);
  float alpha = f.Alph, beta = f.Beta;
  // Flow angles mean little when there is hardly any airflow, so they fade to 0 with speed; at 5
  // they count half.
  if (v < 10) {
    alpha *= 0.1f * v;
    beta *= 0.1f * v;
  }
  const float Pi = mnw.YK_ptch + w.elv * f.elv_trim;
  const float Ri = mnw.YK_roll + w.ail * f.ail_trim;
  const float Hi = mnw.YK_hdng + w.rud * f.rud_trim;
  // At low speed the trimmed stick asks for a rotation rate, and the correction is proportional to
  // what is missing.
  float lo_p = (Pi * a.ASmaxp_lo - f.Q) * a.ASp_lo_rate;
  float lo_r = (Ri * a.ASmaxr_lo - f.P) * a.ASr_lo_rate;
  float lo_h = (Hi * a.ASmaxh_lo - f.R) * a.ASh_lo_rate;
  // At high speed the pitch stick asks for both a g load and an angle of attack; the changes of g
  // and the pitch rate act as damping.
  float hi_p = (Pi * a.ASmaxg_hi - f.g_nrml) * a.ASg_hi_pos - (dg / prd) * a.ASg_hi_rate +
               (Pi * a.ASmaxp_hi - alpha) * a.ASp_hi_pos - f.Q * a.ASp_hi_rate;
  float hi_r = (Ri * a.ASmaxr_hi - f.P) * a.ASr_hi_rate;
  float hi_h = (Hi * a.ASmaxh_hi - beta * fltlim(v, 0, 1)) * a.ASh_hi_pos - f.R * a.ASh_hi_rate;
  if (!set.yaw_damper_on) lo_h = hi_h = 0;
  if (!set.art_stab_on) lo_p = lo_r = lo_h = hi_p = hi_r = hi_h = 0;

  // Values that arrive over the network are not overwritten by the local stick.
  if (!net.getting_flightcon) {
    f.FC_ptch = mnw.YK_ptch;
    f.FC_roll = mnw.YK_roll;
    f.FC_hdng = mnw.YK_hdng;
  }
  if (!net.getting_astab) {
    const float G = fullsim1_speed_gain();
    mnw.AS_ptch = failed(0, FAIL_ART_STAB) ? 0 : (lo_p * lw + hi_p * hw) * G;
    mnw.AS_roll = failed(0, FAIL_ART_STAB) ? 0 : (lo_r * lw + hi_r * hw) * G;
    mnw.AS_hdng = (failed(0, FAIL_ART_STAB) || f.onground_all) ? 0 : (lo_h * lw + hi_h * hw) * G;
  }
  // The corrections are added on top, so the local stick must be copied in again each pass or they
  // would build up.
  f.FC_ptch += mnw.AS_ptch;
  f.FC_roll += mnw.AS_roll;
  f.FC_hdng += mnw.AS_hdng;

  f.FC_ptch = fltlim(f.FC_ptch * rel.hyd_rat, -1, 1);
  f.FC_roll = fltlim(f.FC_roll * rel.hyd_rat, -1, 1);
  f.FC_hdng = fltlim(f.FC_hdng * rel.hyd_rat, -1, 1);
  // Each jam cuts off one half of the travel: here a roll of -0.6 becomes 0 while 0.6 passes. It
  // has to follow the stability corrections, which could otherwise push into the blocked half.
  if (failed(0, FAIL_JAM_ROLL_RIGHT)) f.FC_roll = fltlim(f.FC_roll, 0, 1);
  if (failed(0, FAIL_JAM_ROLL_LEFT)) f.FC_roll = fltlim(f.FC_roll, -1, 0);
  if (failed(0, FAIL_JAM_PITCH_DOWN)) f.FC_ptch = fltlim(f.FC_ptch, -1, 0);
  if (failed(0, FAIL_JAM_PITCH_UP)) f.FC_ptch = fltlim(f.FC_ptch, 0, 1);
  if (failed(0, FAIL_JAM_YAW_RIGHT)) f.FC_hdng = fltlim(f.FC_hdng, 0, 1);
  if (failed(0, FAIL_JAM_YAW_LEFT)) f.FC_hdng = fltlim(f.FC_hdng, -1, 0);
  if (failed(0, FAIL_AIL_TRIM)) f.ail_trim = 0;
  if (failed(0, FAIL_ELV_TRIM)) f.elv_trim = 0;
  if (failed(0, FAIL_RUD_TRIM)) f.rud_trim = 0;
}

// 15. Trims added to the deflections.
void trims()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const trim_weights w = weights();
  // Elevator trim goes into the deflection only when the stabiliser has no trim travel of its own.
  if (fabsf(a.hstb_trim_up) < 0.01f && fabsf(a.hstb_trim_dn) < 0.01f)
    f.FC_ptch = fltlim(f.FC_ptch + w.elv * f.elv_trim, -1, 1);
  f.FC_hdng = fltlim(f.FC_hdng + w.rud * f.rud_trim, -1, 1);
  f.FC_roll = fltlim(f.FC_roll + w.ail * f.ail_trim, -1, 1);
  // Full stick moves the trim by 0.2 per second, so it takes 5 seconds from neutral to the stop.
  if (a.auto_trimEQ) f.elv_trim = fltlim(f.elv_trim + 0.2f * mnw.YK_ptch * mnw.prd, -1, 1);
}

// 16 and 17. What happens as the wheels touch.
void touchdown()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const bool any_rose = f.onground_any && !ls.old_onground_any;
  const bool all_rose = f.onground_all && !ls.old_onground_all;
  if (any_rose && a.autosbrkEQ && f.sbrkrqst < 0) f.sbrkrqst = 1;
  if (all_rose && ls.armed) {
    if (a.autofbrkEQ) {
      if (set.auto_brake_lvl == 1) f.parkbrake = 0.5f;
      if (set.auto_brake_lvl == 2) f.parkbrake = 0.75f;
      if (set.auto_brake_lvl == 3) f.parkbrake = 0.95f;
    }
    if (set.mode_spd != AP_OFF || set.mode_hdg != AP_OFF || set.mode_alt != AP_OFF)
      APPLICATION_handlekey(2, set.key[10]);
  }
  if (any_rose && a.rev_on_touchdown && f.v_ind > 0.5f * a.est_Vs * con.msctokts)
    APPLICATION_handlekey(0, set.key[1]);
  // The old contact states and the arming flag change only after the tests above, which compare
  // against the previous frame.
  ls.old_onground_any = f.onground_any;
  ls.old_onground_all = f.onground_all;
  if (f.onground_all) ls.armed = 0;
  if (!f.onground_any) ls.armed = 1;

  // When a taildragger is pitching down, more than 5 degrees below its resting attitude, the brake
  // is eased off to keep it from nosing over; a frame of 0.02 s leaves 96 percent of it.
  if (a.is_taildragger && f.onground_any && f.the < a.the_eqlbm - 5 && f.Q < 0)
    f.parkbrake *= 1 - 2 * mnw.prd;
}

// 18 to 20. Requests, surface movements at their rated speeds, sounds.
void surfaces()
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  // Sweep comes forward quickly with the first flap: flaps at 0 ask for 1, at 0.25 for 0.5, and at
  // 1 for 0.
  if (a.autosweepEQ) f.swdirqst = 1 - sqrtf(fmaxf(f.flaprat, 0));
  f.slatrqst = f.flaprqst > 0.01f ? 1.0f : 0.0f;
  if (a.flaps_with_gearEQ) f.flaprqst = (float)set.gear_handle;
  if (a.flaps_with_vecEQ) {
    // Squaring holds the flaps back early in the rotation: a vector angle of 45 degrees asks for
    // only 0.25.
    const float r = fltlim(f.vertcant[0] / 90, 0, 1);
    f.flaprqst = r * r;
  }

  bool moving = false;
  bool sweeps = false;
  for (int k : {8, 10, 12, 14, 16, 18, 19})
    if (a.varsweepEQ[k] || a.vardihedEQ[k]) sweeps = true;
  if (sweeps && move_toward(f.swdi, f.swdirqst, 0.1f)) moving = true;
  // At 8 degrees per second, the full 90 degrees take 11.25 seconds.
  if (a.ac_type == 0 && a.vectEQ && move_toward(f.vertcant[0], f.vectrqst * 90, 8)) moving = true;
  if (a.flapEQ && a.flap_deftime > 0 && move_toward(f.flaprat, f.flaprqst, 1 / a.flap_deftime))
    moving = true;
  // Slats travel four times as fast as the flaps and do not count toward the motion sound.
  if (a.slatEQ && !failed(0, FAIL_SLATS) && a.flap_deftime > 0)
    move_toward(f.slatrat, f.slatrqst, 4 / a.flap_deftime);

  // The sound is switched only when motion begins or ends, so it is not restarted every frame.
  if (moving && !ls.flap_in_prog_old) play_buffer(15, 1, 1.0f, 1.0f);
  if (!moving && ls.flap_in_prog_old) stop_buffer(15);
  ls.flap_in_prog_old = moving;

  bool starter = false;
  for (int e = 0; e < a.num_engines && e < ACF_ENGINES; e++)
    if ((a.en_type[e] == 0 || a.en_type[e] == 1) && set.start_dur[e] > 0.01f && esys_working())
      starter = true;
  if (starter && !ls.star_in_prog_old) play_buffer(14, 1, 1.0f, 1.0f);
  if (!starter && ls.star_in_prog_old) stop_buffer(14);
  ls.star_in_prog_old = starter;
}

// 21 to 23. Thrust point positions, wing tilt, automatic slats, gear.
void points_slats_gear()
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  // Comes after surfaces() has moved the vector angle, so the positions match this frame's angle.
  fullsim1_thrust_points();
  f.wing_tilt_ptch = a.wing_tilt_ptch * f.FC_ptch;
  f.wing_tilt_roll = a.wing_tilt_roll * f.FC_roll;

  // One wing part within 5 degrees of its alpha_max is enough. The slats go straight out, without
  // the gradual travel that surfaces() uses to bring them back.
  if (a.slatEQ && !failed(0, FAIL_SLATS) && a.autoslatEQ &&
      f.v_ind > 0.25f * a.est_Vs * con.msctokts)
    for (int k = 8; k <= 15; k++)
      if (part_present(k) && f.alpha_el[k][0][0] > a.alpha_max[k] - 5) f.slatrat = 1;

  for (int g = 0; g < ACF_GEARS; g++) {
    const int k = 52 + g;
    // A failed leg is skipped and stays at whatever extension it had reached.
    if (!part_present(k) || failed(0, FAIL_GEAR0 + g)) continue;
    if (a.gear_retract) {
      const float t = a.gear_cyc_time[g] > 0 ? a.gear_cyc_time[g] : 1;
      const float d = (float)set.gear_handle - a.gear_deploy[k];
      // A cycle time of 8 s and a frame of 0.02 s give steps of 0.0025; a cycle time of 0 or less
      // counts as 1 s.
      const float s = mnw.prd / t;
      a.gear_deploy[k] = fltlim(a.gear_deploy[k] + fltlim(d, -s, s), 0, 1);
    } else {
      a.gear_deploy[k] = 1;
    }
  }
}

}  // namespace

// ===========================================================================
// The frame's inputs
// ===========================================================================

void fullsim1_thrust_points()
{
  flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  for (int i = 0; i < a.num_thrustpoints && i < ACF_ENGINES; i++) {
    // The vector arms turn with the angle: at 0 the point lies vectarmY below and vectarmZ ahead
    // of its base in y and z, at 90 degrees it lies vectarmZ above and vectarmY ahead.
    const float c = f.vertcant[i] * con.degtorad;
    f.POINT_XYZ[i][0] = a.Xarm[i];
    f.POINT_XYZ[i][1] = a.Yarm[i] + a.vectarmZ * sinf(c) - a.vectarmY * cosf(c);
    f.POINT_XYZ[i][2] = a.Zarm[i] - a.vectarmZ * cosf(c) - a.vectarmY * sinf(c);
  }
}

namespace {
lever_state ls_kept;
}

// There is one saved copy, so these pairs must not be nested. Only ls is kept; flt[0] is not
// restored here.
void fullsim1_hands_off_begin() { ls_kept = ls; }
void fullsim1_hands_off_end() { ls = ls_kept; }

// Leaves out the joystick, autopilot, touchdown and surface stages. It still changes ls.prev_g,
// which is why the begin and end calls belong around it.
void fullsim1_hands_off()
{
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
  const int mode = lever_mode();
  fadec();
  propellers(mode);
  differentials();
  stability_and_controls();
  trims();
  points_slats_gear();
}

void update_with_fullsim1(int p)
{
  if (p != 0) return;
  flit_struct& f = flt[0];

  fullsim1_computer_views();
  const bool computer = msc.ai_flys != 0;
  const int mode = lever_mode();
  if (computer) {
    fullsim1_computer_pilot();
  } else {
    // JOY_get writes into these same fields, so the old values must be taken first for the
    // comparisons in lever_pickup() and brakes().
    const float prop0 = f.ENGN_prop[0], mixt0 = f.ENGN_mixt[0], heat0 = f.ENGN_heat[0];
    const float brakes_before = f.l_brake_add + f.r_brake_add;
    JOY_get(&mnw.YK_ptch, &mnw.YK_roll, &mnw.YK_hdng, &ls.thro_01, &ls.coll_01, &f.l_brake_add,
            &f.r_brake_add, &f.ENGN_prop[0], &f.ENGN_mixt[0], &f.ENGN_heat[0], &f.vectrqst,
            &f.swdirqst, 1);
    if (mode == 0) ls.coll_01 = ls.thro_01;
    lever_pickup(mode, prop0, mixt0, heat0);
    brakes(brakes_before);
  }

  fullsim1_autopilot();
  fadec();
  propellers(mode);
  // Comes after fadec(), so the throttle that the governor has just set does not survive the
  // failure.
  if (failed(0, FAIL_THROTTLE))
    for (int e = 0; e < ACF_ENGINES; e++) set_thro(e, 0);
  differentials();

  // Limits the stick after every source has had its turn and before the stability stage multiplies
  // it into rate and g demands.
  mnw.YK_ptch = fltlim(mnw.YK_ptch, -1, 1);
  mnw.YK_roll = fltlim(mnw.YK_roll, -1, 1);
  mnw.YK_hdng = fltlim(mnw.YK_hdng, -1, 1);
  nav.fd_pitch = fltlim(nav.fd_pitch, -10, 10);
  nav.fd_roll = fltlim(nav.fd_roll, -30, 30);

  stability_and_controls();
  trims();
  touchdown();
  surfaces();
  points_slats_gear();
}
