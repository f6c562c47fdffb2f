// The world database tables and the line codecs of "apt.dat", "nav.dat" and
// "fix.dat": empty counters, reading rules, the exact written lines, bad
// fields and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <string>
#include <unistd.h>

#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

// One record of each kind, as the codecs see its fields.
struct Apt {
  float h;
  // Reading keeps these flags as they stand, while writing turns a non-zero one into 1: a record
  // with 7 and -2 goes out as "1 1".
  int twr, bld;
  char id[APT_ID_LEN];
  char name[APT_NAME_LEN];
};
struct Rwy {
  float lat, lon;
  char num[RWY_NUM_LEN];
  float hdng, len;
  // Each of these packs two whole numbers into one value, the second in ten-thousandths: 150.0300
  // is 150 and 300. They are doubles because a float near 1500 can be off by more than half a
  // ten-thousandth, which would change the second number.
  double disp, blast;
  float width;
  int code;
};
struct Spot {   // a tower viewpoint (v = height) or a custom start (v = heading)
  float lat, lon, v;
};
struct Aid {
  // Written at the head of the line, but not read back by the codec: the caller sets it before
  // reading, and the codec treats the heading according to it.
  int type;
  float lat, lon, h;
  int frq;
  float hdng;
  char id[NAV_ID_LEN];
  char name[NAV_NAME_LEN];
};
struct Fix {
  // On reading, the codec takes the longitude and the name; the latitude is the caller's to fill
  // in.
  float lat, lon;
  char name[FIX_NAME_LEN];
};

// Records are compared whole, so every byte of them is set before a read.
template <class T> T filled(unsigned char byte)
{
  // Fills the whole object, padding included, so that a bytewise comparison has no undefined bytes
  // to trip over. T has to be a plain record, as these are.
  T r;
  memset(&r, byte, sizeof r);
  return r;
}
// Stricter than comparing field by field: bytes behind a text's terminator count, and 0.0 differs
// from -0.0. Both sides must therefore start from the same fill byte.
template <class T> bool same(const T& a, const T& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Clears the field before copying, so that the bytes behind the terminator are zero as they are in
// a record read into zeros. Text longer than cap - 1 is cut.
static void copy_text(char* field, size_t cap, const char* text)
{
  memset(field, 0, cap);
  snprintf(field, cap, "%s", text);
}

// A program folder with "Error.out" open in it; database text is written to
// a file with the text header and opened as the current input.
class WorldLines : public ::testing::Test {
 protected:
  fs::path dir;
  // The buffer behind at(): it holds one path at a time, and the next call overwrites it.
  char path[KL_STR];
  void SetUp() override
  {
    // The process number keeps test processes running side by side out of each other's folder;
    // remove_all clears what an earlier process with the same number may have left.
    dir = fs::temp_directory_path() / ("kl_world_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    // A log that is already open is closed first. The new one lies in the test's own folder and
    // starts empty, so error_out() sees nothing of an earlier test.
    if (xer) fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
    inf_use = 0;
  }
  void TearDown() override
  {
    // open_records() leaves its input open, so the streams are closed here, before the folder
    // under them is removed.
    inf[0].close();
    inf[1].close();
    // written() closes its output itself; one still open here comes from a write that was broken
    // off.
    if (ouf.is_open()) ouf.abandon();
    if (xer) fclose(xer);
    // Without this, the next SetUp would find a non-null pointer and close the same file a second
    // time.
    xer = nullptr;
    fs::remove_all(dir);
  }
  // Gives the codecs a writable char* in the fixture's buffer. The result is good until the next
  // call, so two names cannot be held at once.
  char* at(const std::string& name)
  {
    std::string p = dir.string() + "/" + name;
    snprintf(path, sizeof path, "%s", p.c_str());
    return path;
  }
  // The records of `body` become the current input, after an "apt.dat" header.
  void open_records(const std::string& body)
  {
    // Each call overwrites "apt.dat", so a test can feed one record after another in a loop. The
    // version in the second header line agrees with the 600 passed to inf_open.
    spit(dir / "apt.dat", "I\n600 Notice line.\n" + body);
    // A failed ASSERT in a helper returns from the helper alone; the calling test runs on.
    ASSERT_EQ(inf_open(at("apt.dat"), 21, 600, 1), 1);
  }
  // What `write` puts in a file after its header.
  std::string written(const std::function<void()>& write)
  {
    // The file is read back only after ouf_close, since text may sit in the stream's buffer until
    // then. The header is checked and cut off, leaving the bytes `write` produced. A file shorter
    // than the header makes the last substr throw, which the test framework reports as a failure.
    EXPECT_EQ(ouf_open(at("out.dat"), 0, 600), 1);
    write();
    EXPECT_EQ(ouf_close(), 1);
    std::string s = slurp(dir / "out.dat");
    const std::string head = "I\n600 version\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    return s.substr(head.size());
  }
  // Reads the file on disk, so text still in this process's xer buffer does not show. It is used
  // after a child process has ended and its log has reached the file.
  std::string error_out() { return slurp(dir / "Error.out"); }
};

// Codec calls on whole records, both directions.
static void io(Apt& a, int read) { fio_apt_line(&a.h, &a.twr, &a.bld, a.id, a.name, read); }
// With read non-zero the record is filled from the current input; with 0 it is written to ouf. The
// record's type picks the codec. The reference is not const, so a constant table row has to be
// copied before it is written.
static void io(Rwy& r, int read)
{
  fio_rwy_line(&r.lat, &r.lon, r.num, &r.hdng, &r.len, &r.disp, &r.blast, &r.width, &r.code, read);
}
// Tower viewpoints and custom starts share the Spot type, so overloading cannot tell them apart
// and they get names of their own. They also differ in the third value: a start's is a heading and
// is brought round by one turn, a tower's is a height.
static void io_tower(Spot& t, int read) { fio_tower_line(&t.lat, &t.lon, &t.v, read); }
static void io_start(Spot& t, int read) { fio_start_line(&t.lat, &t.lon, &t.v, read); }
static void io(Aid& n, int read)
{
  fio_nav_line(&n.type, &n.lat, &n.lon, &n.h, &n.frq, &n.hdng, n.id, n.name, read);
}
static void io(Fix& f, int read) { fio_fix_line(&f.lat, &f.lon, f.name, read); }

// ---------------------------------------------------------------------------
// Tables and counters
// ---------------------------------------------------------------------------

TEST(WorldTables, StartEmptyOnEarth)
{
  // A counter is the index of the last entry in use, so -1 means empty. These are the values at
  // program start: the test has to run before one that changes the tables, as the next one leaves
  // nav_wrl_max at -1.
  EXPECT_EQ(apt_wrl_max, -1);
  EXPECT_EQ(rwy_wrl_max, -1);
  EXPECT_EQ(nav_wrl_max, 5);   // the ships' landing aids, slots 0..5
  EXPECT_EQ(fix_wrl_max, -1);
  EXPECT_EQ(apt_lcl_max, -1);
}

TEST(WorldTables, ClearingEmptiesForThePlanet)
{
  // Planet 0 gets back the six reserved nav slots, index 5 being the last; planet 1 has none, so
  // its table is empty.
  struct { int planet, nav_max; } rows[] = {{0, 5}, {1, -1}};
  for (auto& r : rows) {
    // The counters are set far below the highest indices filled next (40 against 21999, for
    // example), so a clearing that stopped at the counter would leave those entries behind.
    apt_wrl_max = 40; rwy_wrl_max = 90; nav_wrl_max = 70; fix_wrl_max = 30;
    copy_text(apt_id[21999], APT_ID_LEN, "KSEA");
    copy_text(apt_name[3], APT_NAME_LEN, "Seattle");
    apt_inreg[3] = 1; apt_lo_ind[3] = 7; apt_hi_ind[3] = 9;
    apt_twr_lat[3] = 47.4f; apt_twr_dy[3] = 30; apt_sta_lon[3] = -122.3f; apt_sta_psi[3] = 163;
    rwy_lat[179999] = 47.4f; rwy_lon[5] = -122.3f; rwy_len[5] = 3000; rwy_width[5] = 45;
    nav_type[27999] = 3; nav_inreg[6] = 1;
    copy_text(fix_name[79999], FIX_NAME_LEN, "ALPHA");

    clear_world_tables(r.planet);

    EXPECT_EQ(apt_wrl_max, -1);
    EXPECT_EQ(rwy_wrl_max, -1);
    EXPECT_EQ(nav_wrl_max, r.nav_max) << "planet " << r.planet;
    EXPECT_EQ(fix_wrl_max, -1);
    EXPECT_STREQ(apt_id[21999], "");   // the whole capacity, not up to the counter
    EXPECT_STREQ(apt_name[3], "");
    EXPECT_EQ(apt_inreg[3] + apt_lo_ind[3] + apt_hi_ind[3], 0);
    // One sum stands for four checks: no selection of the values set above adds up to zero (47.4 +
    // 30 - 122.3 is -44.9), so a single field left uncleared still fails the test.
    EXPECT_EQ(apt_twr_lat[3] + apt_twr_dy[3] + apt_sta_lon[3] + apt_sta_psi[3], 0.0f);
    EXPECT_EQ(rwy_lat[179999] + rwy_lon[5] + rwy_len[5] + rwy_width[5], 0.0f);
    EXPECT_EQ(nav_type[27999] + nav_inreg[6], 0);
    EXPECT_STREQ(fix_name[79999], "");
  }
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TEST_F(WorldLines, HeadingsTakeOneTurnExceptTheGlideSlopes)
{
  // The rule is a single step, not a full reduction: below 0 adds 360 once, above 360 takes 360
  // off once, and 360 itself stays. So 800 gives 440 and -400 gives -40, both still outside one
  // turn. A glide slope (type 6) can carry a number such as 300163.5, which has to come through
  // unchanged.
  struct { const char* hdng; float runway, aid3, aid6; } rows[] = {
    {"-90", 270, 270, -90},   {"450", 90, 90, 450},     {"800", 440, 440, 800},
    {"0", 0, 0, 0},           {"360", 360, 360, 360},   {"-400", -40, -40, -400},
    {"300163.5", 299803.5f, 299803.5f, 300163.5f},
  };
  for (auto& r : rows) {
    std::string h = r.hdng;
    // Four kinds of record follow one another in one input and are read in this order. A read that
    // took too much or too little of its line would spoil the records behind it.
    open_records("47.5 -122.25 16L " + h + " 11901 0 0 150 2123123\n" +   // runway
                 "47.5 -122.25 " + h + " Custom Starting Location\n" +    // start
                 "47.5 -122.25 350 11680 " + h + " SEA SEATTLE\n" +       // VOR
                 "47.5 -122.25 350 11090 " + h + " ISEA GS\n");          // glide slope
    Rwy rw = filled<Rwy>(0);
    io(rw, 1);
    EXPECT_FLOAT_EQ(rw.hdng, r.runway) << h;
    Spot st = filled<Spot>(0);
    io_start(st, 1);
    EXPECT_FLOAT_EQ(st.v, r.runway) << h;
    Aid vor = filled<Aid>(0);
    // The line does not hold the type, and the heading rule depends on it, so it is set before the
    // read.
    vor.type = 3;
    io(vor, 1);
    EXPECT_FLOAT_EQ(vor.hdng, r.aid3) << h;
    Aid gs = filled<Aid>(0);
    gs.type = 6;
    io(gs, 1);
    EXPECT_FLOAT_EQ(gs.hdng, r.aid6) << h;
    EXPECT_STREQ(gs.name, "GS");   // every line ended where it should
  }
}

TEST_F(WorldLines, PackedFeetPairsSplitByRounding)
{
  // The pair is rounded as one number of ten-thousandths and then split. 150.99996 is 1509999.6 of
  // them, rounded to 1510000, which gives 151 and 0; rounding the fraction alone would give 10000,
  // outside the second number's range of 0 to 9999.
  struct { const char* disp; int first, second; } rows[] = {
    {"150.0300", 150, 300},   // 150.03 lies a hair below itself in binary
    {"0.0", 0, 0},
    {"1200.0000", 1200, 0},
    {"1500.0301", 1500, 301},     // a float holds this as 1500.0302
    {"9000.0007", 9000, 7},
    {"12000.9999", 12000, 9999},
    {"150.03", 150, 300},         // fewer digits: still ten-thousandths
    {"150.3", 150, 3000},
    {"150.99996", 151, 0},        // rounds into the whole part
  };
  for (auto& r : rows) {
    open_records(std::string("47.5 -122.25 16L 163.47 11901 ") + r.disp + " " + r.disp +
                 " 150 2123123\n");
    Rwy rw = filled<Rwy>(0);
    io(rw, 1);
    // Starting from -1, which no row expects, shows an output that was not set.
    int a = -1, b = -1;
    split_feet_pair(rw.disp, &a, &b);
    EXPECT_EQ(a, r.first) << r.disp;
    EXPECT_EQ(b, r.second) << r.disp;
    split_feet_pair(rw.blast, &a, &b);
    EXPECT_EQ(a, r.first) << r.disp;
    EXPECT_EQ(b, r.second) << r.disp;
  }
}

TEST(FeetPairs, ValuesOutsideTheFormGiveSafeEnds)
{
  // The float nearest 150.03 is off by less than a tenth of a ten-thousandth, so rounding still
  // finds 300. A negative value gives 0 and 0, and a huge one stops at 99999 and 9999. NaN fails
  // every ordered comparison, so range checks alone need not catch it; it gives 0 and 0 too.
  struct { double packed; int first, second; } rows[] = {
    {(double)150.03f, 150, 300},   // a pair that went through a float
    {-5.25, 0, 0},
    {1e12, 99999, 9999},
    {std::nan(""), 0, 0},
  };
  for (auto& r : rows) {
    int a = -1, b = -1;
    split_feet_pair(r.packed, &a, &b);
    EXPECT_EQ(a, r.first) << r.packed;
    EXPECT_EQ(b, r.second) << r.packed;
  }
}

TEST_F(WorldLines, TextFieldsKeepWhatFits)
{
  const std::string name39 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm";   // 39 characters
  open_records("433 1 0 KSEAX " + name39 + "\n" +
               "-12 7 -2 S50 \t Auburn Muni  \n" +   // leading blanks and a tab go, trailing stay
               "10 0 0 X1\nWhole next line\n" +      // an identifier ending its line
               "10 0 0 X2 \n" +                      // an identifier, a blank, the line end
               "10 0 0 X3 -Dash\r\n" +               // CR LF: no CR in the name
               "47.5 -122.25 350 362 0 BFIXX Boeing field\n" +
               "-122.5 ABCDEFG\n");
  // Text that is too long is cut, and its remainder is read past: the identifier keeps 4
  // characters and the name 38. If the cut-off end stayed in the input, the next record would
  // start in the middle of this one.
  Apt a = filled<Apt>(0);
  io(a, 1);
  EXPECT_STREQ(a.id, "KSEA");
  EXPECT_EQ(std::string(a.name), name39.substr(0, 38));
  EXPECT_FLOAT_EQ(a.h, 433);
  io(a, 1);
  EXPECT_EQ(a.twr, 7);   // flags as read
  EXPECT_EQ(a.bld, -2);
  EXPECT_STREQ(a.id, "S50");
  EXPECT_STREQ(a.name, "Auburn Muni  ");
  // With the line end straight after the identifier, the following line is taken as the name; with
  // a blank in between, as in the X2 record, the name is empty. A writer must therefore put a
  // blank behind the identifier of a nameless airport, as the X1 row of apt_rows shows.
  io(a, 1);
  EXPECT_STREQ(a.id, "X1");
  EXPECT_STREQ(a.name, "Whole next line");
  io(a, 1);
  EXPECT_STREQ(a.id, "X2");
  EXPECT_STREQ(a.name, "");
  io(a, 1);
  EXPECT_STREQ(a.name, "-Dash");   // the reader, not the codec, turns the dash into a blank
  Aid n = filled<Aid>(0);
  n.type = 2;
  io(n, 1);
  EXPECT_STREQ(n.id, "BFIX");
  EXPECT_STREQ(n.name, "Boeing field");
  // A fix line is read from its longitude on, so the record gets a latitude beforehand to prove
  // that the codec does not touch it.
  Fix f = filled<Fix>(0);
  f.lat = 47.25f;
  io(f, 1);
  EXPECT_STREQ(f.name, "ABCDE");
  EXPECT_FLOAT_EQ(f.lat, 47.25f);   // the caller's latitude is left alone
  EXPECT_FLOAT_EQ(f.lon, -122.5f);
}

TEST_F(WorldLines, RunwayNumberIsTheNextThreeCharacters)
{
  // Written short, the number takes the heading's digit and every later
  // field moves along, the code coming from the next line; blanks and line
  // ends before each of the three characters are skipped.
  open_records("47.5 -122.25 9L 5 11901 0 0 150 2123123\n7\n"
               "47.5 -122.25 0\n 9\tR 95.5 6000 0 0 100 1000000\n99\n");
  Rwy r = filled<Rwy>(0);
  io(r, 1);
  // The three characters are 9, L and 5. The heading is then 11901, the length 0, the first pair
  // 0, the second 150 and the width 2123123, which leaves the 7 on the next line for the code.
  EXPECT_STREQ(r.num, "9L5");
  EXPECT_FLOAT_EQ(r.hdng, 11541);   // 11901 less one turn
  EXPECT_FLOAT_EQ(r.len, 0);
  EXPECT_DOUBLE_EQ(r.disp, 0);
  EXPECT_DOUBLE_EQ(r.blast, 150);
  EXPECT_FLOAT_EQ(r.width, 2123123);
  EXPECT_EQ(r.code, 7);
  io(r, 1);
  // The 0 stands before a line end and a blank, the 9 before a tab: both kinds of gap are skipped,
  // and the later fields fall in their proper places.
  EXPECT_STREQ(r.num, "09R");
  EXPECT_FLOAT_EQ(r.hdng, 95.5f);
  EXPECT_FLOAT_EQ(r.len, 6000);
  EXPECT_EQ(r.code, 1000000);
  // The 99 is still the next number, so the two reads took their records and nothing more.
  EXPECT_EQ(intscan("apt.dat"), 99);
}

TEST_F(WorldLines, TowerAndStartDropTheRestOfTheirLine)
{
  open_records("47.5 -122.25 30 Tower Viewpoint Location 12 34\n"
               "47.25 -122.5 -90 Custom Starting Location\n"
               "99\n");
  Spot t = filled<Spot>(0);
  // The words and the 12 34 behind the height are skipped up to the line end; otherwise 12 would
  // be read as the next record's latitude.
  io_tower(t, 1);
  EXPECT_FLOAT_EQ(t.lat, 47.5f);
  EXPECT_FLOAT_EQ(t.lon, -122.25f);
  EXPECT_FLOAT_EQ(t.v, 30);
  Spot s = filled<Spot>(0);
  io_start(s, 1);
  EXPECT_FLOAT_EQ(s.lat, 47.25f);
  // A start's heading follows the runway rule: -90 + 360 = 270.
  EXPECT_FLOAT_EQ(s.v, 270);
  EXPECT_EQ(intscan("apt.dat"), 99);
}

// ---------------------------------------------------------------------------
// Writing, byte for byte
// ---------------------------------------------------------------------------

static Apt apt_rec(float h, int twr, int bld, const char* id, const char* name)
{
  // The builders start from zeros and pad their texts with zeros, so that what they return can be
  // compared bytewise with a record read into filled(0).
  Apt a = filled<Apt>(0);
  a.h = h; a.twr = twr; a.bld = bld;
  copy_text(a.id, sizeof a.id, id);
  copy_text(a.name, sizeof a.name, name);
  return a;
}
static Rwy rwy_rec(float lat, float lon, const char* num, float hdng, float len, double disp,
                   double blast, float width, int code)
{
  Rwy r = filled<Rwy>(0);
  r.lat = lat; r.lon = lon; r.hdng = hdng; r.len = len;
  r.disp = disp; r.blast = blast; r.width = width; r.code = code;
  copy_text(r.num, sizeof r.num, num);
  return r;
}
static Aid aid_rec(int type, float lat, float lon, float h, int frq, float hdng, const char* id,
                   const char* name)
{
  Aid n = filled<Aid>(0);
  n.type = type; n.lat = lat; n.lon = lon; n.h = h; n.frq = frq; n.hdng = hdng;
  copy_text(n.id, sizeof n.id, id);
  copy_text(n.name, sizeof n.name, name);
  return n;
}
static Fix fix_rec(float lat, float lon, const char* name)
{
  Fix f = filled<Fix>(0);
  f.lat = lat; f.lon = lon;
  copy_text(f.name, sizeof f.name, name);
  return f;
}

// Positions are binary fractions so that their seven decimals are exact.
struct AptRow { Apt a; const char* line; };
// The elevation is right-aligned in six columns and the identifier in three. A longer value widens
// the line instead of losing digits, as 1234567 does, so a reader has to go by blanks and not by
// columns.
static const AptRow apt_rows[] = {
  {apt_rec(433, 1, 0, "KSEA", "Seattle Tacoma Intl"), "1    433 1 0 KSEA Seattle Tacoma Intl\n"},
  {apt_rec(-12, 7, -2, "S50", "Auburn Muni"), "1    -12 1 1 S50 Auburn Muni\n"},
  {apt_rec(5355, 0, 1, "X1", ""), "1   5355 0 1  X1 \n"},
  {apt_rec(1234567, 0, 0, "LONG", "High"), "1 1234567 0 0 LONG High\n"},   // elevation widens
};
struct RwyRow { Rwy r; const char* line; };
// Positions have seven decimals, headings two and the packed pairs four, exactly what the second
// number of a pair needs: 12000.9999 keeps its 9999. Values wider than their column push the rest
// of the line along, as the length 123456 and the code 12345678 do.
static const RwyRow rwy_rows[] = {
  {rwy_rec(47.453125f, -122.3046875f, "16L", 163.47f, 11901, 150.03, 0, 150, 2123123),
   "10  47.4531250 -122.3046875 16L 163.47 11901  150.0300    0.0000  150 2123123\n"},
  {rwy_rec(-33.9375f, 151.1875f, "xxx", 5.5f, 12000, 1200, 12000.9999, 75, 13),
   "10 -33.9375000  151.1875000 xxx   5.50 12000 1200.0000 12000.9999   75      13\n"},
  {rwy_rec(0.5f, -0.25f, "09R", 90, 800, 0, 0, 12345, 1000000),
   "10   0.5000000   -0.2500000 09R  90.00   800    0.0000    0.0000 12345 1000000\n"},
  {rwy_rec(47.5f, -122.25f, "34C", 343.5f, 123456, 1, 0.0001, 60, 12345678),
   "10  47.5000000 -122.2500000 34C 343.50 123456    1.0000    0.0001   60 12345678\n"},
};
struct AidRow { Aid n; const char* line; };
// The height has one decimal, the heading two, and the identifier is right-aligned in four
// columns. A type of two digits shifts the whole line by one, so the type has to be cut off at the
// first blank and not at a fixed column.
static const AidRow aid_rows[] = {
  {aid_rec(3, 47.4375f, -122.3125f, 350, 11680, 19, "SEA", "SEATTLE VORTAC"),   // VOR
   "3  47.4375000 -122.3125000    350.0    11680   19.00  SEA SEATTLE VORTAC\n"},
  {aid_rec(2, 47.5f, -122.25f, 20, 362, 0, "BF", "BOEING NDB"),                   // NDB
   "2  47.5000000 -122.2500000     20.0      362    0.00   BF BOEING NDB\n"},
  {aid_rec(4, 47.4375f, -122.3125f, 433, 11090, 163.5f, "ISNQ", "KSEA 16L ILS-cat-III"),
   "4  47.4375000 -122.3125000    433.0    11090  163.50 ISNQ KSEA 16L ILS-cat-III\n"},
  {aid_rec(5, -8.75f, 115.125f, -4.5f, 10950, 92, "IBL", "WADD 09 LOC"),         // localiser
   "5  -8.7500000  115.1250000     -4.5    10950   92.00  IBL WADD 09 LOC\n"},
  {aid_rec(6, 47.4375f, -122.3125f, 433, 11090, 300163.5f, "ISNQ", "KSEA 16L GS"),
   "6  47.4375000 -122.3125000    433.0    11090 300163.50 ISNQ KSEA 16L GS\n"},
  {aid_rec(7, 47.5625f, -122.375f, 0, 0, 163.5f, "----", "KSEA 16L OM"),         // markers
   "7  47.5625000 -122.3750000      0.0        0  163.50 ---- KSEA 16L OM\n"},
  {aid_rec(8, 47.5f, -122.3125f, 0, 0, 163.5f, "----", "KSEA 16L MM"),
   "8  47.5000000 -122.3125000      0.0        0  163.50 ---- KSEA 16L MM\n"},
  {aid_rec(9, 47.46875f, -122.3125f, 0, 0, 163.5f, "----", "KSEA 16L IM"),
   "9  47.4687500 -122.3125000      0.0        0  163.50 ---- KSEA 16L IM\n"},
  {aid_rec(12, 47.4375f, -122.3125f, 350, 11680, 0, "SEA", "SEATTLE DME"),       // type widens
   "12  47.4375000 -122.3125000    350.0    11680    0.00  SEA SEATTLE DME\n"},
};
struct SpotRow { Spot s; int tower; const char* line; };
// The middle value picks the codec in the loops below: 1 for a tower viewpoint, written with code
// 14, and 0 for a custom start, code 15. The closing words are fixed text that reading drops.
static const SpotRow spot_rows[] = {
  {{47.453125f, -122.3046875f, 30}, 1,
   "14  47.4531250 -122.3046875  30.00 Tower Viewpoint Location\n"},
  {{47.453125f, -122.3046875f, 1234.5f}, 1,
   "14  47.4531250 -122.3046875 1234.50 Tower Viewpoint Location\n"},
  {{-0.125f, 0.0625f, 270}, 0, "15  -0.1250000    0.0625000 270.00 Custom Starting Location\n"},
};
struct FixRow { Fix f; const char* line; };
// A fix line has no record code and starts with the latitude in eleven columns, so a latitude such
// as 47.25 leaves a blank in front. The splitting of lines in ReadWriteReadIsIdentity has to allow
// for it.
static const FixRow fix_rows[] = {
  {fix_rec(47.25f, -122.5f, "ALPHA"), " 47.2500000 -122.5000000 ALPHA\n"},
  {fix_rec(-45.0078125f, 170.5f, "KO"), "-45.0078125  170.5000000 KO\n"},
};

TEST_F(WorldLines, WrittenLinesAreExact)
{
  // The rows are taken by value because the codecs want a record they may change, while the tables
  // are const.
  for (auto row : apt_rows) EXPECT_EQ(written([&] { io(row.a, 0); }), row.line);
  for (auto row : rwy_rows) EXPECT_EQ(written([&] { io(row.r, 0); }), row.line);
  for (auto row : aid_rows) EXPECT_EQ(written([&] { io(row.n, 0); }), row.line);
  for (auto row : spot_rows)
    EXPECT_EQ(written([&] { row.tower ? io_tower(row.s, 0) : io_start(row.s, 0); }), row.line);
  for (auto row : fix_rows) EXPECT_EQ(written([&] { io(row.f, 0); }), row.line);
}

TEST_F(WorldLines, WritingLeavesTheStreamAsItWas)
{
  // A writer that follows the codec keeps its own number form.
  std::string s = written([] {
    // The codec writes this line with seven, one and two decimals. "1.500" after it shows that
    // both the fixed form and the three decimals set here are back in force.
    ouf << std::setprecision(3);
    Aid n = aid_rec(3, 47.4375f, -122.3125f, 350, 11680, 19, "SEA", "SEATTLE VORTAC");
    io(n, 0);
    ouf << 1.5f << '\n';
  });
  EXPECT_EQ(s.substr(s.size() - 6), "1.500\n");
}

// ---------------------------------------------------------------------------
// Bad fields
// ---------------------------------------------------------------------------

// Each line fails at one field; no field of its record changes.
struct BadRow { char kind; const char* line; const char* label; };
// The kind letter picks the scanner in scan_one, and the label is that of the first field that
// cannot be read. Besides plain text there are values too large for their type (99999999999 for an
// int, 1e99 for a float, 1e999 for a double) and lines that end early. Both packed pairs of a
// runway share one label.
static const BadRow bad_rows[] = {
  {'a', "abc 1 0 KSEA Seattle\n", "scan apt apt_h"},
  {'a', "433 one 0 KSEA Seattle\n", "scan apt apt_twr"},
  {'a', "433 1 - KSEA Seattle\n", "scan apt apt_bld"},
  {'a', "433 1 99999999999 KSEA Seattle\n", "scan apt apt_bld"},
  {'r', "N47.5 -122.25 16L 163 11901 0 0 150 2123123\n", "scan rwy rwy_lat"},
  {'r', "47.5 W122 16L 163 11901 0 0 150 2123123\n", "scan rwy rwy_lon"},
  {'r', "47.5 -122.25 1", "scan rwy rwy_numstr"},
  {'r', "47.5 -122.25 16L east 11901 0 0 150 2123123\n", "scan rwy rwy_hdng"},
  {'r', "47.5 -122.25 16L 163 1e99 0 0 150 2123123\n", "scan rwy rwy_len"},
  {'r', "47.5 -122.25 16L 163 11901 x 0 150 2123123\n", "scan rwy rwy_overun"},
  {'r', "47.5 -122.25 16L 163 11901 0 1e999 150 2123123\n", "scan rwy rwy_overun"},
  {'r', "47.5 -122.25 16L 163 11901 0 0 . 2123123\n", "scan rwy rwy_width"},
  {'r', "47.5 -122.25 16L 163 11901 0 0 150\n", "scan rwy rwy_code"},
  {'t', "x -122.25 30\n", "fio_tower_line lat"},
  {'t', "47.5 -- 30\n", "fio_tower_line lon"},
  {'t', "47.5 -122.25 Tower\n", "fio_tower_line dy "},
  {'s', "+ -122.25 30\n", "fio_start_line lat"},
  {'s', "47.5 e5 30\n", "fio_start_line lon"},
  {'s', "47.5 -122.25\n", "fio_start_line hdng"},
  {'n', "47.5 -122.25 350 ABC 19 SEA SEATTLE\n", "scan nav line"},
  {'n', "47.5 -122.25 350 11680 SEA SEATTLE\n", "scan nav line"},
  {'f', "E122.5 ALPHA\n", "fix.dat"},
};

// Reads one record of `kind` from the current input into the given records.
static int scan_one(char kind, Apt& a, Rwy& r, Spot& t, Aid& n, Fix& f, const char** label)
{
  // The scan functions report a bad field by returning 0 and setting the label, whereas the fio
  // functions end the program. A call touches one of the five records; the others just stay as
  // they were.
  switch (kind) {
    case 'a': return scan_apt_line(&a.h, &a.twr, &a.bld, a.id, a.name, label);
    case 'r':
      return scan_rwy_line(&r.lat, &r.lon, r.num, &r.hdng, &r.len, &r.disp, &r.blast, &r.width,
                           &r.code, label);
    case 't': return scan_tower_line(&t.lat, &t.lon, &t.v, label);
    case 's': return scan_start_line(&t.lat, &t.lon, &t.v, label);
    case 'n':
      return scan_nav_line(n.type, &n.lat, &n.lon, &n.h, &n.frq, &n.hdng, n.id, n.name, label);
    default: return scan_fix_line(&f.lon, f.name, label);
  }
}

TEST_F(WorldLines, BadFieldLeavesTheRecordAsItWas)
{
  for (auto& row : bad_rows) {
    open_records(row.line);
    // A non-zero pattern makes a cleared or partly written field visible, which a record of zeros
    // would hide.
    Apt a = filled<Apt>(0x5a); Rwy r = filled<Rwy>(0x5a); Spot t = filled<Spot>(0x5a);
    Aid n = filled<Aid>(0x5a); Fix f = filled<Fix>(0x5a);
    // Set before the copies are taken, so it is part of the state that must stay unchanged.
    n.type = 3;
    const Apt a0 = a; const Rwy r0 = r; const Spot t0 = t; const Aid n0 = n; const Fix f0 = f;
    const char* label = nullptr;
    EXPECT_EQ(scan_one(row.kind, a, r, t, n, f, &label), 0) << row.line;
    EXPECT_STREQ(label, row.label) << row.line;
    // Fields read before the bad one must not reach the record either: the runway line without a
    // code has eight good fields ahead of the failure. A scanner thus has to hold its values back
    // until the last one is read.
    EXPECT_TRUE(same(a, a0) && same(r, r0) && same(t, t0) && same(n, n0) && same(f, f0))
        << row.line;
  }
  // The same records read whole when their fields are good.
  open_records("433 1 0 KSEA Seattle\n");
  Apt a = filled<Apt>(0x5a);
  // A non-null start shows that success sets the label to null and does not merely leave it alone.
  const char* label = "unset";
  EXPECT_EQ(scan_apt_line(&a.h, &a.twr, &a.bld, a.id, a.name, &label), 1);
  EXPECT_EQ(label, nullptr);
  EXPECT_STREQ(a.name, "Seattle");
}

TEST_F(WorldLines, BadFieldEndsTheProgramNamingTheFileAsDamaged)
{
  struct { char kind; const char* line; const char* label; } rows[] = {
    {'r', "47.5 -122.25 16L 163 11901 0 0 150 code\n", "scan rwy rwy_code"},
    {'t', "47.5 -122.25\n", "fio_tower_line dy "},
    {'n', "47.5 -122.25 350 11680\n", "scan nav line"},
  };
  for (auto& row : rows) {
    open_records(row.line);
    Rwy r{}; Spot t{}; Aid n{};
    n.type = 3;
    // The statement runs in a child process, so the exit does not end the test, and what the child
    // logs is found in the file afterwards. The last argument is matched against the child's error
    // output, so the alert has to appear there as well as in "Error.out".
    EXPECT_EXIT(
        {
          switch (row.kind) {
            case 'r': io(r, 1); break;
            case 't': io_tower(t, 1); break;
            default: io(n, 1); break;
          }
        },
        ::testing::ExitedWithCode(1), "File-scanning error!");
    // The alert names the file by its path and says it is damaged; the
    // reader's label for the field stays out of it.
    EXPECT_EQ(error_out(), "File-scanning error!\nThis file is damaged: one of its records ends early, or holds a "
                           "value that cannot be read.\nfile:\n" +
                               (dir / "apt.dat").string() + "\n");
    // Opening for writing empties the log, so the exact comparison in the next round sees one
    // alert and not two.
    fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w");
  }
}

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

// A written line reads back into the record it came from, and writing that
// again gives the same bytes.
TEST_F(WorldLines, WrittenLinesReadBackWhole)
{
  // The records go into one input without their leading codes: two characters for "1 ", three for
  // "10 ", "14 " and "15 ". The reads below have to follow the same order of tables.
  std::string body;
  for (auto& row : apt_rows) body += std::string(row.line).substr(2);     // the code is the reader's
  for (auto& row : rwy_rows) body += std::string(row.line).substr(3);
  for (auto& row : spot_rows) body += std::string(row.line).substr(3);
  for (auto& row : aid_rows) body += strchr(row.line, ' ');               // after the type
  for (auto& row : fix_rows) body += row.line;
  open_records(body + "99\n");

  for (auto& row : apt_rows) {
    Apt a = filled<Apt>(0);
    io(a, 1);
    // The one expected difference is in the flags: 7 and -2 were written as 1 and 1. Writing those
    // again gives the same line, so the check on the bytes still holds.
    Apt want = row.a;
    want.twr = want.twr ? 1 : 0;   // flags come back as written
    want.bld = want.bld ? 1 : 0;
    EXPECT_TRUE(same(a, want)) << row.line;
    // Writing goes to "out.dat" through ouf, so the position in the current input is kept for the
    // next read.
    EXPECT_EQ(written([&] { io(a, 0); }), row.line);
  }
  for (auto& row : rwy_rows) {
    Rwy r = filled<Rwy>(0);
    io(r, 1);
    EXPECT_TRUE(same(r, row.r)) << row.line;
    EXPECT_EQ(written([&] { io(r, 0); }), row.line);
  }
  for (auto& row : spot_rows) {
    Spot s = filled<Spot>(0);
    row.tower ? io_tower(s, 1) : io_start(s, 1);
    EXPECT_TRUE(same(s, row.s)) << row.line;
  }
  for (auto& row : aid_rows) {
    Aid n = filled<Aid>(0);
    // The type was cut off with the start of the line and comes from the row; for type 6 it also
    // keeps 300163.5 from losing a turn.
    n.type = row.n.type;
    io(n, 1);
    EXPECT_TRUE(same(n, row.n)) << row.line;
    EXPECT_EQ(written([&] { io(n, 0); }), row.line);
  }
  for (auto& row : fix_rows) {
    Fix f = filled<Fix>(0);
    // The latitude is read by the caller, as the codec starts at the longitude.
    f.lat = fltscan("fix.dat");
    io(f, 1);
    EXPECT_TRUE(same(f, row.f)) << row.line;
  }
  // Reaching the 99 shows that the reads together consumed the records exactly.
  EXPECT_EQ(intscan("apt.dat"), 99);
}

// Lines as other writers leave them (tabs, short numbers, long positions,
// headings a turn out) settle after one reading: read, write, read gives the
// record of the first reading.
TEST_F(WorldLines, ReadWriteReadIsIdentity)
{
  open_records(
      "\t5355 1 0 KBFI   Boeing Field King Co Intl\n"
      "47.52999878 -122.30100250 13R 463.5 10000 0.0500 800.0000 200 2111111\n"
      "47.53 -122.3 -12.25 Tower Viewpoint Location\n"
      "47.51 -122.31 -90 Custom Starting Location\n"
      "47.5 -122.25 20 362 365 BF BOEING NDB\n"
      "47.4375 -122.3125 433 11090 300163.5 ISNQ KSEA 16L GS\n"
      "-122.5 ALPHA\n");
  Apt a = filled<Apt>(0); Rwy r = filled<Rwy>(0); Spot t = filled<Spot>(0), s = filled<Spot>(0);
  Aid n = filled<Aid>(0), g = filled<Aid>(0); Fix f = filled<Fix>(0);
  n.type = 2; g.type = 6; f.lat = 47.125f;
  io(a, 1); io(r, 1); io_tower(t, 1); io_start(s, 1); io(n, 1); io(g, 1); io(f, 1);
  // One turn is taken off or added: 463.5 - 360, -90 + 360 and 365 - 360. These values now lie
  // within one turn, so the second reading leaves them alone.
  EXPECT_FLOAT_EQ(r.hdng, 103.5f);
  EXPECT_FLOAT_EQ(s.v, 270);
  EXPECT_FLOAT_EQ(n.hdng, 5);

  // The first reading written out, then read again.
  Apt a1 = a; Rwy r1 = r; Spot t1 = t, s1 = s; Aid n1 = n, g1 = g; Fix f1 = f;
  // Copies are written so that the first reading stays untouched for the comparison at the end.
  // Seven decimals are enough for a position to return as the same float: near 122 neighbouring
  // floats lie about 0.0000076 apart.
  std::string once = written([&] {
    io(a1, 0); io(r1, 0); io_tower(t1, 0); io_start(s1, 0); io(n1, 0); io(g1, 0); io(f1, 0);
  });
  std::string records;
  size_t pos = 0;
  // Cuts the output into lines and drops what the codecs do not read. It relies on a line feed at
  // the end of each written line, since `end` is found from it.
  for (int line = 0; pos < once.size(); line++) {
    size_t end = once.find('\n', pos) + 1;
    std::string l = once.substr(pos, end - pos);
    pos = end;
    if (line == 6) records += l.substr(l.find(' ', 1));   // the fix: its latitude is the caller's
    else records += l.substr(l.find(' ') + 1);
  }
  open_records(records);
  Apt a2 = filled<Apt>(0); Rwy r2 = filled<Rwy>(0); Spot t2 = filled<Spot>(0), s2 = filled<Spot>(0);
  Aid n2 = filled<Aid>(0), g2 = filled<Aid>(0); Fix f2 = filled<Fix>(0);
  // Types and the latitude are not in the records, so they are given the values of the first
  // reading; otherwise the comparison would fail on them.
  n2.type = 2; g2.type = 6; f2.lat = 47.125f;
  io(a2, 1); io(r2, 1); io_tower(t2, 1); io_start(s2, 1); io(n2, 1); io(g2, 1); io(f2, 1);
  EXPECT_TRUE(same(a2, a)) << once;
  EXPECT_TRUE(same(r2, r)) << once;
  EXPECT_TRUE(same(t2, t)) << once;
  EXPECT_TRUE(same(s2, s)) << once;
  EXPECT_TRUE(same(n2, n)) << once;
  EXPECT_TRUE(same(g2, g)) << once;
  EXPECT_TRUE(same(f2, f)) << once;
}
