// NET_recv.cpp -- acting on received network frames.
//
// Once a frame, after the datagrams of the frame have been taken into the
// receive ring, the walk checks each in buffer order, brings its numbers
// into this machine's byte order and acts on its label.  Outside input is
// never trusted: a frame whose size does not fit its label, or whose index
// or count is out of range, is dropped, counted and logged; frames that
// change this copy's state or files are obeyed only from loopback or from
// the address of a slot that is switched on.
#include "NET_recv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FUNCT_record.h"
#include "INLINE.h"
#include "GENWRLD.h"
#include "KL_DATAOUT.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "NET_check.h"
#include "NET_custom.h"

plan_struct net_plan_rcv;
fix__struct net_fix__rcv, fix_[NET_FIXES];
ata1_struct net_ata1_rcv;
ata3_struct net_ata3_rcv;
fire_struct net_fire_rcv;
nlag_struct net_nlag_rcv;

namespace {

constexpr int kCommandLength = 15;      // every command text is 15 characters
constexpr int kDataRecordBytes = 36;
constexpr int kMenuQuit = 108;          // the quit command

// Settings screens whose open state keeps a received status from touching
// what the user is editing.
enum {
  SCREEN_FLYING = 0, SCREEN_DATE_TIME = 10, SCREEN_WEATHER = 12, SCREEN_WEIGHT = 14,
  SCREEN_FAIL_LO = 16, SCREEN_FAIL_HI = 20, SCREEN_QUICK_FLIGHT = 24,
};

// The frame being handled.
struct frame_view {
  char label[5];                        // the 4 label characters, terminated
  int index;                            // byte 4, signed
  char* p;                              // the payload, terminated after n bytes
  int n;                                // payload length
  uint32_t from;                        // sender, host order
  int port;                             // the sender's UDP port
};

bool is(const frame_view& f, const char* label) { return !memcmp(f.label, label, 4); }

void drop(const frame_view& f, const char* why) { net_refuse(f.label, f.from, why, 0); }

// The numbers of a frame checked (NET_check): a fault drops the frame.
bool numbers_fit(const frame_view& f, const char* fault)
{
  if (fault) drop(f, fault);
  return !fault;
}

// The bad-frame report, written whether or not the trace is on.
void bad_frame_report(const char* b, int n)
{
  net.frames_dropped++;
  if (!net_may_log()) return;
  fprintf(xer, "\nWarning! Bad UDP data! Remember, the length must be the size of your data structure or "
               "message, plus 7 for packaging, plus another 16 if you have the IP address! "
               "(123.456.789.123null)\n");
  fprintf(xer, "This length is %d (in bytes, NOT including the 4-byte label, 1-byte index, 1-byte "
               "'0'/'1' packaging, second 1-byte '0'/'1' packaging, and possible 16-byte null-termed IP "
               "string)\n", n);
  fprintf(xer, "label    [0->3]=%.4s (4-digit label to be used by Aerovant)\n", b);
  fprintf(xer, "index    [4   ]=%d (may be any 1-byte integer 0->255)\n", (int)(unsigned char)b[4]);
  fprintf(xer, "0/1 check[5   ]=%c (must be the ASCI character '0' for Windows, the ASCI character '1' "
               "for Macintosh).\n", b[5]);
  fflush(xer);
}

// A fixed record: copied when the payload is exactly its size.
template <typename T>
bool take(const frame_view& f, T* rec)
{
  if (f.n != (int)sizeof(T)) {
    drop(f, "its length does not fit its label");
    return false;
  }
  memcpy(rec, f.p, sizeof(T));
  return true;
}

// A text field of a record, cut at its width and terminated.
void field_text(const char* field, int width, char* out)
{
  const size_t n = strnlen(field, (size_t)width);
  memcpy(out, field, n);
  out[n] = 0;
}

// A name, path or address field ends inside its width; one that runs on
// to the field's end would be read as another name, so its frame is
// dropped rather than cut.
bool field_ends(const char* field, int width) { return memchr(field, 0, (size_t)width) != nullptr; }

// The longest situation file name a command may carry: a file name of the
// system's folders.
constexpr int kSituationNameMax = 255;

// The file-name part of a path: after the last ':', '/' or '\'.
const char* file_part(const char* path)
{
  const char* r = path;
  for (const char* c = path; *c; c++)
    if (*c == ':' || *c == '/' || *c == '\\') r = c + 1;
  return r;
}

// A path below the program folder that stays inside it, or empty.
bool path_below_program(const char* rel) { return rel[0] == 0 || name_stays_inside(rel); }

bool settings_screen_open() { return mnw.top_win >= 1 && mnw.top_win <= 30; }

// ---------------------------------------------------------------------------
// Status
// ---------------------------------------------------------------------------

// Aircraft loads, region loads and restarts go through the host table, as
// the framework's own callers do.
void host_load_plane(int slot)
{
  if (KL_host.load_plane) KL_host.load_plane(slot);
}
void host_load_region(const char* why)
{
  if (KL_host.load_region) KL_host.load_region(1, why);
}
void host_init_flt_0(int how, int what)
{
  if (KL_host.init_flt_0) KL_host.init_flt_0(how, what);
}

// While a status from a copy sharing this copy's sky is applied: the
// aircraft slot that copy's own aircraft flies here; -1 otherwise.
int stat_peer_aircraft = -1;

void regenerate_weather()
{
  const int p = mnw.planet == 1 ? 1 : 0;
  for (int i = 0; i < lat_secs[p]; i++)
    for (int j = 0; j < lon_secs[p]; j++) gen_wx_for_sec(j, i);
}

// An aircraft path below the program folder that makes a whole path.
bool aircraft_path_fits(const char* rel)
{
  char full[KL_STR];
  return C_plus_C_fits(app_path, rel, full);
}

void load_aircraft(int slot, const char* rel)
{
  char full[KL_STR];
  if (!C_plus_C_fits(app_path, rel, full)) return;   // checked with the frame
  C_to_C(file_part(rel), set.plane_name[slot]);
  C_to_C(full, set.plane_path[slot]);
  host_load_plane(slot);
}

}  // namespace

void handle_STAT()
{
  stat_struct& s = net_stat_rcv;
  char path[8][151];
  for (int i = 0; i < 8; i++) field_text(s.lcl_path[i], 150, path[i]);
  // 1. The message peer's own aircraft becomes this copy's slot 1.
  if (net.use_ip[NET_SLOT_MESSAGE]) {
    char t[151];
    memcpy(t, path[0], sizeof t);
    memcpy(path[0], path[1], sizeof t);
    memcpy(path[1], t, sizeof t);
  }
  const int top = mnw.top_win;
  // 3. Date and time.
  if (top != SCREEN_DATE_TIME && top != SCREEN_QUICK_FLIGHT) {
    msc.zulu_time = s.z_time;
    msc.locl_date_jan1 = (int)s.local_date;
  }
  // 4. Weather and waves.
  if (top != SCREEN_WEATHER && top != SCREEN_QUICK_FLIGHT) {
    for (int k = 0; k < 2; k++) {
      atm.cld_type[k] = s.cld_type[k];
      atm.tops_h_MSL[k] = s.tops_h_MSL[k];
      atm.base_h_MSL[k] = s.base_h_MSL[k];
    }
    for (int k = 0; k < 3; k++) {
      atm.altwnd[k] = s.altwnd[k];
      atm.trblnc[k] = s.trblnc[k];
      atm.wnddir[k] = s.wnddir[k];
      atm.wndspd[k] = s.wndspd[k];
      atm.shrdir[k] = s.shrdir[k];
      atm.shrspd[k] = s.shrspd[k];
    }
    atm.vis_rep = s.vis_rep;
    atm.rain = s.rain;
    atm.tstm = s.tstm;
    atm.temp_sea_C = s.temp_sea_C;
    atm.sea_press_HG = s.sea_press_HG;
    atm.wave_amp = s.wave_amp;
    atm.wave_length = s.wave_length;
    atm.wave_speed = s.wave_speed;
    atm.wave_dir = (int)s.wave_dir;
    if (s.weather_seed != atm.weather_seed) {
      atm.weather_seed = s.weather_seed;
      regenerate_weather();
    }
  }
  // 5. The user's masses, when both copies fly the same aircraft; a peer
  // sharing the sky flies its own.
  const int peer = stat_peer_aircraft;
  if (!strcmp(file_part(path[0]), set.plane_name[0]) && top != SCREEN_WEIGHT &&
      !net.use_ip[NET_SLOT_MESSAGE] && peer < 0) {
    flt[0].m_fixed = s.m_fixed;
    for (int t = 0; t < 3; t++) flt[0].m_fuel[t] = s.m_fuel[t];
    flt[0].m_jettison = s.m_jettison;
  }
  // 6. Failures, from the instructor that sets them.
  if (!(top >= SCREEN_FAIL_LO && top <= SCREEN_FAIL_HI) && net.use_ip[NET_SLOT_FAILURES]) {
    for (int k = 0; k < FAILURES; k++) {
      flt[0].fail_stat[k] = s.fail_stat[k];
      flt[0].fail_tm_v[k] = s.fail_tm_v[k];
    }
  }
  // 7. The planet (checked to be 0 or 1 before this runs).
  mnw.planet = s.planet;
  // 8. The aircraft files.
  if (peer >= 0) {
    // Only the peer's own aircraft, into the slot it flies here.
    if (path[0][0] && strcmp(file_part(path[0]), set.plane_name[peer])) load_aircraft(peer, path[0]);
  } else if (!net.use_ip[NET_SLOT_INSTRUCTOR]) {
    const int lo = net.use_ip[NET_SLOT_MESSAGE] ? 1 : 0, hi = net.use_ip[NET_SLOT_MESSAGE] ? 1 : 7;
    for (int i = lo; i <= hi; i++) {
      if (!path[i][0] || !strcmp(file_part(path[i]), set.plane_name[i])) continue;
      load_aircraft(i, path[i]);
      if (i == 0) {
        host_init_flt_0(208, 201);
        MACIBM_startwind(SCREEN_FLYING, "network status");
      }
    }
  }
}

namespace {

void on_stat(const frame_view& f)
{
  if (!take(f, &net_stat_rcv)) return;
  if (net_stat_rcv.planet != 0 && net_stat_rcv.planet != 1) {
    drop(f, "its planet is neither 0 nor 1");
    return;
  }
  if (!numbers_fit(f, net_stat_fault(net_stat_rcv))) return;
  for (auto& lp : net_stat_rcv.lcl_path) {
    if (!field_ends(lp, 150)) {
      drop(f, "an aircraft path runs past the end of its field");
      return;
    }
    char t[151];
    field_text(lp, 150, t);
    if (!aircraft_path_fits(t)) {
      drop(f, "an aircraft path is too long for the program folder");
      return;
    }
    if (!path_below_program(t)) {
      drop(f, "an aircraft path leads out of the program folder");
      return;
    }
  }
  // A copy sharing the sky flies its own aircraft and masses; an
  // instructor in slot 10 sets this copy's failures as before.
  stat_peer_aircraft = net_peer_aircraft(net_sharing_slot(f.from, f.port, 0));
  handle_STAT();
  stat_peer_aircraft = -1;
}

void on_plan(const frame_view& f)
{
  if (!take(f, &net_plan_rcv)) return;
  if (!field_ends(net_plan_rcv.ip_add, 16) || !field_ends(net_plan_rcv.local_path, 150)) {
    drop(f, "a text runs past the end of its field");
    return;
  }
  char rel[151];
  field_text(net_plan_rcv.local_path, 150, rel);
  if (!rel[0] || !name_stays_inside(rel)) {
    drop(f, "its aircraft path leads out of the program folder");
    return;
  }
  if (!aircraft_path_fits(rel)) {
    drop(f, "its aircraft path is too long for the program folder");
    return;
  }
  load_aircraft(1, rel);
}

void on_snap(const frame_view& f)
{
  if (!take(f, &net_snap_rcv)) return;
  if (f.index < 0 || f.index >= ACFT_SLOTS) {
    drop(f, "its aircraft slot is out of range");
    return;
  }
  if (!numbers_fit(f, net_snap_fault(net_snap_rcv))) return;
  int p = f.index;
  // A copy sharing this copy's sky sends every aircraft it flies, its own
  // as index 0: that one flies here as the aircraft of its slot.  Its
  // others, this copy's own aircraft among them as that copy sees it, are
  // that copy's business.
  const int c = net_sharing_slot(f.from, f.port);
  if (c >= 0) {
    if (f.index != 0) return;
    p = net_peer_aircraft(c);
    net_peer_heard(p);
  }
  snap_recall(net_snap_rcv, net_snap_rcv, 0.0f, 5, p);
  set.got_mm_frame = 1;
}

void on_fix(const frame_view& f)
{
  if (!take(f, &net_fix__rcv)) return;
  const int n = net_fix__rcv.n;
  if (n < 0 || n >= NET_FIXES) {
    drop(f, "its fix index is out of range");
    return;
  }
  if (!numbers_fit(f, net_fix_fault(net_fix__rcv))) return;
  fix_[n] = net_fix__rcv;
}

void on_nlag(const frame_view& f)
{
  if (!take(f, &net_nlag_rcv)) return;
  if (!std::isfinite(net_nlag_rcv.elapsed_time)) {
    drop(f, "its running time is not finite");
    return;
  }
  if (!field_ends(net_nlag_rcv.ip_add, 16)) {
    drop(f, "its address text runs past the end of its field");
    return;
  }
  char a[17];
  field_text(net_nlag_rcv.ip_add, 16, a);
  if (strcmp(a, net.str_ipad_us)) return;
  const float lag = (mnw.elapsed_time - net_nlag_rcv.elapsed_time) * 0.5f;
  net.lag = std::isfinite(lag) ? fltlim(lag, 0, 1) : 0;
}

// The records kept only as the latest of their label still hold address
// texts that must end inside their fields.
void on_ata1(const frame_view& f)
{
  ata1_struct r;
  if (!take(f, &r) || !numbers_fit(f, net_ata1_fault(r))) return;
  if (!field_ends(r.ip_add, 16)) {
    drop(f, "its address text runs past the end of its field");
    return;
  }
  net_ata1_rcv = r;
}

void on_fire(const frame_view& f)
{
  fire_struct r;
  if (!take(f, &r)) return;
  if (!field_ends(r.ip_add_fire, 16) || !field_ends(r.ip_add_targ, 16)) {
    drop(f, "an address text runs past the end of its field");
    return;
  }
  net_fire_rcv = r;
}

void on_fail(const frame_view& f, int state)
{
  const int item = (signed char)f.p[0];
  if (item < 0 || item >= FAILURES) {
    drop(f, "its failure index is out of range");
    return;
  }
  flt[0].fail_stat[item] = state;
}

void on_mouse(const frame_view& f)
{
  if (f.n < 8) {
    drop(f, "it is too short for two positions");
    return;
  }
  char xs[5] = {}, ys[5] = {};
  memcpy(xs, f.p, 4);
  memcpy(ys, f.p + 4, 4);
  const int x = str_to_int(xs), y = str_to_int(ys);
  if (x < 0 || y < 0) {
    drop(f, "a position is not a number");
    return;
  }
  mnw.mx = (float)x;
  mnw.my = (float)y;
  MACIBM_handleclick(0);
}

void on_data(const frame_view& f)
{
  const int count = f.n / kDataRecordBytes;
  if (count >= NET_DATA_RECORDS) {
    drop(f, "it carries too many data records");
    return;
  }
  if (!numbers_fit(f, net_data_fault(f.p, count))) return;
  for (int r = 0; r < count; r++) data_apply(f.p + kDataRecordBytes * r);
}

void on_selection(const frame_view& f)
{
  const int groups = f.n / 4;
  if (groups >= NET_DATA_RECORDS) {
    drop(f, "it carries too many channel selections");
    return;
  }
  for (int g = 0; g < groups; g++) {
    const int channel = (signed char)f.p[4 * g];
    if (channel < 0 || channel >= DATA_CHANNELS) {
      drop(f, "a data channel is out of range");
      return;
    }
  }
  const int on = is(f, "DSEL");
  for (int g = 0; g < groups; g++) set.Binet[(signed char)f.p[4 * g]] = on;
  // A channel selected from outside knows its items before its first record.
  data_record_groups();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void relay(const char* textv, int len, int lo, int hi, uint32_t except)
{
  for (int s = lo; s <= hi; s++) {
    if (!net.use_ip[s] || !net.got_ip[s]) continue;
    if (net.their_address[s] == except) continue;
    net_send("AVSU", 0, textv, len, s);
  }
}

bool from_copy_slot(uint32_t from)
{
  for (int s = 1; s <= 5; s++)
    if (net.use_ip[s] && net.got_ip[s] && net.their_address[s] == from) return true;
  return false;
}

void apt_placement(const frame_view& f)
{
  if (f.n < kCommandLength + 1) {
    drop(f, "it names no airport");
    return;
  }
  char id[5] = {};
  memcpy(id, f.p + kCommandLength, 4);
  // An identifier this copy does not know leaves the start airport as it
  // was: it must not place the aircraft at the last one chosen.
  int a = -1;
  if (!get_index_from_id(id, 1, &a) || a < 0 || a >= APT_WRL_CAP || a > apt_wrl_max) {
    drop(f, "it names no airport this copy knows");
    return;
  }
  msc.loc_apt_wrl = a;
  // Another copy's placement is not sent on, so two copies never pass it
  // back and forth.
  if (!from_copy_slot(f.from)) {
    char out[kCommandLength + APT_ID_LEN + 1] = "Apt Placement  ";
    field_text(apt_id[a], APT_ID_LEN, out + kCommandLength);
    relay(out, (int)strlen(out), 1, 5, f.from);
  }
  const int r = apt_lo_ind[a];
  if (r < 0 || r >= RWY_WRL_CAP || r > rwy_wrl_max) return;
  msc.loc_rwy_wrl = r;
  flt[0].lat = rwy_lat[r];
  flt[0].lon = rwy_lon[r];
  const int p = mnw.planet == 1 ? 1 : 0;
  env.lat_sou = (int)std::lround(flt[0].lat - lat_secs_os[p]);
  env.lon_wes = (int)std::lround(flt[0].lon - lon_secs_os[p]);
  if (settings_screen_open()) MACIBM_startwind(SCREEN_FLYING, "network placement");
  host_load_region("network placement");
  host_init_flt_0(208, 201);
}

// A zero-padded decimal field of the placement; -1 when it is not a number.
int placement_field(const char* p, int at, int len)
{
  char t[8] = {};
  memcpy(t, p + at, (size_t)len);
  for (int k = 0; k < len; k++)
    if (t[k] < '0' || t[k] > '9') return -1;
  return str_to_int(t);
}

void map_placement(const frame_view& f)
{
  if (f.n < 43) {
    drop(f, "its placement is too short");
    return;
  }
  // Below sea level the altitude's first place carries the sign.
  const bool below = f.p[32] == '-';
  const int v = placement_field(f.p, 38, 5);
  const int alt = below ? placement_field(f.p, 33, 5) : placement_field(f.p, 32, 6);
  const int psi = placement_field(f.p, 29, 3), lat = placement_field(f.p, 22, 7);
  const int lon = placement_field(f.p, 15, 7);
  if (v < 0 || alt < 0 || psi < 0 || lat < 0 || lon < 0) {
    drop(f, "a placement field is not a number");
    return;
  }
  if (!numbers_fit(f, net_placement_fault(lat / 10000.0 - 500, lon / 10000.0 - 500, psi))) return;
  set.cus_v = (float)v;
  set.cus_alt = below ? -(float)alt : (float)alt;
  set.cus_psi = (float)psi;
  set.cus_lat = (float)lat / 10000.0f - 500;
  set.cus_lon = (float)lon / 10000.0f - 500;
  host_init_flt_0(402, 0);
  MACIBM_startwind(SCREEN_FLYING, "network placement");
}

void menu_selection(const frame_view& f)
{
  const int item = f.n >= kCommandLength + 5 ? placement_field(f.p, kCommandLength, 5) : -1;
  if (item < 0) {
    drop(f, "its menu command is not a number");
    return;
  }
  APPLICATION_handlemenu(item);
}

void sit_selection(const frame_view& f)
{
  char name[KL_STR] = {};
  field_text(f.p + kCommandLength, KL_STR - 1, name);
  if (strlen(name) > (size_t)kSituationNameMax) {
    drop(f, "its situation name is too long");
    return;
  }
  if (!name[0] || !strcmp(name, ".") || !strcmp(name, "..") || strpbrk(name, ":/\\")) {
    drop(f, "its situation is not a plain file name");
    return;
  }
  char path[KL_STR];
  if (!C_plus_C_fits(sit_path, name, path)) {
    drop(f, "its situation name is too long for the situations folder");
    return;
  }
  if (!handle_prefs(4, 7, path)) return;
  host_load_plane(0);
  if (settings_screen_open()) MACIBM_startwind(SCREEN_FLYING, "network situation");
  host_load_region("network situation");
  host_init_flt_0(103, 0);
}

// A change of what the other copies answer is one line in "Error.out":
// the way to see from outside that two copies found each other.
void connection_changed(const frame_view& f)
{
  if (!xer) return;
  char a[16];
  snprintf(a, sizeof a, "%u.%u.%u.%u", (f.from >> 24) & 255u, (f.from >> 16) & 255u, (f.from >> 8) & 255u,
           f.from & 255u);
  static const char* const state[3] = {"not connected", "half connected", "connected"};
  fprintf(xer, "Network: %s says \"%.15s\"; this copy is now %s.\n", a, f.p, state[intlim(net.con_result, 0, 2)]);
  fflush(xer);
}

// The longest text each command carries; a longer one is not what any
// sender of the command writes, and its frame is dropped.
int command_text_max(const char* p)
{
  static const struct {
    const char* text;
    int max;
  } kLonger[] = {
      {"Apt Placement  ", kCommandLength + APT_ID_LEN - 1},
      {"Map Placement  ", 43},
      {"Menu selection ", kCommandLength + 5},
      {"Sit selection  ", NET_BUFFER_BYTES},   // its name is measured where it is read
  };
  for (const auto& k : kLonger)
    if (!memcmp(p, k.text, kCommandLength)) return k.max;
  return kCommandLength;
}

void on_command(const frame_view& f)
{
  if (f.n < kCommandLength) return;
  // The text ends at its first 0 byte (a sender may send the terminator).
  if ((int)strnlen(f.p, (size_t)f.n) > command_text_max(f.p)) {
    drop(f, "its command text is too long");
    return;
  }
  auto cmd = [&](const char* t) { return !memcmp(f.p, t, kCommandLength); };
  const int was = net.con_result;
  if (cmd("No response!   ")) net.con_result = NET_CON_BLIND;
  if (cmd("I am receiving!")) net.con_result = NET_CON_CONNECTED;
  if (cmd("Server denies! ")) net.con_result = NET_CON_BLIND;
  if (net.con_result != was) connection_changed(f);
  if (cmd("Apt Placement  ")) apt_placement(f);
  if (cmd("Map Placement  ")) map_placement(f);
  if (cmd("Menu selection ")) menu_selection(f);
  if (cmd("Sit selection  ")) sit_selection(f);
  if (cmd("pause on       ") && !mnw.paused) {
    mnw.paused = 1;
    play_engine_wind_rain(0);
  }
  if (cmd("pause off      ") && mnw.paused) {
    mnw.paused = 0;
    play_engine_wind_rain(1);
  }
  static const struct {
    const char* text;
    int mode;
  } kReplay[] = {
      {"str_rep_fly    ", 0}, {"str_rep_fr     ", 2}, {"str_rep_rr     ", 3}, {"str_rep_sr     ", 4},
      {"str_rep_pause  ", 5}, {"str_rep_sf     ", 6}, {"str_rep_rf     ", 7}, {"str_rep_ff     ", 8},
  };
  for (const auto& r : kReplay)
    if (cmd(r.text)) set.replay_mode = r.mode;
  if (cmd("quit           ")) {
    relay("quit           ", kCommandLength, 1, 10, f.from);
    APPLICATION_handlemenu(kMenuQuit);
  }
}

// Heartbeats and the passive records change nothing a sender could abuse;
// every other label needs a trusted sender.
bool needs_trust(const frame_view& f)
{
  if (is(f, "ATA1") || is(f, "ATA3") || is(f, "FIRE") || is(f, "NLAG")) return false;
  if (is(f, "AVSU") && f.n >= kCommandLength &&
      (!memcmp(f.p, "No response!   ", 15) || !memcmp(f.p, "I am receiving!", 15) ||
       !memcmp(f.p, "Server denies! ", 15)))
    return false;
  return true;
}

void act(const frame_view& f)
{
  if (needs_trust(f) && !net_sender_trusted(f.from)) {
    net_refuse(f.label, f.from, "the sender is in no switched-on slot", 1);
    return;
  }
  if (is(f, "STAT")) on_stat(f);
  else if (is(f, "SNAP")) on_snap(f);
  else if (is(f, "PLAN")) on_plan(f);
  else if (is(f, "NEED")) {
    if (take(f, &net_need_rcv) && numbers_fit(f, net_need_fault(net_need_rcv))) handle_NEED(0);
  } else if (is(f, "TEXT")) {
    if (take(f, &net_text_rcv) && numbers_fit(f, net_text_fault(net_text_rcv))) handle_TEXT(0);
  } else if (is(f, "FIX_")) on_fix(f);
  else if (is(f, "ATA1")) on_ata1(f);
  else if (is(f, "ATA3")) {
    ata3_struct r;
    if (take(f, &r) && numbers_fit(f, net_ata3_fault(r))) net_ata3_rcv = r;
  }
  else if (is(f, "FIRE")) on_fire(f);
  else if (is(f, "NLAG")) on_nlag(f);
  else if (is(f, "MESS")) {
    field_text(f.p, 149, net.str_mess_rcv);
    speakstring(net.str_mess_rcv);
  } else if (is(f, "CHAR")) APPLICATION_handlekey(0, (signed char)f.p[0]);
  else if (is(f, "MOUS")) on_mouse(f);
  else if (is(f, "FAIL")) on_fail(f, FAIL_FAILED);
  else if (is(f, "RECO")) on_fail(f, 0);
  else if (is(f, "DATA")) on_data(f);
  else if (is(f, "DSEL") || is(f, "USEL")) on_selection(f);
  else if (is(f, "AVSU")) on_command(f);
}

// Labels whose leading text is kept as sent when the numbers are swapped,
// and how many bytes of text they lead with.
int text_prefix(const char* label)
{
  static const struct {
    const char* label;
    int bytes;
  } kPrefix[] = {{"STAT", 1200}, {"STA1", 152}, {"FIRE", 36}, {"ATA1", 20}, {"MMLO", 20}};
  for (const auto& k : kPrefix)
    if (!memcmp(label, k.label, 4)) return k.bytes;
  return 0;
}

void handle_buffer(int b)
{
  char* buf = net_ring.data_read[b];
  const int size = net_ring.data_size[b];
  frame_view f{};
  memcpy(f.label, buf, 4);
  f.index = (signed char)buf[4];
  f.from = net_ring.data_from[b];
  f.port = net_ring.data_port[b];
  if (size >= NET_BUFFER_BYTES) {
    drop(f, "it fills the whole receive buffer");
    return;
  }
  const bool short_trailer = is(f, "DATA") || is(f, "DSEL") || is(f, "USEL");
  f.n = size - (short_trailer ? NET_SHORT_EXTRA : NET_FRAME_EXTRA);
  if ((buf[5] != '0' && buf[5] != '1') || f.n <= 0) {
    bad_frame_report(buf, f.n);
    return;
  }
  if (mnw.track_net && xer) {
    fprintf(xer, "time=%f. Recieving label %.4s. The length is %d, and index is %d.\n", mnw.elapsed_time,
            f.label, size, f.index);
    fflush(xer);
  }
  const bool big_endian = buf[5] == '1';
  memmove(buf, buf + 6, (size_t)f.n);
  memset(buf + f.n, 0, 4);   // terminates texts, and pads the last group of a swap
  f.p = buf;
  // Byte order: a big-endian sender's numbers are turned round; texts stay
  // as sent.
  if (big_endian && !is(f, "AVSU") && !is(f, "MESS") && !is(f, "PLAN")) {
    net_swap_groups(buf, f.n);
    const int keep = text_prefix(f.label);
    if (keep > 0) net_swap_groups(buf, keep < f.n ? keep : f.n);
  }
  act(f);
}

}  // namespace

void net_walk_frames()
{
  for (int b = 0; b < NET_BUFFERS; b++) {
    if (!net_ring.data_read[b][0]) continue;
    handle_buffer(b);
    memset(net_ring.data_read[b], 0, sizeof net_ring.data_read[b]);
    net_ring.data_size[b] = 0;
  }
}

void net_reset_received()
{
  memset(fix_, 0, sizeof fix_);
  net_custom_clear();
}
