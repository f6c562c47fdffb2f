// KL_HARDWARE.cpp -- serial flight consoles, panel modules and the motion
// platform.
#include "KL_HARDWARE.h"

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"

// No console port or panel module is opened yet.
void close_hardware_out(int) {}
void init_hardware_out() {}

// Stand-in until the serial consoles and panel modules are written: there is
// nothing to send or read.
void update_hardware_out() {}

// ---------------------------------------------------------------------------
// Motion platform
// ---------------------------------------------------------------------------

namespace {

float clamp30(float v) { return v < -30 ? -30 : v > 30 ? 30 : v; }

// A gear part is neither up nor down.
bool moving(float deploy) { return !(deploy < 0.01f) && !(deploy > 0.99f); }

} // namespace

void motion_platform()
{
  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  float m = f.m_total;
  m = !(m >= 1) ? 1 : m > 9.9e9f ? 9.9e9f : m;
  const float side = f.fside_prop + f.fside_aero + f.fside_gear;
  float nrml = f.fnrml_prop + f.fnrml_aero + f.fnrml_gear;
  const float axil = f.faxil_prop + f.faxil_aero + f.faxil_gear;
  // A zero normal force would tell the platform it is falling.
  if (nrml >= -0.1f && nrml <= 0.1f) nrml = nrml < 0 ? -0.1f : 0.1f;
  const float a_side = side / m, a_nrml = nrml / m, a_axil = axil / m;

  if (!mnw.quorvane) {
    const float motion_dat[7] = {f.the, f.psi, f.phi, a_side, a_nrml, a_axil, (float)mnw.key_pressed};
    net_send("MOTI", 0, (const char*)motion_dat, sizeof motion_dat, NET_SLOT_MOTION);
    return;
  }
  float code = 0;
  if (f.onground_any) code = 1;
  else if (moving(a.gear_deploy[52])) code = 10;
  else if (moving(a.gear_deploy[53])) code = 100;
  else if (moving(a.gear_deploy[54])) code = 1000;
  else if (mnw.cntr == 0) code = 10000;
  const bool paused = mnw.paused != 0;
  const float quorva_dat[14] = {
      a.ac_type == 0 ? -990.0f : -991.0f,
      f.v * con.msctokts,
      f.Alph,
      paused ? 0 : clamp30(f.Qdot),
      clamp30(f.Rdot),
      paused ? 0 : clamp30(f.Pdot),
      -a_side * con.mtrstoft,
      paused ? 0 : a_nrml * con.mtrstoft,
      a_axil * con.mtrstoft,
      code,
      f.the,
      f.Beta,
      f.phi,
      (float)mnw.key_pressed,
  };
  net_send("QUOR", '0', (const char*)quorva_dat, sizeof quorva_dat, NET_SLOT_MOTION);
}
