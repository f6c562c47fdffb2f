// Every kind of save the programs make, each through its own save routine:
// killed with SIGKILL between its finished temporary and the rename, the
// next start of a program removes the temporary with one line and the old
// file stands whole; into a folder that cannot be written (a read-only
// mount, which stops the superuser too), the same alert and the same one
// line in "Error.out", and the old file unchanged.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FOIL_PROCS.h"
#include "FUNCT_record.h"
#include "KL_BIG_FUN.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_dbwrite.h"
#include "KL_BITMAP.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_FOILS.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "KL_TYPES_tile.h"
#include "Kl_MNW.h"
#include "WX_MAIN.h"
#include "killed_save.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

int count_of(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// One kind of save: the file it replaces (below the program folder, or in
// the settings folder when `in_settings`), what it needs in memory first,
// and the save itself (1 when it reports the file in place).
struct save_kind {
  const char* name;
  const char* file;
  bool in_settings;
  std::function<void()> prepare;
  std::function<int()> save;
};

char path_buf[KL_STR];
char* at_buf(const std::string& p)
{
  snprintf(path_buf, sizeof path_buf, "%s", p.c_str());
  return path_buf;
}

std::string shipped(const char* rel) { return std::string(AV_DATA_DIR) + rel; }

const std::vector<save_kind>& kinds()
{
  static const std::vector<save_kind> k = {
      {"general preferences", "Avsuite 6 Aerovant.prf", true, [] {}, [] { return handle_prefs(0, 8, gen_path); }},
      {"language and resolution", "Avsuite 6 Language & Res.prf", true, [] {},
       [] { return handle_prefs(1, 8, res_path); }},
      {"pilot", "Avsuite 6 Pilot.prf", true, [] { snprintf(msc.log_pilot, sizeof msc.log_pilot, "Test Pilot.txt"); },
       [] { return handle_prefs(2, 8, pil_path); }},
      {"situation", "Output/situations/s.sit", false, [] {},
       [] { return handle_prefs(4, 8, at_buf(std::string(sit_path) + "s.sit")); }},
      {"movie", "Output/movies/m.mov", false, [] {},
       [] { return handle_prefs(5, 8, at_buf(std::string(mov_path) + "m.mov")); }},
      {"logbook", "Output/logbooks/Test Pilot.txt", false,
       [] {
         snprintf(msc.log_pilot, sizeof msc.log_pilot, "Test Pilot.txt");
         msc.log_index = -1;
       },
       [] {
         logbook_write();
         // It reports nothing itself: a written logbook begins with its header.
         return slurp(plat_native_path(std::string(log_path) + "Test Pilot.txt")).rfind("I\n", 0) == 0 ? 1 : 0;
       }},
      {"flight plan", "Output/FMS plans/p.fms", false, [] {},
       [] { return fms_plan_file(999, at_buf(std::string(fms_path) + "p.fms")); }},
      {"aircraft", "Aircraft/Mine/Trainer/Trainer.acf", false,
       [] {
         ASSERT_EQ(read_acf_struct(0, at_buf(shipped("Aircraft/General Aviation/Trainer 152/Trainer.acf"))), 1);
         snprintf(pset.plane_path[0], KL_STR, "%s", (std::string(acf_path) + "Mine:Trainer:Trainer.acf").c_str());
         snprintf(pset.plane_name[0], KL_STR, "Trainer.acf");
       },
       [] { return write_acf(0); }},
      {"aircraft recovery copy", "Aircraft/Mine/Trainer/Trainer (recovered).acf", false,
       [] {
         ASSERT_EQ(read_acf_struct(0, at_buf(shipped("Aircraft/General Aviation/Trainer 152/Trainer.acf"))), 1);
         snprintf(pset.plane_path[0], KL_STR, "%s", (std::string(acf_path) + "Mine:Trainer:Trainer.acf").c_str());
         snprintf(pset.plane_name[0], KL_STR, "Trainer.acf");
       },
       [] { return write_acf_recovery_copy(); }},
      {"weapon", "Weapons/Bombs/b.wpn", false,
       [] {
         ASSERT_EQ(read_write_wpn(0, 24, "Bombs:Bomb 500 lb.wpn", WPN_READ), 1);
       },
       [] { return read_write_wpn(0, 24, "Bombs:b.wpn", WPN_WRITE); }},
      {"airfoil", "Airfoils/f.afl", false,
       [] { ASSERT_EQ(foil_read(shipped("Airfoils/NACA 2412 (popular).afl").c_str()), 1); },
       [] { return foil_write_checked(at_buf(std::string(afl_path) + "f.afl")); }},
      {"tile", "Resources/Earth nav data/+30-120/+30-120.env", false,
       [] {
         tile_edit.map_lat_file = 30;
         tile_edit.map_lon_file = -120;
       },
       [] { return write_tile(at_buf(std::string(ear_path) + "+30-120:+30-120.env")); }},
      {"world database", "Resources/Earth nav data/apt.dat", false, [] {},
       [] { return write_apt_dat(at_buf(plat_native_path(std::string(ear_path) + "apt.dat"))); }},
      {"database recovery copy", "Resources/Earth nav data/apt (recovered).dat", false, [] { mnw.planet = 0; },
       [] { return write_anything_recovery_copy(204); }},
      {"screenshot", "screenshot_1.BMP", false, [] { memset(scratch_array, 0x5a, 8 * 8 * 3); },
       [] {
         OGL_make_bmp(at_buf(std::string(app_path) + "screenshot_1"), 8, 8);
         std::error_code ec;
         return fs::file_size(plat_native_path(std::string(app_path) + "screenshot_1.BMP"), ec) == 54 + 8 * 24 ? 1 : 0;
       }},
      {"briefing", "Wxdesk.txt", false,
       [] {
         wx_clear_state();
         snprintf(wxd.para_intro, sizeof wxd.para_intro, "Hello");
       },
       [] { return wx_write_briefing_file(); }},
  };
  return k;
}

class EverySave : public ::testing::TestWithParam<size_t> {
 protected:
  fs::path d, prog, prefs;
  const save_kind& kind() const { return kinds()[GetParam()]; }
  fs::path target() const { return (kind().in_settings ? prefs : prog) / kind().file; }
  std::string old_bytes() const { return std::string("the old file of the ") + kind().name + "\n"; }

  void SetUp() override
  {
    d = fs::temp_directory_path() / ("every_save_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
    fs::remove_all(d);
    prog = d / "prog";
    prefs = d / "prefs";
    fs::create_directories(d / "db");
    for (const char* f : {"apt.dat", "nav.dat", "fix.dat"})
      fs::copy_file(shipped((std::string("Resources/Earth nav data/") + f).c_str()), d / "db" / f);
    make_data_folder(prog);
    use_world_database(prog, d / "db");
    // The folders saved into are the test's own, not links into the build.
    for (const char* f : {"Output", "Aircraft", "Weapons", "Airfoils"}) {
      fs::remove(prog / f);
      fs::create_directories(prog / f);
    }
    for (const char* f : {"Output/situations", "Output/movies", "Output/logbooks", "Output/FMS plans",
                          "Weapons/Bombs", "Aircraft/Mine/Trainer", "Resources/Earth nav data/+30-120"})
      fs::create_directories(prog / f);
    fs::copy_file(shipped("Weapons/Bombs/Bomb 500 lb.wpn"), prog / "Weapons/Bombs/Bomb 500 lb.wpn");
    fs::create_directories(prefs);
    spit(target(), old_bytes());
  }
  void TearDown() override { fs::remove_all(d); }

  // In a child of this process, as a program would be set up: the program
  // and settings folders and their paths, "Error.out" at `errors`.
  void as_program(const fs::path& errors)
  {
    plat_opt.data_dir = prog.string();
    plat_opt.prefs_dir = prefs.string();
    snprintf(app_path, sizeof app_path, "%s", plat_keep_native(plat_program_folder()).c_str());
    MACIBM_set_folder_paths();
    const std::string s = plat_keep_native(plat_settings_folder());
    snprintf(gen_path, KL_STR, "%sAvsuite 6 Aerovant.prf", s.c_str());
    snprintf(res_path, KL_STR, "%sAvsuite 6 Language & Res.prf", s.c_str());
    snprintf(pil_path, KL_STR, "%sAvsuite 6 Pilot.prf", s.c_str());
    KL_init_constants();
    xer = fopen(errors.c_str(), "w");
    inf_use = 0;
  }

  std::vector<fs::path> temporaries() const { return save_temporaries({target().parent_path()}); }
};

// Killed in the middle of the save; then a program starts on the folders.
TEST_P(EverySave, KilledBeforeTheRenameLeavesTheOldFileAndTheNextStartClearsTheTemporary)
{
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("AV_TEST_HOLD_SAVE", "30", 1);
    as_program(d / "saver.err");
    kind().prepare();
    kind().save();
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  std::vector<fs::path> temps;
  for (int i = 0; i < 60000 && temps.empty(); i++) {
    int st;
    if (waitpid(pid, &st, WNOHANG) == pid) break;
    temps = temporaries();
    if (temps.empty()) usleep(1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(temps.size(), 1u) << kind().name << " never showed its temporary\n" << slurp(d / "saver.err");
  // Killed while the temporary was whole, waiting for the rename.
  EXPECT_TRUE(fs::exists(temps[0]));
  EXPECT_EQ(slurp(target()), old_bytes()) << kind().name;

  const std::string cmd = "'" AV_DEMO_EXE "' --data '" + prog.string() + "' --prefs '" + prefs.string() +
                          "' --frames 2 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(system(cmd.c_str()), 0) << slurp(prog / "Error.out");
  const std::string said = slurp(prog / "Error.out");
  EXPECT_EQ(count_of(said, "Removed \""), 1) << said;
  EXPECT_EQ(count_of(said, "Removed \"" + temps[0].string() + "\", the temporary file of a save that was interrupted"),
            1)
      << said;
  EXPECT_FALSE(fs::exists(temps[0]));
  EXPECT_TRUE(temporaries().empty());
  // The start writes its own preference files as it ends; the others it
  // leaves be.
  if (!kind().in_settings) {
    EXPECT_EQ(slurp(target()), old_bytes()) << kind().name;
  }
}

// The folder of the file bound read-only over itself in the saving child's
// own mount namespace, as a read-only disk: file modes do not stop the
// superuser, a read-only file system does.  Without the superuser the
// folder's modes do it.  The child ends with 3 when its save reported the
// failure, 4 when it reported success, 10 when it could not be set up.
TEST_P(EverySave, IntoAFolderThatCannotBeWrittenTheSameAlertAndLineAndTheOldFileStays)
{
  const fs::path folder = target().parent_path();
  const fs::path errors = d / "saver.err";
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0) {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        _exit(10);
    } else if (chmod(folder.c_str(), 0555) != 0) {
      _exit(10);
    }
    as_program(errors);
    kind().prepare();
    const int ok = kind().save();
    if (xer) fclose(xer);
    _exit(ok ? 4 : 3);
  }
  ASSERT_GT(pid, 0);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(st));
  if (WEXITSTATUS(st) == 10) GTEST_SKIP() << "no read-only folder can be made here";
  const std::string said = slurp(errors);
  EXPECT_EQ(WEXITSTATUS(st), 3) << kind().name << "\n" << said;
  const std::string path = target().string();
  // The one line, and the alert's four.
  EXPECT_EQ(count_of(said, "Could not save "), 1) << said;
  EXPECT_EQ(count_of(said, "Could not save \"" + path + "\" (Read-only file system): the file there is left as it was.\n"),
            1)
      << said;
  EXPECT_EQ(count_of(said,
                     "I could not save the file! Could the directory that the file sits in be missing? Or flagged as "
                     "READ-ONLY by the operating system? (Windows machines typically do this).\n" +
                         path + "\nThe file there is left as it was (Read-only file system).\n"
                         "Try putting this app in the background and then flag the file as NOT read-only, or creating "
                         "the folder listed in the path above.\n"),
            1)
      << said;
  EXPECT_EQ(slurp(target()), old_bytes()) << kind().name;
  EXPECT_TRUE(temporaries().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EverySave, ::testing::Range<size_t>(0, kinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                           std::string n;
                           for (const char* c = kinds()[i.param].name; *c; c++)
                             n += isalnum((unsigned char)*c) ? *c : '_';
                           return n;
                         });

}  // namespace
