// The companion programs' preference files: each editor's general file with
// its own version and fields, the editors' fixed 1024 x 768 window with the
// user's mode kept in the shared file, and the briefing program, which reads
// only a few fields of the simulator's general file and never writes it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

class Companion : public ::testing::Test {
 protected:
  fs::path dir;
  char path[KL_STR];
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_companion_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
    apt_wrl_max = -1;
    msc.loc_apt_wrl = -1;
  }
  void TearDown() override
  {
    MACIBM_program = PROG_AEROVANT;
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
};

// Each editor's file: "i", its version, its fields, the frame period; read
// back field-exact into cleared records.
TEST_F(Companion, EditorGeneralFilesRoundTrip)
{
  struct Case { int program; int version; long body; };
  const Case cases[] = {
      {PROG_AIRWRIGHT, 640, PSET_BYTES + 4},
      {PROG_TERRASMITH, 64, 14 * 4},
      {PROG_WINGSHAPER, 641, FSET_BYTES + 4},
  };
  for (const Case& c : cases) {
    MACIBM_program = c.program;
    noise(&pset, sizeof pset, 1);
    noise(&fset, sizeof fset, 2);
    noise(&wset, sizeof wset, 3);
    mnw.prd = 0.031f;
    mnw.planet = 1;
    mnw.tres = 2;
    mnw.search_type = 5;
    static pln_set_struct a_pset;
    static foil_set_struct a_fset;
    static wrl_set_struct a_wset;
    a_pset = pset;
    a_fset = fset;
    a_wset = wset;
    ASSERT_EQ(handle_prefs(0, 8, at("own.prf")), 1) << c.version;
    std::string f = slurp(dir / "own.prf");
    ASSERT_EQ((long)f.size(), 5 + c.body) << c.version;
    EXPECT_EQ(f[0], 'i');
    EXPECT_EQ(at_offset<int>(f, 1), c.version);

    memset(&pset, 0, sizeof pset);
    memset(&fset, 0, sizeof fset);
    memset(&wset, 0, sizeof wset);
    mnw.prd = 0.05f;
    mnw.planet = mnw.tres = mnw.search_type = 0;
    ASSERT_EQ(handle_prefs(0, 7, at("own.prf")), 1) << c.version;
    EXPECT_FLOAT_EQ(mnw.prd, 0.031f) << c.version;
    if (c.program == PROG_AIRWRIGHT) {
      EXPECT_EQ(memcmp(f.data() + 5, &a_pset, sizeof a_pset), 0);
      EXPECT_EQ(memcmp(&pset, &a_pset, sizeof pset), 0);
    } else if (c.program == PROG_WINGSHAPER) {
      EXPECT_EQ(memcmp(f.data() + 5, &a_fset, sizeof a_fset), 0);
      EXPECT_EQ(memcmp(&fset, &a_fset, sizeof fset), 0);
    } else {
      // planet, prd, edit_mode, the tile corner, seven map settings, tres,
      // search_type; the rest of the record is not stored.
      EXPECT_EQ(at_offset<int>(f, 5), 1);
      EXPECT_EQ(at_offset<int>(f, 13), a_wset.edit_mode);
      EXPECT_EQ(memcmp(f.data() + 17, &a_wset.map_lat_file, 4), 0);
      EXPECT_EQ(at_offset<int>(f, 25), a_wset.units);
      EXPECT_EQ(at_offset<int>(f, 49), a_wset.apt_index);
      EXPECT_EQ(at_offset<int>(f, 53), 2);
      EXPECT_EQ(at_offset<int>(f, 57), 5);
      EXPECT_EQ(mnw.planet, 1);
      EXPECT_EQ(mnw.tres, 2);
      EXPECT_EQ(mnw.search_type, 5);
      EXPECT_EQ(memcmp(&wset.map_lon_file, &a_wset.map_lon_file, 4), 0);
      for (int32_t* v : {&wset.show_apt_nav, &wset.polynum, &wset.texname, &wset.map_mode,
                         &wset.map_tex_app})
        EXPECT_EQ(*v, *(int32_t*)((char*)&a_wset + ((char*)v - (char*)&wset)));
      EXPECT_EQ(wset.vec_mode, 0) << "not in the file";
    }
    // The simulator's version of the file is not the editor's: nothing read.
    MACIBM_program = PROG_AEROVANT;
    mnw.prd = 0.05f;
    EXPECT_EQ(handle_prefs(0, 7, at("own.prf")), 0);
    EXPECT_FLOAT_EQ(mnw.prd, 0.05f);
  }
}

// A short editor file changes nothing: the record is taken whole or not at all.
TEST_F(Companion, ShortEditorFileKeepsTheRecord)
{
  MACIBM_program = PROG_WINGSHAPER;
  noise(&fset, sizeof fset, 9);
  ASSERT_EQ(handle_prefs(0, 8, at("w.prf")), 1);
  spit(dir / "cut.prf", slurp(dir / "w.prf").substr(0, 5 + 600));
  noise(&fset, sizeof fset, 10);
  static foil_set_struct b;
  b = fset;
  mnw.prd = 0.02f;
  ASSERT_EQ(handle_prefs(0, 7, at("cut.prf")), 0);   // damaged: set aside
  EXPECT_EQ(memcmp(&fset, &b, sizeof fset), 0);
  EXPECT_FLOAT_EQ(mnw.prd, 0.02f);
  EXPECT_TRUE(fs::exists(dir / "cut.prf.damaged"));
  // The whole file is read.
  ASSERT_EQ(handle_prefs(0, 7, at("w.prf")), 1);
  EXPECT_NE(memcmp(&fset, &b, sizeof fset), 0);
}

// The editors run at 1024 x 768 whatever the shared file says, and write the
// user's choice back unchanged.
TEST_F(Companion, EditorsKeepTheUsersModeInTheSharedFile)
{
  for (int program : {PROG_AIRWRIGHT, PROG_TERRASMITH, PROG_WINGSHAPER}) {
    MACIBM_program = program;
    std::string s = "i";
    int version = 3, setres = 1, lang = 3;
    float x = 1600, y = 1200, c = 32;
    for (const void* p : {(const void*)&version, (const void*)&x, (const void*)&y,
                          (const void*)&c, (const void*)&setres, (const void*)&lang})
      s.append((const char*)p, 4);
    spit(dir / "res.prf", s);
    ASSERT_EQ(handle_prefs(1, 7, at("res.prf")), 1);
    EXPECT_EQ(mnw.xres, 1024);
    EXPECT_EQ(mnw.yres, 768);
    EXPECT_EQ(mnw.xres_req, 1600);
    EXPECT_EQ(mnw.yres_req, 1200);
    EXPECT_EQ(mnw.lang, 3);
    ASSERT_EQ(handle_prefs(1, 8, at("res.prf")), 1);
    EXPECT_EQ(slurp(dir / "res.prf"), s) << program;
  }
  // The simulator itself takes the mode.
  MACIBM_program = PROG_AEROVANT;
  ASSERT_EQ(handle_prefs(1, 7, at("res.prf")), 1);
  EXPECT_EQ(mnw.xres, 1600);
}

// The briefing program takes the aircraft, the start airport, the time of day
// and the weather from the simulator's file, and leaves everything else.
TEST_F(Companion, BriefingReadsAFewFieldsAndNeverWritesTheSimulatorsFile)
{
  MACIBM_program = PROG_AEROVANT;
  noise(&atm, sizeof atm, 21);
  noise(&nav, sizeof nav, 22);
  noise(&set, sizeof set, 23);
  snprintf(set.plane_name[0], KL_STR, "Trainer.acf");
  snprintf(set.plane_path[0], KL_STR, "Aircraft:Trainer.acf");
  snprintf(msc.apt_id_str, 5, "KSEA");
  msc.zulu_time = 12.5f;
  msc.locl_date_jan1 = 40;
  mnw.planet = 1;
  set.skf_maxvis = 10;
  mnw.prd = 0.02f;
  prefs_hold_ranges(0);   // the weather a read keeps whole is weather in range
  ASSERT_EQ(handle_prefs(0, 8, at("Avsuite 6 Aerovant.prf")), 1);
  const std::string written = slurp(dir / "Avsuite 6 Aerovant.prf");
  static atmospherestruct a_atm;
  a_atm = atm;

  MACIBM_program = PROG_WXDESK;
  noise(&atm, sizeof atm, 31);
  noise(&nav, sizeof nav, 32);
  static navstruct b_nav;
  b_nav = nav;
  set.plane_name[0][0] = set.plane_path[0][0] = 0;
  const int b_cus = set.cus_mode_spd = ~set.mode_spd;
  msc.apt_id_str[0] = 0;
  msc.zulu_time = 0;
  msc.locl_date_jan1 = 7;
  mnw.planet = 0;
  mnw.prd = 0.04f;
  ASSERT_EQ(handle_prefs(0, 7, at("Avsuite 6 Aerovant.prf")), 1);
  EXPECT_STREQ(set.plane_name[0], "Trainer.acf");
  EXPECT_STREQ(set.plane_path[0], "Aircraft:Trainer.acf");
  EXPECT_STREQ(msc.apt_id_str, "KSEA");
  EXPECT_EQ(msc.zulu_time, 12.5f);
  EXPECT_EQ(memcmp(&atm.sea_press_HG, &a_atm.sea_press_HG, 4), 0);
  EXPECT_EQ(memcmp(atm.cld_type, a_atm.cld_type, sizeof atm.cld_type), 0);
  EXPECT_EQ(memcmp(atm.wndspd, a_atm.wndspd, sizeof atm.wndspd), 0);
  EXPECT_EQ(atm.rway_fric_code, a_atm.rway_fric_code);
  // Passed over.
  EXPECT_EQ(msc.locl_date_jan1, 7);
  EXPECT_EQ(mnw.planet, 0);
  EXPECT_FLOAT_EQ(mnw.prd, 0.04f);
  EXPECT_EQ(memcmp(&nav, &b_nav, sizeof nav), 0);
  EXPECT_EQ(set.cus_mode_spd, b_cus);

  // Writing is refused and the simulator's file stays as it was.
  EXPECT_EQ(handle_prefs(0, 8, at("Avsuite 6 Aerovant.prf")), 0);
  EXPECT_EQ(slurp(dir / "Avsuite 6 Aerovant.prf"), written);
}
