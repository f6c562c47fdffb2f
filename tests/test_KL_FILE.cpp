// The data-file layer: headers, byte orders, versions, the scanners and the
// field functions.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utime.h>

#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

// Every fsync of this process passes here: the folders among them are
// counted, so a test sees whether a save put its folder on the disk.
static int g_folder_syncs = 0;
extern "C" int fsync(int fd)
{
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) g_folder_syncs++;
  static int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  return real(fd);
}

// A program folder with "Error.out" open in it, and path buffers the openers
// may convert in place.
class Files : public ::testing::Test {
 protected:
  fs::path dir;
  char path[KL_STR];
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    reopen_error_out();
    inf_use = 0;
  }
  void TearDown() override
  {
    inf[0].close();
    inf[1].close();
    if (ouf.is_open()) ouf.abandon();
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  void reopen_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
  std::string error_out() { return slurp(dir / "Error.out"); }
  // path = the folder (as a ':' path) + name
  char* at(const std::string& name)
  {
    std::string p = dir.string() + ":" + name;
    for (char& c : p) if (c == '/') c = ':';
    snprintf(path, sizeof path, "%s", p.c_str());
    return path;
  }
  char* fixture(const char* name)
  {
    snprintf(path, sizeof path, "%s%s", AV_TEST_FIXTURES, name);
    return path;
  }
  // Opens text `body` written to a file as slot inf_use, header "I\n" only.
  void open_text(const std::string& body, int version = 0)
  {
    spit(dir / "t.txt", body);
    ASSERT_EQ(inf_open(at("t.txt"), 0, version, 0), 1);
  }
};

// ---------------------------------------------------------------------------
// Headers
// ---------------------------------------------------------------------------

TEST_F(Files, WritersProduceTheExactHeaders)
{
  ASSERT_EQ(ouf_open(at("b.prf"), 20, 6510), 1);
  ASSERT_EQ(ouf_close(), 1);
  EXPECT_EQ(slurp(dir / "b.prf"), std::string("i\x6e\x19\x00\x00", 5));

  ASSERT_EQ(ouf_open(at("f.afl"), 1, 650), 1);
  ouf << 1.5f << '\n';
  ASSERT_EQ(ouf_close(), 1);
  EXPECT_EQ(slurp(dir / "f.afl"), "I\n650 version\n1.500000\n");   // fixed notation

  snprintf(copyright_apt, sizeof copyright_apt, "%s", "Notice of the airports.");
  ASSERT_EQ(ouf_open(at("apt.dat"), 21, 600), 1);
  ASSERT_EQ(ouf_close(), 1);
  EXPECT_EQ(slurp(dir / "apt.dat"), "I\n600 Notice of the airports.\n");

  // Nothing but the finished files is left in the folder.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += (e.path().filename() != "Error.out");
  EXPECT_EQ(files, 3);
}

TEST_F(Files, WriterConvertsThePathAndLowersTheExtension)
{
  fs::create_directories(dir / "Sub");
  char* p = at("Sub:Plan.FMS");
  ASSERT_EQ(ouf_open(p, 7, 3), 1);
  EXPECT_EQ(std::string(p), (dir / "Sub" / "Plan.fms").string());
  ASSERT_EQ(ouf_close(), 1);
  EXPECT_TRUE(fs::exists(dir / "Sub" / "Plan.fms"));
}

TEST_F(Files, ReaderTakesTheNoticeOfAnAirportDatabase)
{
  spit(dir / "apt.dat", "I\n600 Data (c) somebody, 2004.\n1 23 KSEA\n");
  copyright_apt[0] = 0;
  ASSERT_EQ(inf_open(at("apt.dat"), 21, 600, 1), 1);
  EXPECT_STREQ(copyright_apt, "Data (c) somebody, 2004.");
  EXPECT_EQ(intscan("apt"), 1);
  inf_close();
  ASSERT_EQ(ouf_open(at("apt2.dat"), 21, 600), 1);
  ouf_close();
  EXPECT_EQ(slurp(dir / "apt2.dat"), "I\n600 Data (c) somebody, 2004.\n");
}

TEST_F(Files, MissingEmptyAndForeignFilesGiveZeroQuietly)
{
  EXPECT_EQ(inf_open(at("none.bin"), 19, 650, 1), 0);
  spit(dir / "empty.bin", "");
  EXPECT_EQ(inf_open(at("empty.bin"), 19, 650, 1), 0);
  spit(dir / "other.bin", "BM\x10\x00");
  EXPECT_EQ(inf_open(at("other.bin"), 19, 650, 1), 0);
  spit(dir / "text.txt", "I\n650 version\n");
  EXPECT_EQ(inf_open(at("text.txt"), 19, 650, 1), 0);     // a text letter in a binary use
  // A header without a version number where one belongs is of another kind.
  EXPECT_EQ(inf_open(fixture("files_truncated.bin"), 19, 650, 0), 0);
  spit(dir / "word.txt", "I\nseven version\n");
  EXPECT_EQ(inf_open(at("word.txt"), 0, 7, 0), 0);
  EXPECT_EQ(error_out(), "");
}

TEST_F(Files, CaseBlindReading)
{
  fs::create_directories(dir / "Earth nav data");
  spit(dir / "Earth nav data" / "NAV.DAT", "I\n600 version\n");
  EXPECT_EQ(inf_open(at("Earth Nav Data:nav.dat"), 0, 600, 0), 1);
}

// ---------------------------------------------------------------------------
// Byte order and versions
// ---------------------------------------------------------------------------

TEST_F(Files, BothByteOrdersRead)
{
  ASSERT_EQ(inf_open(fixture("files_bigendian.bin"), 19, 650, 1), 1);
  EXPECT_EQ(rev_inf_bin, 1);
  EXPECT_EQ(intscan("be"), 5);
  EXPECT_FLOAT_EQ(fltscan("be"), 1.5f);

  // The same values from a little-endian writer.
  spit(dir / "le.bin", std::string("i\x8a\x02\x00\x00\x05\x00\x00\x00\x00\x00\xc0\x3f", 13));
  ASSERT_EQ(inf_open(at("le.bin"), 19, 650, 1), 1);
  EXPECT_EQ(rev_inf_bin, 0);
  EXPECT_EQ(intscan("le"), 5);
  EXPECT_FLOAT_EQ(fltscan("le"), 1.5f);

  // With version 0 the version is the first value the scanner sees.
  ASSERT_EQ(inf_open(fixture("files_bigendian.bin"), 19, 0, 1), 1);
  EXPECT_EQ(intscan("be"), 650);
}

TEST_F(Files, TwoOpenStreamsKeepTheirOwnByteOrderAndLineEnds)
{
  spit(dir / "le.bin", std::string("i\x8a\x02\x00\x00\x05\x00\x00\x00\x06\x00\x00\x00", 13));
  inf_use = 0;
  ASSERT_EQ(inf_open(fixture("files_bigendian.bin"), 19, 650, 1), 1);
  EXPECT_EQ(intscan("be"), 5);
  inf_use = 1;
  ASSERT_EQ(inf_open(at("le.bin"), 19, 650, 1), 1);
  EXPECT_EQ(rev_inf_bin, 0);
  EXPECT_EQ(intscan("le"), 5);
  inf_use = 0;
  EXPECT_EQ(rev_inf_bin, 1);
  EXPECT_FLOAT_EQ(fltscan("be"), 1.5f);   // still reversed after the other open
  inf_use = 1;
  EXPECT_EQ(intscan("le"), 6);

  // A text file on one slot and a binary one on the other.
  spit(dir / "words.txt", "I bb cc\n");   // a blank as the line-end character
  inf_use = 0;
  ASSERT_EQ(inf_open(at("words.txt"), 0, 0, 0), 1);
  EXPECT_EQ(x_eln, ' ');
  inf_use = 1;
  EXPECT_EQ(x_eln, '\n');
  inf_use = 0;
  char w[8];
  EXPECT_STREQ(wrdscan(w, sizeof w, 0), "bb");
  inf_use = 0;
}

TEST_F(Files, VersionMismatch)
{
  spit(dir / "v.txt", "I\n641 version\n1 2\n");
  EXPECT_EQ(inf_open(at("v.txt"), 1, 650, 0), 0);
  EXPECT_TRUE(inf[0].is_open());          // left open for another try
  EXPECT_EQ(inf_open(at("v.txt"), 1, 641, 0), 1);
  EXPECT_EQ(intscan("v"), 1);
  EXPECT_EQ(error_out(), "");

  char* p = at("v.txt");
  std::string converted = (dir / "v.txt").string();
  EXPECT_EXIT(inf_open(p, 1, 650, 1), ::testing::ExitedWithCode(1), "wrong version");
  EXPECT_EQ(error_out(),
            "The following file is the wrong version for this version of Aerovant:\n" + converted +
                "\nThrow that file away. You should only use the files that came with the program.\n"
                "You may have to re-install Aerovant from the CD.\n");

  reopen_error_out();
  spit(dir / "old.acf", std::string("i\x58\x02\x00\x00", 5));   // version 600
  p = at("old.acf");
  EXPECT_EXIT(inf_open(p, 3, 626, 1), ::testing::ExitedWithCode(1), "wrong version aircraft");
  EXPECT_EQ(error_out(),
            "The following file is the wrong version aircraft for this version of Aerovant:\n" +
                (dir / "old.acf").string() +
                "\nYou MAY be able to get the aircraft up to date by opening it and re-saving it in Airwright.\n"
                "Airwright can open some older format aircraft and then, when you save them, saves them in the newest format, which Aerovant always needs.\n");
}

TEST_F(Files, BadSlotIsFatal)
{
  inf_use = 2;
  EXPECT_EXIT(inf_open(at("x"), 0, 0, 0), ::testing::ExitedWithCode(1), "Bad file-use index!");
  inf_use = 0;
}

// ---------------------------------------------------------------------------
// Line ends
// ---------------------------------------------------------------------------

TEST_F(Files, CarriageReturnFilesReadLineByLine)
{
  ASSERT_EQ(inf_open(fixture("files_cr_lines.txt"), 0, 650, 0), 1);
  EXPECT_EQ(intscan("cr"), 12);
  EXPECT_EQ(rln("cr"), 1);                // skips " 34"
  char line[KL_STR];
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "second line");
}

TEST_F(Files, CrLfFilesReadLineByLine)
{
  ASSERT_EQ(inf_open(fixture("files_crlf_lines.txt"), 0, 650, 0), 1);
  EXPECT_STREQ(C_s, "version");
  char line[KL_STR];
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "abc");              // leading blanks dropped, no CR kept
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "");                 // the empty line
  EXPECT_EQ(intscan("crlf"), 7);
  EXPECT_FLOAT_EQ(fltscan("crlf"), 8.25f);
  EXPECT_EQ(rln("crlf"), 1);
  char w[16];
  EXPECT_STREQ(wrdscan(w, sizeof w, 0), "last");   // last line without a line end
}

TEST_F(Files, VersionZeroLeavesTheVersionLine)
{
  open_text("I\n650 version\n");
  EXPECT_EQ(intscan("v0"), 650);
}

// ---------------------------------------------------------------------------
// Scanners
// ---------------------------------------------------------------------------

TEST_F(Files, LastNumberAtEndOfFileThenPastIt)
{
  open_text("I\n1 -23");
  EXPECT_EQ(intscan("f"), 1);
  EXPECT_EQ(intscan("f"), -23);           // end of file alone is no failure
  char* name = at("f.txt");
  EXPECT_EXIT(intscan(name), ::testing::ExitedWithCode(1), "File-scanning error!");
  // The alert names the file by its own path, not by the reader's label.
  EXPECT_EQ(error_out(), std::string("File-scanning error!\nThis file is damaged: it ends early, or holds a value "
                                     "that cannot be read.\nfile:\n") + inf_path[0] + "\n");
  EXPECT_EQ(std::string(inf_path[0]), (dir / "t.txt").string());
}

TEST_F(Files, NumbersThatDoNotParseAreScanErrors)
{
  struct { const char* body; int is_float; } rows[] = {
    {"I\nabc\n", 0}, {"I\n99999999999\n", 0}, {"I\n1e\n", 1}, {"I\n.\n", 1}, {"I\n1e99\n", 1},
  };
  for (auto& r : rows) {
    open_text(r.body);
    if (r.is_float)
      EXPECT_EXIT(fltscan("n"), ::testing::ExitedWithCode(1), "File-scanning error!") << r.body;
    else
      EXPECT_EXIT(intscan("n"), ::testing::ExitedWithCode(1), "File-scanning error!") << r.body;
  }
  open_text("I\n+5 -2.5e1 .5 7.\n");
  EXPECT_EQ(intscan("n"), 5);
  EXPECT_FLOAT_EQ(fltscan("n"), -25.0f);
  EXPECT_FLOAT_EQ(fltscan("n"), 0.5f);
  EXPECT_FLOAT_EQ(fltscan("n"), 7.0f);
}

TEST_F(Files, QuietNumberReadsLeaveTheValueOnFailure)
{
  open_text("I\n1500.0301 -7 2.5 x 4\n");
  double d = 0;
  int i = 0;
  float f = 0;
  EXPECT_EQ(dblscan_quiet(&d), 1);
  EXPECT_EQ(d, 1500.0301);                 // kept beyond a float's digits
  EXPECT_EQ(intscan_quiet(&i), 1);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(fltscan_quiet(&f), 1);
  EXPECT_FLOAT_EQ(f, 2.5f);
  i = 11;
  EXPECT_EQ(intscan_quiet(&i), 0);         // "x": no alert, no value
  EXPECT_EQ(i, 11);
  EXPECT_EQ(intscan_quiet(&i), 0);         // the stream stays failed
  EXPECT_EQ(i, 11);
  EXPECT_EQ(error_out(), "");
}

TEST_F(Files, LineSkipOnTheLastLine)
{
  open_text("I\nno line end");
  EXPECT_EXIT(rln("last"), ::testing::ExitedWithCode(1), "File-scanning error!");
  reopen_error_out();

  // The quiet names close the file instead, and later reads stay quiet.
  open_text("I\nno line end");
  EXPECT_EQ(rln("prefs"), 0);
  EXPECT_FALSE(inf[0].is_open());
  EXPECT_EQ(intscan("checklist"), 0);
  EXPECT_EQ(rln("prefs"), 0);
  EXPECT_EQ(error_out(), "");
}

TEST_F(Files, RestOfLine)
{
  std::string long_line(600, 'L');
  open_text("I\n" + long_line + "\nnext\n  \t abc\n\nxyz");
  char line[KL_STR];
  strscan(line, KL_STR);
  EXPECT_EQ(std::string(line), std::string(498, 'L'));
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "next");             // the long line was read to its end
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "abc");
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "");
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "xyz");              // last line without a line end
  strscan(line, KL_STR);
  EXPECT_STREQ(line, "");                 // past the end: empty, not stale

  char small[5];
  open_text("I\nabcdefg\n");
  strscan(small, sizeof small);
  EXPECT_STREQ(small, "abc");
}

TEST_F(Files, WordsAndFixedWidthFields)
{
  open_text("I\n ab cd\n");
  char w[5];
  EXPECT_STREQ(wrdscan(w, 5, 1), "ab c");
  EXPECT_EQ(inf[0].get(), '\n');          // the 'd' after the field was consumed
}

TEST_F(Files, WordModeStopsAfterTheBlank)
{
  open_text("I\n ab cd\n");
  char w[5];
  EXPECT_STREQ(wrdscan(w, 5, 0), "ab");
  EXPECT_EQ(inf[0].get(), 'c');

  open_text("I\n\t toolongword next\n");
  EXPECT_STREQ(wrdscan(w, 5, 0), "tool");  // cut, the rest read and dropped
  EXPECT_STREQ(wrdscan(w, 5, 0), "next");
  EXPECT_STREQ(wrdscan(w, 5, 0), "");      // nothing more
}

TEST_F(Files, FixedWidthFieldPastTheEnd)
{
  open_text("I\nxy");
  char w[6];
  wrdscan(w, 6, 1);
  EXPECT_EQ(std::string(w, 5), std::string("xy\xff\xff\xff", 5));
  EXPECT_EQ(w[5], 0);
}

TEST_F(Files, CharacterScan)
{
  open_text("I\n  q\n");
  EXPECT_EQ(chrscan("c"), 'q');
  spit(dir / "c.bin", std::string("i\x00\x00\x00\x00 Z", 7));
  ASSERT_EQ(inf_open(at("c.bin"), 19, 0, 0), 1);
  EXPECT_EQ(intscan("c"), 0);
  EXPECT_EQ(chrscan("c"), ' ');           // binary: the raw byte, blanks included
  EXPECT_EQ(chrscan("c"), 'Z');
  EXPECT_EXIT(chrscan("c"), ::testing::ExitedWithCode(1), "File-scanning error!");
}

// ---------------------------------------------------------------------------
// Fields of binary records
// ---------------------------------------------------------------------------

TEST_F(Files, FieldFunctionsRoundTrip)
{
  ASSERT_EQ(ouf_open(at("r.bin"), 20, 3), 1);
  int i = -77;
  float f = 2.25f;
  char c = 'Q';
  char name[12] = "Cessna";
  memset(name + 7, 'J', 5);                // junk after the terminator is written too
  char full[8];
  memcpy(full, "ABCDEFGH", 8);             // a field with no terminator at all
  xint_io(0, &i, 8);                       // keep does not matter for writing
  xflt_io(1, &f, 8);
  xchr_io(1, &c, 8);
  xstr_io(1, name, 8, 12);
  xstr_io(1, full, 8, 8);
  xint_io(1, &i, 5);                       // no direction: nothing
  ASSERT_EQ(ouf_close(), 1);
  EXPECT_EQ(fs::file_size(dir / "r.bin"), 5u + 4 + 4 + 1 + 12 + 8);

  ASSERT_EQ(inf_open(at("r.bin"), 20, 3, 0), 1);
  int i2 = 0;
  float f2 = 0;
  char c2 = 0;
  char n2[12];
  memset(n2, '#', sizeof n2);
  char full2[8];
  xint_io(1, &i2, 7);
  xflt_io(1, &f2, 7);
  xchr_io(1, &c2, 7);
  xstr_io(0, n2, 7, 12);                   // keep 0 passes over the field
  EXPECT_EQ(n2[0], '#');
  xstr_io(1, full2, 7, 8);
  EXPECT_EQ(i2, -77);
  EXPECT_FLOAT_EQ(f2, 2.25f);
  EXPECT_EQ(c2, 'Q');
  EXPECT_STREQ(full2, "ABCDEFG");          // cut to its length and terminated

  // Past the end nothing is stored.
  int after = 42;
  xint_io(1, &after, 7);
  EXPECT_EQ(after, 42);
  EXPECT_TRUE(inf[0].fail());
}

TEST_F(Files, StringFieldReadBack)
{
  ASSERT_EQ(ouf_open(at("s.bin"), 20, 3), 1);
  char name[40] = "Aerovant Pilot.txt";
  xstr_io(1, name, 8, 40);
  ouf_close();
  ASSERT_EQ(inf_open(at("s.bin"), 20, 3, 0), 1);
  char back[40];
  memset(back, 'x', sizeof back);
  xstr_io(1, back, 7, 40);
  EXPECT_STREQ(back, "Aerovant Pilot.txt");
  // A short field leaves the destination alone.
  spit(dir / "short.bin", std::string("i\x03\x00\x00\x00" "abc", 8));
  ASSERT_EQ(inf_open(at("short.bin"), 20, 3, 0), 1);
  xstr_io(1, back, 7, 40);
  EXPECT_STREQ(back, "Aerovant Pilot.txt");
}

TEST(FileHelpers, ByteOrderAndSeparators)
{
  unsigned char b[4] = {1, 2, 3, 4};
  rev_byte_order4(b);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(b[1], 3);
  char p[KL_STR] = "C:Aircraft\\Jets:Jet.acf";
  set_dir_chars(p);
  EXPECT_STREQ(p, "C/Aircraft/Jets/Jet.acf");
  EXPECT_EQ(use_is_binary(20), 1);
  EXPECT_EQ(use_is_binary(21), 0);
  EXPECT_EQ(use_is_binary(0), 0);
}

TEST_F(Files, CustomSceneryPaths)
{
  snprintf(mnw.custom_scene_path, KL_STR, "%s", "/data/Custom Scenery:Alps:");
  char rel[150] = "towers:big";
  char abs[KL_STR];
  EXPECT_EQ(rel_abs_custom_file_path(13, rel, abs, 1), 1);
  EXPECT_STREQ(abs, "/data/Custom Scenery:Alps:custom objects:towers:big.obj");
  char rel2[150];
  memset(rel2, 'x', sizeof rel2);
  EXPECT_EQ(rel_abs_custom_file_path(13, rel2, abs, 0), 1);
  EXPECT_STREQ(rel2, "towers:big");
  EXPECT_EQ(rel2[149], 0);                 // zero-filled field

  EXPECT_EQ(rel_abs_custom_file_path(14, rel, abs, 1), 1);
  EXPECT_STREQ(abs, "/data/Custom Scenery:Alps:custom terrain textures:towers:big.bmp");

  for (const char* bad : {"..:..:etc:passwd", "a:..:b", "/etc/passwd", "x\\..\\y"}) {
    snprintf(rel, sizeof rel, "%s", bad);
    EXPECT_EQ(rel_abs_custom_file_path(13, rel, abs, 1), 0) << bad;
    EXPECT_STREQ(abs, "") << bad;
  }
  EXPECT_NE(error_out().find("Refused the custom scenery name"), std::string::npos);
  EXPECT_EXIT(rel_abs_custom_file_path(12, rel, abs, 1), ::testing::ExitedWithCode(1),
              "Bad get_custom_file type!");
  mnw.custom_scene_path[0] = 0;
}

TEST_F(Files, BinaryReaderForBitmaps)
{
  spit(dir / "Pic.BMP", "BMxx");
  xstream s;
  s.open(at("pic.bmp"));
  char b[4];
  s.read(b, 4);
  EXPECT_EQ(s.fail(), 0);
  EXPECT_EQ(std::string(b, 2), "BM");
  s.read(b, 1);
  EXPECT_EQ(s.fail(), 1);
  xstream none;
  none.open(at("none.bmp"));
  EXPECT_EQ(none.fail(), 1);
  none.read(b, 4);                         // no file: nothing happens
}

// ---------------------------------------------------------------------------
// Writes that fail
// ---------------------------------------------------------------------------

TEST_F(Files, ASaveKilledTheMomentItReturnsLeavesTheNewFileAndSyncedItsFolder)
{
  spit(dir / "s.afl", "I\n650 version\nold\n");
  const pid_t pid = fork();
  if (pid == 0) {
    const int before = g_folder_syncs;
    if (ouf_open(at("s.afl"), 1, 650) != 1) _exit(2);
    ouf << "new\n";
    if (ouf_close() != 1) _exit(3);
    if (g_folder_syncs != before + 1) _exit(4);
    kill(getpid(), SIGKILL);   // the crash, before anything else runs
    _exit(5);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(st)) << "exit status " << WEXITSTATUS(st) << " (4: the folder was not synced)";
  EXPECT_EQ(WTERMSIG(st), SIGKILL);
  EXPECT_EQ(slurp(dir / "s.afl"), "I\n650 version\nnew\n");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += (e.path().filename() != "Error.out");
  EXPECT_EQ(files, 1) << "no temporary is left";
}

// Another program starting while this one saves clears away the temporaries
// of interrupted saves: one still being written is not among them.
TEST_F(Files, TheStartUpCleanUpLeavesAnotherProgramsLiveSaveAlone)
{
  spit(dir / "Pilot.txt", "I\n1 version\nold\n");
  ASSERT_EQ(ouf_open(at("Pilot.txt"), 0, 1), 1);
  ouf << "new\n";
  ouf.flush();
  fs::path live;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Pilot.txt.", 0) == 0) live = e.path();
  ASSERT_FALSE(live.empty());
  // Both look as old as a temporary a killed run left; only one is live.
  const fs::path dead = dir / "Pilot.txt.q7Rz2a";
  spit(dead, "I\n1 version\nha");
  utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(utime(live.c_str(), &old), 0);
  ASSERT_EQ(utime(dead.c_str(), &old), 0);

  EXPECT_EQ(remove_interrupted_saves(at("")), 1);
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_EQ(ouf_close(), 1) << error_out();
  EXPECT_EQ(slurp(dir / "Pilot.txt"), "I\n1 version\nnew\n");
  EXPECT_FALSE(fs::exists(live));
}

TEST_F(Files, MissingFolderIsTheSaveAlert)
{
  char* p = at("no such folder:x.prf");
  std::string converted = (dir / "no such folder" / "x.prf").string();
  EXPECT_EQ(ouf_open(p, 20, 3), 0);
  xint_io(1, &inf_use, 8);                 // writes to the failed stream do nothing
  EXPECT_EQ(ouf_close(), 0);
  EXPECT_FALSE(fs::exists(dir / "no such folder"));
  // The one line, then the alert's four: the file, and what was kept.
  EXPECT_EQ(error_out(),
            "Could not save \"" + converted + "\" (No such file or directory): nothing is written in its place.\n"
            "I could not save the file! Could the directory that the file sits in be missing? Or flagged as READ-ONLY by the operating system? (Windows machines typically do this).\n" +
                converted +
                "\nNothing is written in its place (No such file or directory).\n"
                "Try putting this app in the background and then flag the file as NOT read-only, or creating the folder listed in the path above.\n");
}
