// The general preference file, situations and movies: byte layout, field-exact
// round trips, read limits, what a situation read changes and leaves, short
// files, the runway number, names that point outside the program folder and
// a file written before the equipment switches took their present names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "KL_FILE.h"
#include "KL_NET.h"
#include "Kl_MNW.h"
#include "general_prefs_rows.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

// The clock, weather and table fields the simulator's reading of its general
// file repairs, all usable and told apart by `k` (the start airport and the
// port texts are set with the other text fields).
static void usable_clock_and_weather(unsigned k)
{
  const float f = (float)(k % 7);
  msc.use_sys_time = (int)(k % 2);
  msc.zulu_time = 1000 + 5000 * f;
  msc.locl_date_jan1 = (int)(10 + 40 * f);
  atm.use_realwxr = (int)((k + 1) % 2);
  atm.sea_press_HG = 28.5f + 0.3f * f;
  atm.temp_sea_C = -20 + 6 * f;
  atm.rain = 0.1f * f;
  atm.tstm = 0.05f * f;
  atm.wind_tbl = 0.12f * f;
  atm.burst_prob = 0.07f * f;
  atm.vis_rep = 2000 + 3000 * f;
  atm.cld_type[0] = CLD_OVERCAST;
  atm.cld_type[1] = (int)(1 + k % 4);
  atm.base_h_MSL[0] = 900 + 100 * f;
  atm.tops_h_MSL[0] = 2500 + 100 * f;
  atm.base_h_MSL[1] = 4000 + 200 * f;
  atm.tops_h_MSL[1] = 5500 + 200 * f;
  for (int i = 0; i < 3; i++) {
    atm.altwnd[i] = 1500.0f * (float)(i + 1) + 10 * f;
    atm.wnddir[i] = 40 + 50 * f + (float)i;
    atm.wndspd[i] = 3 + 4 * f + (float)i;
    atm.shrdir[i] = 10 + 8 * f;
    atm.shrspd[i] = 1 + f;
    atm.trblnc[i] = 0.1f * f + 0.01f * (float)i;
  }
  atm.wave_amp = 0.5f + 0.25f * f;
  atm.wave_length = 12 * atm.wave_amp;
  atm.wave_speed = 2 + 0.5f * f;
  atm.wave_dir = (int)(30 * f);
  atm.meteorite_code = (int)(k % 5);
  atm.rway_fric_code = (int)(k % 3);
  nav.sea_press_HG = 29.1f + 0.2f * f;
  mnw.planet = 0;
  mnw.tres = (int)(k % 4);
}

// Every record the files touch, filled with noise; then the fields whose
// reading is limited or cut are put in range so that a round trip must
// give them back unchanged.
static void scramble(unsigned seed)
{
  noise(&set, sizeof set, seed);
  noise(&mnw, sizeof mnw, seed + 1);
  noise(&msc, sizeof msc, seed + 2);
  noise(&atm, sizeof atm, seed + 3);
  noise(&nav, sizeof nav, seed + 4);
  noise(&scn, sizeof scn, seed + 5);
  noise(&net, sizeof net, seed + 6);
  noise(&rel, sizeof rel, seed + 7);
  noise(&con, sizeof con, seed + 8);
  noise(&flt[0], sizeof flt[0], seed + 9);
  noise(wxr, sizeof wxr, seed + 10);
  noise(&pat, sizeof pat, seed + 11);
  mnw.wind = nullptr;
  auto text = [&](char* field, size_t cap, const std::string& t) {
    memset(field, 0, cap);
    t.copy(field, cap - 1);   // cut to the field, always terminated
  };
  std::string s = std::to_string(seed);
  text(set.plane_name[0], KL_STR, "Plane" + s + ".acf");
  text(set.plane_path[0], KL_STR, "Aircraft:General Aviation:Plane" + s + ".acf");
  text(msc.apt_id_str, 5, "K" + s.substr(0, 3));
  for (int i = 0; i < 20; i++) {
    text(net.str_ipad_them[i], 16, "10.0." + std::to_string(i) + "." + s.substr(0, 2));
    text(net.str_port_them[i], 6, std::to_string(49000 + i));
  }
  set.skf_maxvis = 5 + (float)(seed % 20);
  for (int& v : mnw.joy_AXIS_use) v = (int)(seed % 13);
  for (int& v : mnw.joy_BUTN_use) v = (int)(seed % 94);
  mnw.prd = 0.001f + 0.001f * (float)(seed % 70);
  msc.loc_apt_wrl = -1;
  // Every value a read holds to its range is put in range, and the live
  // values the state block carries into the custom start with them.
  prefs_hold_ranges(5);
  usable_clock_and_weather(seed);
  flit_struct& f = flt[0];
  set.al_hold = set.cus_al_hold;
  set.vv_hold = set.cus_vv_hold;
  set.km_hold = set.cus_km_hold;
  f.lat = set.cus_lat;
  f.lon = set.cus_lon;
  f.y = set.cus_alt;
  f.psi = set.cus_psi;
  f.v = set.cus_v;
  f.flaprat = set.cus_flap;
  f.flaprqst = set.cus_flaprqst;
  f.elv_trim = set.cus_elv_trim;
  f.rud_trim = set.cus_rud_trim;
  f.ail_trim = set.cus_ail_trim;
  memcpy(f.m_fuel, set.cus_m_fuel, sizeof f.m_fuel);
  f.m_jettison = set.cus_m_jettison;
  f.m_fixed = set.cus_m_fixed;
  set.fuel_tank_sel = set.cus_fuel_tank_sel;
  memcpy(f.ENGN_thro, set.cus_thro, sizeof f.ENGN_thro);
  memcpy(f.ENGN_prop, set.cus_prop, sizeof f.ENGN_prop);
  memcpy(f.POINT_pitch_deg, set.cus_proppitch, sizeof f.POINT_pitch_deg);
  memcpy(f.ENGN_mixt, set.cus_mixt, sizeof f.ENGN_mixt);
  memcpy(f.POINT_tacrad, set.cus_tac, sizeof f.POINT_tacrad);
  memcpy(f.fail_tm_v, set.cus_fail_tm_v, sizeof f.fail_tm_v);
}

class General : public ::testing::Test {
 protected:
  fs::path dir;
  char path[KL_STR];
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_general_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    plat_opt.prefs_dir = (dir / "settings").string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    apt_wrl_max = -1;
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  char* at(const std::string& name)
  {
    std::string p = (dir / name).string();
    for (char& c : p) if (c == '/') c = ':';
    snprintf(path, sizeof path, "%s", p.c_str());
    return path;
  }
  int save(int type, const std::string& name) { return handle_prefs(type, 8, at(name)); }
  int load(int type, const std::string& name) { return handle_prefs(type, 7, at(name)); }
};

TEST(GeneralLayout, RowsAddUpToTheStateBlockAndGrid)
{
  // The state block is 75 words and two 138-word failure rows.
  EXPECT_EQ(general_row_bytes[47], (75 + 2 * 138) * 4);
  EXPECT_EQ(general_row_bytes[48], 769 * 641 * 4);
  EXPECT_EQ(sizeof(snap_struct), 188u);
}

TEST_F(General, GeneralFileSizeFirstBytesAndRowPositions)
{
  scramble(7);
  ASSERT_EQ(save(0, "gen.prf"), 1);
  std::string f = slurp(dir / "gen.prf");
  ASSERT_EQ((long)f.size(), row_at(55));
  EXPECT_EQ((long)f.size(), 1979862);
  EXPECT_EQ(f[0], 'i');
  EXPECT_EQ(at_offset<int>(f, 1), 6510);
  EXPECT_EQ(f.substr(5, strlen(set.plane_name[0])), set.plane_name[0]);
  EXPECT_EQ(f.substr(row_at(2), strlen(set.plane_path[0])), set.plane_path[0]);
  EXPECT_EQ(f.substr(row_at(3), 4), std::string(msc.apt_id_str, 4));
  EXPECT_EQ(at_offset<float>(f, row_at(7)), msc.zulu_time);
  EXPECT_EQ(at_offset<float>(f, row_at(17)), nav.sea_press_HG);
  EXPECT_EQ(at_offset<int>(f, row_at(23) + 4 * 200), set.Bdisk[0]);
  EXPECT_EQ(at_offset<int>(f, row_at(33)), mnw.planet);
  EXPECT_EQ(f.substr(row_at(43), 16), std::string(net.str_ipad_them[0], 16));
  EXPECT_EQ(at_offset<int>(f, row_at(48)), set.mode_spd);
  // The failure rows end with a zero spare word each.
  EXPECT_EQ(at_offset<int>(f, row_at(48) + 75 * 4), flt[0].fail_stat[0]);
  EXPECT_EQ(at_offset<int>(f, row_at(48) + 75 * 4 + 137 * 4), 0);
  EXPECT_EQ(at_offset<int>(f, row_at(49) - 4), 0);
  EXPECT_EQ(memcmp(f.data() + row_at(49), &wxr[0][0], 4), 0);
  EXPECT_EQ(memcmp(f.data() + row_at(49) + 4L * (641 + 1), &wxr[1][1], 4), 0);
  EXPECT_EQ(at_offset<int>(f, row_at(51)), con.metric_temp);
  // The first words of the spare rows are the network port and the
  // training-device setting, and the spare characters name the two console
  // ports, each terminated; the rest stay zero.
  EXPECT_EQ(at_offset<int>(f, row_at(52)), net.own_port);
  EXPECT_EQ(at_offset<int>(f, row_at(52) + 4), mnw.quorvane);
  EXPECT_TRUE(mnw.quorvane == 0 || mnw.quorvane == 1);
  for (long i = row_at(52) + 8; i < row_at(55) - 100; i++) ASSERT_EQ(f[i], 0) << "spare byte " << i;
  EXPECT_EQ(f.substr(row_at(55) - 100, 50), std::string(mnw.ser_device[0], 49) + '\0');
  EXPECT_EQ(f.substr(row_at(55) - 50, 50), std::string(mnw.ser_device[1], 49) + '\0');
}

// Written from state A, read into state B, written again: every applied
// field comes back exact, so both files are the same outside the state block
// (which is read into the custom start and written from the live state).
TEST_F(General, GeneralRoundTripIsFieldExact)
{
  scramble(11);
  // Live and custom start alike, so the state block compares too.
  ASSERT_EQ(save(0, "a.prf"), 1);
  // Copies of the records live in static storage: they are too big for the stack.
  static settingstruct a_set;
  a_set = set;
  static flit_struct a_flt;
  a_flt = flt[0];
  scramble(29);
  ASSERT_EQ(load(0, "a.prf"), 1);
  ASSERT_EQ(save(0, "b.prf"), 1);
  std::string a = slurp(dir / "a.prf"), b = slurp(dir / "b.prf");
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(a.substr(0, row_at(48)), b.substr(0, row_at(48)));
  EXPECT_EQ(a.substr(row_at(49)), b.substr(row_at(49)));
  // The custom start holds what was live when A was saved.
  EXPECT_EQ(set.cus_mode_spd, a_set.mode_spd);
  EXPECT_EQ(memcmp(&set.cus_lat, &a_flt.lat, 4), 0);
  EXPECT_EQ(memcmp(&set.cus_alt, &a_flt.y, 4), 0);
  EXPECT_EQ(memcmp(set.cus_m_fuel, a_flt.m_fuel, 12), 0);
  EXPECT_EQ(memcmp(set.cus_ignition, a_set.ignition, sizeof a_set.ignition), 0);
  EXPECT_EQ(memcmp(set.cus_tac, a_flt.POINT_tacrad, 32), 0);
  EXPECT_EQ(memcmp(set.cus_fail_stat, a_flt.fail_stat, sizeof a_flt.fail_stat), 0);
  EXPECT_EQ(memcmp(set.cus_fail_tm_v, a_flt.fail_tm_v, sizeof a_flt.fail_tm_v), 0);
}

TEST_F(General, MovieIsASituationAndTheWholeReplayRing)
{
  scramble(5);
  ASSERT_EQ(save(4, "s.sit"), 1);
  ASSERT_EQ(save(5, "m.mov"), 1);
  std::string sit = slurp(dir / "s.sit"), mov = slurp(dir / "m.mov");
  ASSERT_EQ((long)mov.size(), (long)sit.size() + 9000L * 188);
  EXPECT_EQ(mov.substr(0, sit.size()), sit);
  // Each record as its 47 words, in its memory order.
  EXPECT_EQ(memcmp(mov.data() + sit.size(), &pat.snap[0], 188), 0);
  EXPECT_EQ(memcmp(mov.data() + sit.size() + 8999L * 188, &pat.snap[8999], 188), 0);
  pathstruct* saved = new pathstruct(pat);
  memset(&pat, 0, sizeof pat);
  ASSERT_EQ(load(5, "m.mov"), 1);
  EXPECT_EQ(memcmp(&pat, saved, sizeof pat), 0);
  delete saved;
}

TEST_F(General, ReadLimits)
{
  scramble(3);
  ASSERT_EQ(save(0, "g.prf"), 1);
  std::string f = slurp(dir / "g.prf");
  struct Case { float skf, prd; int axis, button; float want_skf, want_prd; int want_axis, want_button; };
  const Case cases[] = {
      {40, 0.5f, 20, 120, 25, 0.08f, 0, 0},   // unknown axis code and command: none
      {2, 0.0001f, -3, -5, 5, 0.001f, 0, 0},
      {12, 0.03f, 7, 50, 12, 0.03f, 7, 50},
  };
  for (const Case& c : cases) {
    std::string g = f;
    put_at(g, row_at(22) + 4, c.skf);
    put_at(g, row_at(34), c.prd);
    put_at(g, row_at(37) + 4 * 3, c.axis);
    put_at(g, row_at(38) + 4 * 10, c.button);
    spit(dir / "g2.prf", g);
    ASSERT_EQ(load(0, "g2.prf"), 1);
    EXPECT_EQ(set.skf_maxvis, c.want_skf);
    EXPECT_FLOAT_EQ(mnw.prd, c.want_prd);
    EXPECT_EQ(mnw.joy_AXIS_use[3], c.want_axis);
    EXPECT_EQ(mnw.joy_BUTN_use[10], c.want_button);
  }
  // A missing file still leaves the frame period in range.
  mnw.prd = 3;
  EXPECT_EQ(load(0, "none.prf"), 0);
  EXPECT_FLOAT_EQ(mnw.prd, 0.08f);
}

// A situation brings weather, radios, planet, start airport, time and the
// custom start; display, joystick, network, data-output and rendering
// settings, the weather grid and the live flight stay as they were.
TEST_F(General, SituationReadChangesExactlyItsFields)
{
  scramble(41);
  ASSERT_EQ(save(4, "s.sit"), 1);
  static menu_struct a_mnw;
  a_mnw = mnw;
  static atmospherestruct a_atm;
  a_atm = atm;
  static navstruct a_nav;
  a_nav = nav;
  static miscstruct a_msc;
  a_msc = msc;
  static settingstruct a_set;
  a_set = set;
  static flit_struct a_flt;
  a_flt = flt[0];
  scramble(43);
  static menu_struct b_mnw;
  b_mnw = mnw;
  static settingstruct b_set;
  b_set = set;
  static scenerystruct b_scn;
  b_scn = scn;
  static inet_struct b_net;
  b_net = net;
  static relstruct b_rel;
  b_rel = rel;
  static cons_struct b_con;
  b_con = con;
  static flit_struct b_flt;
  b_flt = flt[0];
  std::vector<float> b_wxr(&wxr[0][0], &wxr[0][0] + WXR_ROWS * WXR_COLS);
  ASSERT_EQ(load(4, "s.sit"), 1);

  // Brought by the situation.
  EXPECT_STREQ(set.plane_name[0], a_set.plane_name[0]);
  EXPECT_STREQ(set.plane_path[0], a_set.plane_path[0]);
  EXPECT_STREQ(msc.apt_id_str, a_msc.apt_id_str);
  EXPECT_EQ(msc.backwards, a_msc.backwards);
  EXPECT_EQ(memcmp(&msc.zulu_time, &a_msc.zulu_time, 4), 0);
  EXPECT_EQ(msc.locl_date_jan1, a_msc.locl_date_jan1);
  EXPECT_EQ(memcmp(&atm.rain, &a_atm.rain, 4), 0);
  EXPECT_EQ(memcmp(atm.wndspd, a_atm.wndspd, sizeof atm.wndspd), 0);
  EXPECT_EQ(atm.rway_fric_code, a_atm.rway_fric_code);
  EXPECT_EQ(memcmp(nav.Nfreq, a_nav.Nfreq, sizeof nav.Nfreq), 0);
  EXPECT_EQ(nav.gps_fix_index, a_nav.gps_fix_index);
  EXPECT_EQ(memcmp(&nav.sea_press_HG, &a_nav.sea_press_HG, 4), 0);
  EXPECT_EQ(set.km_is_mach, a_set.km_is_mach);
  EXPECT_EQ(mnw.planet, a_mnw.planet);
  EXPECT_EQ(memcmp(set.cus_thro, a_flt.ENGN_thro, sizeof set.cus_thro), 0);

  // Left alone.
  EXPECT_NE(memcmp(&mnw.prd, &a_mnw.prd, 4), 0);
  EXPECT_EQ(memcmp(&mnw.prd, &b_mnw.prd, 4), 0);
  EXPECT_EQ(mnw.tres, b_mnw.tres);
  EXPECT_EQ(mnw.start_qfl, b_mnw.start_qfl);
  EXPECT_EQ(memcmp(mnw.joy_BUTN_use, b_mnw.joy_BUTN_use, sizeof mnw.joy_BUTN_use), 0);
  EXPECT_EQ(memcmp(mnw.lo_raw_dat, b_mnw.lo_raw_dat, sizeof mnw.lo_raw_dat), 0);
  EXPECT_EQ(mnw.sound_on, b_mnw.sound_on);
  EXPECT_EQ(mnw.track_net, b_mnw.track_net);
  EXPECT_EQ(memcmp(set.Binet, b_set.Binet, sizeof set.Binet), 0);
  EXPECT_EQ(memcmp(&set.net_dat_rate, &b_set.net_dat_rate, 4), 0);
  EXPECT_EQ(set.drawcars, b_set.drawcars);
  EXPECT_EQ(set.start_ramp, b_set.start_ramp);
  EXPECT_EQ(memcmp(&scn, &b_scn, sizeof scn), 0);
  EXPECT_EQ(memcmp(&net, &b_net, sizeof net), 0);
  EXPECT_EQ(memcmp(&rel, &b_rel, sizeof rel), 0);
  EXPECT_EQ(memcmp(&con, &b_con, sizeof con), 0);
  EXPECT_EQ(memcmp(&flt[0], &b_flt, sizeof flt[0]), 0);   // the live flight is untouched
  EXPECT_EQ(memcmp(&wxr[0][0], b_wxr.data(), b_wxr.size() * 4), 0);
}

TEST_F(General, GeneralOnlyFieldsOfASituationArePassedOver)
{
  scramble(51);
  ASSERT_EQ(save(4, "s.sit"), 1);
  static miscstruct a_msc;
  a_msc = msc;
  static atmospherestruct a_atm;
  a_atm = atm;
  scramble(52);
  static miscstruct b_msc;
  b_msc = msc;
  static atmospherestruct b_atm;
  b_atm = atm;
  ASSERT_NE(a_msc.use_sys_time, b_msc.use_sys_time);
  ASSERT_EQ(load(4, "s.sit"), 1);
  EXPECT_EQ(msc.use_sys_time, b_msc.use_sys_time);
  EXPECT_EQ(msc.show_hotspots, b_msc.show_hotspots);
  EXPECT_EQ(atm.use_realwxr, b_atm.use_realwxr);
  EXPECT_EQ(memcmp(&atm.temp_sea_C, &a_atm.temp_sea_C, 4), 0);
}

// The file holds the runway's number within its airport; the live index
// stays what it was.
TEST_F(General, RunwayIsStoredWithinItsAirportAndLiveIndexKept)
{
  scramble(9);
  apt_wrl_max = 3;
  apt_lo_ind[2] = 1200;
  msc.loc_apt_wrl = 2;
  msc.loc_rwy_wrl = 1203;
  ASSERT_EQ(save(4, "s.sit"), 1);
  EXPECT_EQ(msc.loc_rwy_wrl, 1203);
  std::string f = slurp(dir / "s.sit");
  EXPECT_EQ(at_offset<int>(f, row_at(5)), 3);
  msc.loc_rwy_wrl = 77;
  ASSERT_EQ(load(4, "s.sit"), 1);
  EXPECT_EQ(msc.loc_rwy_wrl, 3);   // the start-up rebuilds the index from the airport
  apt_wrl_max = -1;
}

// A file cut short changes what it holds and nothing past its end.
// A short file is damaged: nothing of it is used, and it is set aside.
TEST_F(General, ShortFileChangesNothingAndIsSetAside)
{
  scramble(61);
  ASSERT_EQ(save(0, "g.prf"), 1);
  const int a_planet = mnw.planet;
  std::string f = slurp(dir / "g.prf");
  spit(dir / "cut.prf", f.substr(0, row_at(33) + 6));   // planet and half of prd
  scramble(62);
  mnw.planet = !a_planet;
  static menu_struct b_mnw;
  b_mnw = mnw;
  static settingstruct b_set;
  b_set = set;
  ASSERT_EQ(load(0, "cut.prf"), 0);
  EXPECT_EQ(mnw.planet, b_mnw.planet);
  EXPECT_FALSE(fs::exists(dir / "cut.prf"));
  EXPECT_EQ(slurp(dir / "cut.prf.damaged"), f.substr(0, row_at(33) + 6));
  EXPECT_EQ(memcmp(&mnw.prd, &b_mnw.prd, 4), 0);
  EXPECT_EQ(memcmp(mnw.joy_null_rat, b_mnw.joy_null_rat, sizeof mnw.joy_null_rat), 0);
  EXPECT_EQ(set.start_ramp, b_set.start_ramp);
  EXPECT_EQ(set.cus_mode_spd, b_set.cus_mode_spd);
  // A header alone changes nothing at all.
  spit(dir / "bare.prf", f.substr(0, 5));
  static settingstruct c_set;
  c_set = set;
  ASSERT_EQ(load(0, "bare.prf"), 0);
  EXPECT_EQ(memcmp(set.plane_name, c_set.plane_name, sizeof set.plane_name), 0);
}

// A situation or replay is used whole or not at all: one cut short, with
// bytes after its end, of another version or with noise in it changes
// nothing, stays where it is, and is named once as damaged.
TEST_F(General, ADamagedSituationOrReplayChangesNothingAndIsNamed)
{
  scramble(71);
  ASSERT_EQ(save(4, "s.sit"), 1);
  ASSERT_EQ(save(5, "m.mov"), 1);
  for (const char* name : {"s.sit", "m.mov"}) {
    const int type = name[0] == 's' ? 4 : 5;
    const std::string sound = slurp(dir / name);
    std::string other = sound, noisy = sound;
    other[1] ^= 1;
    for (size_t i = 5; i < noisy.size(); i += 7) noisy[i] = (char)(noisy[i] ^ 0x5a);
    const std::pair<const char*, std::string> cases[] = {
        {"half", sound.substr(0, sound.size() / 2)}, {"header alone", sound.substr(0, 5)},
        {"appended", sound + "1234"},                {"another version", other},
        {"noise", noisy},
    };
    const fs::path bad = dir / (std::string("bad_") + name);
    for (const auto& [what, bytes] : cases) {
      SCOPED_TRACE(std::string(name) + ", " + what);
      spit(bad, bytes);
      scramble(72);
      static settingstruct b_set;
      b_set = set;
      static atmospherestruct b_atm;
      b_atm = atm;
      fclose(xer);
      xer = fopen((dir / "Error.out").c_str(), "w");
      EXPECT_EQ(load(type, bad.filename().string()), 0);
      EXPECT_EQ(memcmp(&set, &b_set, sizeof set), 0);
      EXPECT_EQ(memcmp(&atm, &b_atm, sizeof atm), 0);
      EXPECT_EQ(slurp(bad), bytes) << "the user's file stays as it was";
      fflush(xer);
      const std::string log = slurp(dir / "Error.out");
      const std::string line = std::string("The ") + (type == 4 ? "situation" : "replay") + " file \"" +
                               bad.string() + "\" is damaged";
      EXPECT_EQ(log.find(line), 0u) << log;
      EXPECT_EQ(log.find(bad.string(), line.size()), std::string::npos) << "named once: " << log;
    }
  }
  fclose(xer);
  xer = fopen((dir / "Error.out").c_str(), "w");
  EXPECT_EQ(load(4, "none.sit"), 0);
  fflush(xer);
  EXPECT_EQ(slurp(dir / "Error.out"),
            "The situation file \"" + (dir / "none.sit").string() + "\" is missing: nothing is loaded.\n");
}

// A general file written by the program before its equipment switches took
// their present names still reads with every switch in its place.  The
// fixture is that program's own file: it ran once with defaults, row 36 of
// its file was set to the sixteen ints below (and rows 1 and 2 to the trainer
// in its data folder at /tmp/aerovant/data), it ran again, reading that file
// and writing it back at quit, and its output was cut to its first 5,842
// bytes (rows 1 to 47, up to the state block).  A file is used only whole,
// so the rows from 48 on are those of a file written here.
TEST_F(General, FileFromBeforeTheEquipmentRenameKeepsItsSwitches)
{
  const std::string head = slurp(std::string(AV_TEST_FIXTURES) + "prefs_general_equipment.prf");
  ASSERT_EQ(head.size(), (size_t)row_at(48));
  ASSERT_EQ(save(0, "now.prf"), 1);
  spit(dir / "old.prf", head + slurp(dir / "now.prf").substr(row_at(48)));
  struct { const char* name; int* field; int stored; } rows[] = {
    {"sercom", &mnw.sercom, 1},
    {"eq_ped_nobrk", &mnw.eq_ped_nobrk, 0},
    {"eq_ped_wibrk", &mnw.eq_ped_wibrk, 1},
    {"eq_EXcollec", &mnw.eq_EXcollec, 1},
    {"eq_EXradios", &mnw.eq_EXradios, 0},
    {"eq_EXthroquad", &mnw.eq_EXthroquad, 1},
    {"eq_MOTseat", &mnw.eq_MOTseat, 1},
    {"eq_consoleII_fun", &mnw.eq_consoleII_fun, 0},
    {"eq_consoleII_app", &mnw.eq_consoleII_app, 7},
    {"eq_con_pedals", &mnw.eq_con_pedals, 1},
    {"eq_con_console2", &mnw.eq_con_console2, 0},
    {"eq_deskmods", &mnw.eq_deskmods, 1},
    {"eq_rcjoy", &mnw.eq_rcjoy, 0},
    {"eq_3Dglasses", &mnw.eq_3Dglasses, 1},
    {"voice_on", &mnw.voice_on, 1},
    {"sound_on", &mnw.sound_on, 0},
  };
  for (auto& r : rows) *r.field = -5;
  for (int& v : mnw.joy_AXIS_use) v = 9;
  mnw.tres = -5;
  ASSERT_EQ(load(0, "old.prf"), 1);
  for (auto& r : rows) EXPECT_EQ(*r.field, r.stored) << r.name;
  // The rows after the switches still line up.
  for (int v : mnw.joy_AXIS_use) EXPECT_EQ(v, 0);
  EXPECT_EQ(mnw.tres, 3);
  EXPECT_STREQ(set.plane_name[0], "Trainer.acf");
}

// A situation may come from another machine: an aircraft outside the program
// folder is refused and the current one stays.
TEST_F(General, SituationAircraftOutsideTheFolderIsRefused)
{
  const char* bad[][2] = {
      {"x.acf", "..:..:etc:x.acf"},
      {"x.acf", ":etc:x.acf"},
      {"..", "Aircraft:.."},
      {"a:b.acf", "Aircraft:a:b.acf"},
  };
  for (auto& c : bad) {
    scramble(71);
    snprintf(set.plane_name[0], KL_STR, "%s", c[0]);
    snprintf(set.plane_path[0], KL_STR, "%s", c[1]);
    ASSERT_EQ(save(4, "s.sit"), 1);
    scramble(72);
    std::string name = set.plane_name[0], path_before = set.plane_path[0];
    ASSERT_EQ(load(4, "s.sit"), 1);
    EXPECT_EQ(name, set.plane_name[0]) << c[1];
    EXPECT_EQ(path_before, set.plane_path[0]) << c[1];
  }
  fflush(xer);
  EXPECT_NE(slurp(dir / "Error.out").find("outside the program folder"), std::string::npos);
  // The general file is the user's own: full paths are kept.
  scramble(73);
  snprintf(set.plane_path[0], KL_STR, "%s", ":home:pilot:Aerovant:Aircraft:x.acf");
  ASSERT_EQ(save(0, "g.prf"), 1);
  scramble(74);
  ASSERT_EQ(load(0, "g.prf"), 1);
  EXPECT_STREQ(set.plane_path[0], ":home:pilot:Aerovant:Aircraft:x.acf");
}

// A situation may come from another machine: a value out of its field's
// range is clamped as it is read, one that is not a number takes the
// field's neutral value, and the fields around it read as written.
TEST_F(General, HostileSituationValuesAreHeldToTheirRanges)
{
  scramble(81);
  ASSERT_EQ(save(4, "s.sit"), 1);
  const std::string f = slurp(dir / "s.sit");
  const long state = row_at(48);
  struct Case {
    const char* field;
    long at;
    float value;
    const float* got;
    float want;
  };
  const Case floats[] = {
      {"zulu_time", row_at(7), INFINITY, &msc.zulu_time, 43200},
      {"sea_press_HG", row_at(11), NAN, &atm.sea_press_HG, 29.92f},
      {"rain", row_at(11) + 8, 7, &atm.rain, 1},
      {"wndspd[1]", row_at(14) + 2 * 12 + 4, -40, &atm.wndspd[1], 0},
      {"cus_lat", state + 32, 1e30f, &set.cus_lat, 90},
      {"cus_alt", state + 40, NAN, &set.cus_alt, 0},
      {"cus_v", state + 48, 3e38f, &set.cus_v, 1e4f},
      {"cus_m_fuel[2]", state + 52 + 16 + 20 + 8, -INFINITY, &set.cus_m_fuel[2], 0},
  };
  for (const Case& c : floats) {
    std::string g = f;
    put_at(g, c.at, c.value);
    spit(dir / "h.sit", g);
    ASSERT_EQ(load(4, "h.sit"), 1) << c.field;
    EXPECT_EQ(*c.got, c.want) << c.field;
  }
  // Integers: day of the year, cloud kind, runway condition.
  std::string g = f;
  put_at(g, row_at(8), 9999);
  put_at(g, row_at(12) + 4, -7);
  put_at(g, row_at(16) + 8, 1 << 30);
  spit(dir / "h.sit", g);
  ASSERT_EQ(load(4, "h.sit"), 1);
  EXPECT_EQ(msc.locl_date_jan1, 365);
  EXPECT_EQ(atm.cld_type[1], 0);
  EXPECT_EQ(atm.rway_fric_code, 2);
  // The fields beside them read exactly as written.
  EXPECT_EQ(atm.cld_type[0], at_offset<int>(f, row_at(12)));
  EXPECT_EQ(memcmp(&atm.temp_sea_C, f.data() + row_at(11) + 4, 4), 0);
}

// ---------------------------------------------------------------------------
// Values the simulator cannot use
// ---------------------------------------------------------------------------

namespace {

// Bytes of the file that a repair gives back their start-up value.
struct Span {
  long at;
  int bytes;
};

Span word(int row, int k) { return {row_at(row) + 4 * k, 4}; }

struct Impossible {
  const char* label;
  std::vector<std::pair<Span, std::string>> put;   // bytes written over the user's file
  std::vector<std::string> named;                  // the fields the line names
  std::vector<Span> restored;                      // their bytes in the file
};

template <class T> std::string bytes_of(T v) { return std::string((const char*)&v, sizeof v); }

std::pair<Span, std::string> flt_at(int row, int k, float v) { return {word(row, k), bytes_of(v)}; }
std::pair<Span, std::string> int_at(int row, int k, int v) { return {word(row, k), bytes_of(v)}; }
std::pair<Span, std::string> text_at(Span s, const char* t)
{
  std::string b(s.bytes, '\0');
  memcpy(b.data(), t, strnlen(t, s.bytes - 1));
  return {s, b};
}

const Span kAirport = {row_at(3), 5};
Span port(int c) { return {row_at(44) + 6 * c, 6}; }

void set_text(char* field, size_t cap, const char* t)
{
  memset(field, 0, cap);
  memcpy(field, t, strnlen(t, cap - 1));
}

// The state the file is read into: noise, with usable clock and weather
// start-up values of their own.
void start_up_state()
{
  scramble(5);
  usable_clock_and_weather(1);
  set_text(msc.apt_id_str, sizeof msc.apt_id_str, "KSBD");
  for (auto& p : net.str_port_them) set_text(p, sizeof p, "49000");
}

// The names of the one repair line of `errors`, and how many lines there are.
std::vector<std::string> repaired_names(const std::string& errors, const std::string& file, int* lines)
{
  const std::string mark = "held values the simulator cannot use; these are back at their start-up values: ";
  *lines = 0;
  std::vector<std::string> names;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    ++*lines;
    EXPECT_NE(line.find("\"" + file + "\""), std::string::npos) << line;
    std::string list = line.substr(at + mark.size());
    if (!list.empty() && list.back() == '.') list.pop_back();
    for (size_t from = 0; from <= list.size();) {
      size_t comma = list.find(", ", from);
      if (comma == std::string::npos) comma = list.size();
      names.push_back(list.substr(from, comma - from));
      from = comma + 2;
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Each clock and weather field of the general file holding a value the
// simulator cannot use takes its start-up value, named once on one line of
// "Error.out"; every other field is read as the file holds it.
TEST_F(General, ImpossibleClockAndWeatherValuesTakeTheirStartUpValues)
{
  start_up_state();
  ASSERT_EQ(save(0, "start.prf"), 1);
  const std::string start = slurp(dir / "start.prf");
  scramble(9);
  usable_clock_and_weather(2);
  set_text(msc.apt_id_str, sizeof msc.apt_id_str, "KLAX");
  for (int c = 0; c < NET_CHANNELS; c++)
    set_text(net.str_port_them[c], sizeof net.str_port_them[c], std::to_string(51000 + c).c_str());
  ASSERT_EQ(save(0, "user.prf"), 1);
  const std::string user = slurp(dir / "user.prf");

  const Impossible cases[] = {
      {"clock from the computer, 2", {int_at(4, 0, 2)}, {"msc.use_sys_time"}, {word(4, 0)}},
      {"time before midnight", {flt_at(7, 0, -1)}, {"msc.zulu_time"}, {word(7, 0)}},
      {"time past the day", {flt_at(7, 0, 90000)}, {"msc.zulu_time"}, {word(7, 0)}},
      {"day 360 of a 360-day year", {int_at(8, 0, 360)}, {"msc.locl_date_jan1"}, {word(8, 0)}},
      {"day before the year", {int_at(8, 0, -3)}, {"msc.locl_date_jan1"}, {word(8, 0)}},
      {"downloaded weather 7", {int_at(10, 0, 7)}, {"atm.use_realwxr"}, {word(10, 0)}},
      {"pressure 0", {flt_at(11, 0, 0)}, {"atm.sea_press_HG"}, {word(11, 0)}},
      {"pressure 50 inHg", {flt_at(11, 0, 50)}, {"atm.sea_press_HG"}, {word(11, 0)}},
      {"temperature -60 C", {flt_at(11, 1, -60)}, {"atm.temp_sea_C"}, {word(11, 1)}},
      {"temperature 70 C", {flt_at(11, 1, 70)}, {"atm.temp_sea_C"}, {word(11, 1)}},
      {"rain 1.5", {flt_at(11, 2, 1.5f)}, {"atm.rain"}, {word(11, 2)}},
      {"storms -0.5", {flt_at(11, 3, -0.5f)}, {"atm.tstm"}, {word(11, 3)}},
      {"wind randomness 2", {flt_at(11, 4, 2)}, {"atm.wind_tbl"}, {word(11, 4)}},
      {"microbursts 9", {flt_at(11, 5, 9)}, {"atm.burst_prob"}, {word(11, 5)}},
      {"visibility 0", {flt_at(11, 6, 0)}, {"atm.vis_rep"}, {word(11, 6)}},
      {"visibility under the floor", {flt_at(11, 6, 185)}, {"atm.vis_rep"}, {word(11, 6)}},
      {"visibility over 25 nm", {flt_at(11, 6, 50000)}, {"atm.vis_rep"}, {word(11, 6)}},
      {"cloud kind 5", {int_at(12, 0, 5)}, {"atm.cld_type[0]"}, {word(12, 0)}},
      {"cloud kind -1", {int_at(12, 1, -1)}, {"atm.cld_type[1]"}, {word(12, 1)}},
      {"tops over the ceiling", {flt_at(13, 0, 40000)}, {"atm.tops_h_MSL[0]"}, {word(13, 0)}},
      {"base deep underground", {flt_at(13, 3, -20000)}, {"atm.base_h_MSL[1]"}, {word(13, 3)}},
      {"tops under the base",
       {flt_at(13, 0, 1000)},
       {"atm.base_h_MSL[0]", "atm.tops_h_MSL[0]"},
       {word(13, 0), word(13, 2)}},
      {"upper layer under the lower",
       {flt_at(13, 3, 2000), flt_at(13, 1, 2400)},
       {"atm.base_h_MSL[1]", "atm.tops_h_MSL[1]"},
       {word(13, 1), word(13, 3)}},
      {"wind layer over the ceiling", {flt_at(14, 1, 1e6f)}, {"atm.altwnd[1]"}, {word(14, 1)}},
      {"wind from 361", {flt_at(14, 5, 361)}, {"atm.wnddir[2]"}, {word(14, 5)}},
      {"wind speed -1", {flt_at(14, 6, -1)}, {"atm.wndspd[0]"}, {word(14, 6)}},
      {"shear from 181", {flt_at(14, 10, 181)}, {"atm.shrdir[1]"}, {word(14, 10)}},
      {"shear speed 51", {flt_at(14, 14, 51)}, {"atm.shrspd[2]"}, {word(14, 14)}},
      {"turbulence 9.5", {flt_at(14, 15, 9.5f)}, {"atm.trblnc[0]"}, {word(14, 15)}},
      {"waves 10 m high", {flt_at(15, 0, 10)}, {"atm.wave_amp"}, {word(15, 0)}},
      {"wave length -1", {flt_at(15, 1, -1)}, {"atm.wave_length"}, {word(15, 1)}},
      {"waves at 30 m/s", {flt_at(15, 2, 30)}, {"atm.wave_speed"}, {word(15, 2)}},
      {"waves from 361", {int_at(16, 0, 361)}, {"atm.wave_dir"}, {word(16, 0)}},
      {"meteorites 5", {int_at(16, 1, 5)}, {"atm.meteorite_code"}, {word(16, 1)}},
      {"runway condition -1", {int_at(16, 2, -1)}, {"atm.rway_fric_code"}, {word(16, 2)}},
      {"altimeter 0", {flt_at(17, 0, 0)}, {"nav.sea_press_HG"}, {word(17, 0)}},
      {"altimeter 36", {flt_at(17, 0, 36)}, {"nav.sea_press_HG"}, {word(17, 0)}},
      {"texture level 4", {int_at(41, 1, 4)}, {"mnw.tres"}, {word(41, 1)}},
      {"no start airport", {text_at(kAirport, "")}, {"msc.apt_id_str"}, {kAirport}},
      {"ports blank, a word and too high",
       {text_at(port(3), ""), text_at(port(7), "7x"), text_at(port(19), "65536")},
       {"net.str_port_them[19]", "net.str_port_them[3]", "net.str_port_them[7]"},
       {port(3), port(7), port(19)}},
      {"two fields at once",
       {flt_at(11, 6, 0), int_at(8, 0, 400)},
       {"atm.vis_rep", "msc.locl_date_jan1"},
       {word(11, 6), word(8, 0)}},
  };
  for (const Impossible& c : cases) {
    std::string bad = user;
    for (const auto& [span, b] : c.put) bad.replace(span.at, span.bytes, b);
    spit(dir / "bad.prf", bad);
    start_up_state();
    fflush(xer);
    const size_t before = slurp(dir / "Error.out").size();
    ASSERT_EQ(load(0, "bad.prf"), 1) << c.label;
    fflush(xer);
    int lines = 0;
    std::vector<std::string> want = c.named;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(repaired_names(slurp(dir / "Error.out").substr(before), (dir / "bad.prf").string(), &lines),
              want)
        << c.label;
    EXPECT_EQ(lines, 1) << c.label;
    EXPECT_FALSE(fs::exists(dir / "bad.prf.damaged")) << c.label;

    // Written back: the user's file, with the start-up bytes in the
    // repaired fields (the state block is written from the live flight).
    std::string expected = user;
    for (const Span& s : c.restored) expected.replace(s.at, s.bytes, start.substr(s.at, s.bytes));
    ASSERT_EQ(save(0, "back.prf"), 1);
    const std::string back = slurp(dir / "back.prf");
    ASSERT_EQ(back.size(), expected.size());
    for (long at = 0; at < row_at(48); at++)
      if (back[at] != expected[at]) {
        ADD_FAILURE() << c.label << ": byte " << at << " of the file is not what it should be";
        break;
      }
    EXPECT_EQ(back.substr(row_at(49)), expected.substr(row_at(49))) << c.label;
  }
}

// A file written from records the start-up never filled (as a quit at the
// first screen once wrote it): the weather, altimeter, airport and ports
// it cannot use take their start-up values, and the file written next is
// read without a word.
TEST_F(General, AFileOfEmptyRecordsIsRepairedAndWrittenBackRepaired)
{
  memset(&msc, 0, sizeof msc);
  memset(&atm, 0, sizeof atm);
  memset(&nav, 0, sizeof nav);
  memset(&net, 0, sizeof net);
  memset(&set, 0, sizeof set);
  memset(&scn, 0, sizeof scn);
  msc.loc_apt_wrl = -1;
  ASSERT_EQ(save(0, "early.prf"), 1);

  start_up_state();
  const float vis = atm.vis_rep, press = atm.sea_press_HG, alt = nav.sea_press_HG;
  ASSERT_EQ(load(0, "early.prf"), 1);
  fflush(xer);
  int lines = 0;
  std::vector<std::string> want = {"atm.sea_press_HG", "atm.vis_rep", "msc.apt_id_str", "nav.sea_press_HG"};
  for (int c = 0; c < NET_CHANNELS; c++) want.push_back("net.str_port_them[" + std::to_string(c) + "]");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(repaired_names(slurp(dir / "Error.out"), (dir / "early.prf").string(), &lines), want);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(atm.vis_rep, vis);
  EXPECT_EQ(atm.sea_press_HG, press);
  EXPECT_EQ(nav.sea_press_HG, alt);
  EXPECT_STREQ(msc.apt_id_str, "KSBD");
  EXPECT_STREQ(net.str_port_them[11], "49000");
  EXPECT_EQ(atm.temp_sea_C, 0) << "0 C is a temperature: kept";
  EXPECT_EQ(msc.zulu_time, 0) << "midnight is a time: kept";

  ASSERT_EQ(save(0, "next.prf"), 1);
  const size_t before = slurp(dir / "Error.out").size();
  start_up_state();
  ASSERT_EQ(load(0, "next.prf"), 1);
  fflush(xer);
  EXPECT_EQ(slurp(dir / "Error.out").substr(before), "");
  EXPECT_EQ(atm.vis_rep, vis);
}
