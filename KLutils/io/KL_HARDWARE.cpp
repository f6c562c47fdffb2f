// KL_HARDWARE.cpp -- serial flight consoles (the port and the displays and
// lamps it drives), the start, frame and shut-down of the outside hardware,
// and the motion platform.
#include "KL_HARDWARE.h"

#include <cmath>
#include <cstring>
#include <string>

#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "Kl_MNW.h"
#include "platform.h"

namespace {

// The console port: open from init_hardware_out to close_hardware_out.
int port = -1;
// The device whose failure to open was last said, so that reopening it
// every second on the equipment screen says it once.
std::string failed_device;

// The display groups: built this time, as last sent.  A group is a command
// byte and three data bytes; 0xFF stands for no byte.
unsigned char ser_new[CON_OUT_BUF], ser_old[CON_OUT_BUF];
int first_call = 1;   // the start-up groups are still to go out
int fill;             // bytes built this time

constexpr unsigned char NONE = 0xFF;

int console_type()
{
  const int t = mnw.eq_consoleII_fun ? mnw.eq_consoleII_fun : mnw.eq_consoleII_app;
  return t > 0 && t < CON_TYPES ? t : 0;
}

void port_close()
{
  plat_serial_close(port);
  port = -1;
}

void group(int c, int b1, int b2, int b3)
{
  if (fill + 4 > CON_OUT_MAX) return;   // the build never holds more than 24 groups
  ser_new[fill++] = (unsigned char)c;
  ser_new[fill++] = (unsigned char)b1;
  ser_new[fill++] = (unsigned char)b2;
  ser_new[fill++] = (unsigned char)b3;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A window of three decimal-digit bytes: value v, fraction f (-1 blank),
// flag nibble L.
void window(int c, int v, int f, int L)
{
  v = clampi(v, 0, 999);
  const int H = v / 100, T = v % 100 / 10, U = v % 10;
  const int fT = f < 0 ? 0xF : clampi(f, 0, 99) / 10, fU = f < 0 ? 0xF : clampi(f, 0, 99) % 10;
  group(c, H << 4 | T, U << 4 | fT, fU << 4 | (L & 0xF));
}

void freq_window(int c, int freq) { window(c, freq / 100, freq % 100, 4); }

int dme_index() { return nav.DMEsel >= 0 && nav.DMEsel < NAV_RECEIVERS ? nav.DMEsel : 0; }

bool gear_down(float d) { return d > 0.99f; }
bool gear_moving(float d) { return !(d < 0.01f) && !gear_down(d); }

void build_groups()
{
  fill = 0;
  // Marker lamps.
  const int marker = nav.OM_lit ? 0xA2 : nav.MM_lit ? 0xA1 : nav.IM_lit ? 0xA4 : 0xA0;
  group(marker, NONE, NONE, NONE);
  // Autopilot annunciators.
  int bits = 0;
  if (set.fd_mode > 0 && pln[0].has_SC_fd) bits += 0x40;
  if (pln[0].has_DC_fd) bits += 0x40;
  if (set.mode_alt == AP_ALT_HOLD) bits += 0x20;
  if (set.mode_hdg == AP_HDG_SELECT) bits += 0x10;
  if (set.mode_alt == AP_ALT_GLIDESLOPE) bits += 0x04;
  if (set.mode_hdg == AP_HDG_NAV) bits += 0x02;
  if (bits) group(0xA8, bits & 0xFF, NONE, NONE);
  else group(0xB6, NONE, NONE, NONE);
  // DME mode.
  if (nav.DMEgst) group(0xC4, 0x00, 0x00, 0x40);
  else group(0xC4, 0x00, 0x02, 0x20);
  // Frequency windows.
  const int d = dme_index();
  freq_window(0xC1, nav.Nfreq[0]);
  freq_window(0xC3, nav.Nfreq[1]);
  freq_window(0xC0, nav.Cfreq[0]);
  freq_window(0xC2, nav.Cfreq[1]);
  window(0xC5, nav.Nfreq[2], -1, 0);
  window(0xC4, clampi((int)(10 * nav.dmedist[d]), 0, 999), 0, 2);
  freq_window(0xD1, nav.NfreqSTDBY[0]);
  freq_window(0xD3, nav.NfreqSTDBY[1]);
  freq_window(0xD0, nav.CfreqSTDBY[0]);
  freq_window(0xD2, nav.CfreqSTDBY[1]);
  window(0xD5, nav.NfreqSTDBY[2], -1, 0);
  if (nav.DMEgst)
    window(0xD4, clampi((int)nav.dmesped[d], 0, 999), clampi((int)nav.dmetime[d], 0, 99), 4);
  else
    freq_window(0xD4, nav.Nfreq[5]);
  // Transponder: four octal digits, thousands first, and the reply light.
  const int x = clampi(nav.transponder, 0, 7777);
  const int d1 = x / 1000 % 10, d2 = x / 100 % 10, d3 = x / 10 % 10, d4 = x % 10;
  group(0xC7, d1 << 4 | d2, d3 << 4 | d4, set.tranlite ? 0xE0 : 0x00);
  // Gear lights.
  int gear = 0;
  for (int k = 0; k < 3; k++) {
    const float dep = pln[0].gear_deploy[52 + k];
    if (gear_down(dep)) gear |= 1 << (2 * k);
    if (gear_moving(dep)) gear |= 2 << (2 * k);
  }
  group(0xA9, gear, NONE, NONE);
}

// Writes bytes to the console; a short write is said once and the console
// counts as absent from then on.
void port_write(const unsigned char* out, int n)
{
  if (port < 0 || n <= 0) return;
  if (plat_serial_write(port, out, n) == n) return;
  port_close();
  failed_device = hardware_serial_device(mnw.sercom);
  MACIBM_alert(mnw.top_win, "Data can't be sent to the serial port!",
               "The bytes that are being sent are not equal to the bytes that we are trying to send!",
               failed_device.c_str(), "The console is left out until its port is opened again.", 15);
}

void start_groups()
{
  unsigned char out[2 + 8];
  int n = 0;
  out[n++] = 0x78;
  out[n++] = 0xFA;
  for (int k = 0; k < 8; k++) out[n++] = (unsigned char)(0xB0 + k);
  port_write(out, n);
}

}  // namespace

void console_input_reset();   // KL_HARDWARE_con.cpp

int hardware_serial_handle() { return port; }

void console_reset()
{
  console_input_reset();
  first_call = 1;
  memset(ser_old, 0, sizeof ser_old);
  failed_device.clear();
}
int hardware_serial_open() { return port >= 0; }

const char* hardware_serial_device(int sercom)
{
  const int k = sercom ? 1 : 0;
  if (mnw.ser_device[k][0]) return mnw.ser_device[k];
  return k ? "/dev/ttyS1" : "/dev/ttyS0";
}

void init_hardware_out()
{
  if (console_type() && port < 0) {
    const std::string device = hardware_serial_device(mnw.sercom);
    std::string why;
    port = plat_serial_open(device.c_str(), &why);
    if (port >= 0) {
      failed_device.clear();
    } else if (device != failed_device) {
      failed_device = device;
      MACIBM_alert(mnw.top_win, "Com port file is bad!", device.c_str(), why.c_str(),
                   "The console is left out until its port can be opened.", 15);
    }
  }
  desk_init();
}

void close_hardware_out(int also_panels)
{
  // Closed whatever the console type is now: a type the equipment screen
  // has just cleared must not leave its port open.
  if (port >= 0) port_close();
  desk_close(also_panels);
}

void UTIL_cirrus_send(int count)
{
  if (port < 0) return;
  count = clampi(count, 0, CON_OUT_MAX);
  unsigned char out[CON_OUT_BUF];
  int n = 0;
  for (int p = 0; p + 4 <= count; p += 4) {
    if (!memcmp(ser_new + p, ser_old + p, 4)) continue;
    for (int k = 0; k < 4; k++)
      if (ser_new[p + k] != NONE) out[n++] = ser_new[p + k];
  }
  memcpy(ser_old, ser_new, (size_t)count);
  port_write(out, n);
}

void update_hardware_out()
{
  const int type = console_type();
  if (type && port >= 0 && mnw.puff20) {
    if (first_call) {
      first_call = 0;
      start_groups();
    }
    build_groups();
    if (set.avionics) UTIL_cirrus_send(fill);
  }
  if (type) UTIL_console_read();
  desk_update();
}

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
