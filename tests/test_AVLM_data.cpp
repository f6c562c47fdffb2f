// Data references through the plugin manager loaded into the test process:
// the simulator's published rows registered the way the program registers
// them, a sample plugin that finds, reads and writes them and shares items,
// shared storage, notifications, stale handles and what a reload keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AVDataRefs.h"
#include "KL_NET.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_world.h"
#include "avlm_loader.h"
#include "glue.h"

// Checks the simulator's data rows at two levels. The DatarefTable tests swap the registration
// pointer for collectors of their own and call the simulator's accessors directly, or compare the
// row list with the guide. The Datarefs tests go through the manager, with the rows registered
// once per process, and read what a sample plugin wrote to its record. Both levels work on the
// simulator's global variables, so tests put the registration pointer back after a swap and
// several restore the variables they change.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

// What the simulator registers, counted by a registrar of the test's own.
struct Registration {
  int types, writable;
  // A pair is true when both its reader and its writer were given. others marks a row with a
  // double accessor, or one whose accessors belong to no kind or to more than one.
  bool int_pair, float_pair, float_array_pair, int_array_pair, data_pair, others;
  void *read, *write;
};
// Filled by counting() in the order of registration; a vector and not a map, so a name registered
// twice stays visible.
std::vector<std::pair<std::string, Registration>> seen;

// Stands in for the manager's registration entry and notes what it is given. Nothing reaches the
// manager, and the handle returned is null.
void* counting(const char* name, int32_t types, int32_t writable, int32_t (*ri)(void*),
               void (*wi)(void*, int32_t), float (*rf)(void*), void (*wf)(void*, float),
               double (*rd)(void*), void (*wd)(void*, double),
               int32_t (*rvi)(void*, int32_t*, int32_t, int32_t),
               void (*wvi)(void*, int32_t*, int32_t, int32_t),
               int32_t (*rvf)(void*, float*, int32_t, int32_t),
               void (*wvf)(void*, float*, int32_t, int32_t),
               int32_t (*rb)(void*, void*, int32_t, int32_t),
               void (*wb)(void*, void*, int32_t, int32_t), void* rr, void* wr)
{
  seen.push_back({name,
                  {types, writable, ri && wi, rf && wf, rvf && wvf, rvi && wvi, rb && wb,
                   rd || wd, rr, wr}});
  // Counts a kind as soon as its reader or its writer is there, so a stray accessor of a second
  // kind makes 2 and a row with none makes 0; both set others.
  const int pairs = (ri || wi) + (rf || wf) + (rvf || wvf) + (rvi || wvi) + (rb || wb);
  if (pairs != 1) seen.back().second.others = true;
  return nullptr;
}

// The simulator's rows registered once into the manager, as plugin 0,
// before any plugin starts.
void register_simulator()
{
  // The manager keeps the simulator's rows through a shutdown, so they are registered for the
  // first test and are still there for the rest.
  static bool done = false;
  if (done) return;
  done = true;
  // RegisterDataAccessors registers through this pointer, so it has to be set first. It keeps
  // pointing at the manager afterwards.
  avlmRegisterDataAccessor = AVLM_ENTRY(AVLMRegisterDataAccessor);
  RegisterDataAccessors();
}

// Like the manager's own fixture, with the simulator's rows added. Rows and shared items outlive a
// test, while plugins and folders do not.
class Datarefs : public ::testing::Test {
protected:
  Host host;
  fs::path dir;

  void SetUp() override
  {
    ASSERT_NE(library(), nullptr) << dlerror();
    // Needs the library, so it follows the check above. It comes before start(), because the
    // sample plugin already looks for rows while it is starting.
    register_simulator();
    dir = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Host::app = (dir / "app").string() + "/";
    Host::prefs = (dir / "prefs").string();
    Host::log.clear();
    AVLM_HOST_ENTRY(AVLMSetUnattended)(1);
  }
  void TearDown() override
  {
    // Plugins can still write to their records while they stop, so the folder is removed after
    // this.
    AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
    fs::remove_all(dir);
  }
  void start() { ASSERT_EQ(AVLM_HOST_ENTRY(AVLMInitializePlugins)(Host::app.c_str(), &host.table), 1); }
  std::vector<std::string> record(const std::string& plugin)
  {
    return lines(dir / "prefs" / (plugin + ".txt"));
  }
};

TEST(DatarefTable, RegistersEveryRowOnceWithItsOwnAccessorPair)
{
  // Put back right after the count, so that later registrations reach the manager again and not
  // the collector.
  auto saved = avlmRegisterDataAccessor;
  seen.clear();
  avlmRegisterDataAccessor = counting;
  RegisterDataAccessors();
  avlmRegisterDataAccessor = saved;

  std::map<int, int> per_type;
  std::set<std::string> names;
  int read_only = 0;
  for (const auto& [name, r] : seen) {
    ++per_type[r.types];
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_FALSE(r.others) << name;
    // A row's reader and writer get the same reference value, so both work on the same table
    // entry.
    EXPECT_EQ(r.read, r.write) << name;
    read_only += !r.writable;
    // The type is compared as a whole and not bit by bit, so a row offering two types at once
    // lands in the default and fails.
    switch (r.types) {
    case AV_TYPE_INT: EXPECT_TRUE(r.int_pair) << name; break;
    case AV_TYPE_FLOAT: EXPECT_TRUE(r.float_pair) << name; break;
    case AV_TYPE_FLOAT_ARRAY: EXPECT_TRUE(r.float_array_pair) << name; break;
    case AV_TYPE_INT_ARRAY: EXPECT_TRUE(r.int_array_pair) << name; break;
    case AV_TYPE_DATA: EXPECT_TRUE(r.data_pair) << name; break;
    default: ADD_FAILURE() << name << " has types " << r.types;
    }
  }
  // The published list: 340 int rows (31 of them carry machine addresses
  // and are 8-byte blocks), 696 float, 197 float-array, 48 int-array and 10
  // byte-block rows; 215 read-only, and the 31 address rows besides.
  EXPECT_EQ(seen.size(), 1291u);
  // The 31 address rows move from the int count to the block count: 309 + 696 + 197 + 48 + 41
  // makes the 1291 above.
  EXPECT_EQ(per_type[AV_TYPE_INT], 340 - 31);
  EXPECT_EQ(per_type[AV_TYPE_FLOAT], 696);
  EXPECT_EQ(per_type[AV_TYPE_FLOAT_ARRAY], 197);
  EXPECT_EQ(per_type[AV_TYPE_INT_ARRAY], 48);
  EXPECT_EQ(per_type[AV_TYPE_DATA], 10 + 31);
  EXPECT_EQ(read_only, 215 + 31);
}

TEST(DatarefTable, ArrayAccessorsClampAtTheEnd)
{
  const AVArrayDataItem* body = nullptr;
  // The table has no stored length; an entry with a null name ends it.
  for (const AVArrayDataItem* r = gFloatArrayItems; r->name; ++r)
    if (!strcmp(r->name, "sim/aircraft/parts/acf_body_X")) body = r;
  ASSERT_NE(body, nullptr);
  // Filled with -1 so that an element written beyond the copied count can be told apart.
  std::vector<float> buf(200, -1.0f);
  struct Case {
    int offset, max, copied;
  } cases[] = {{0, 0, 0}, {20510, 100, 10}, {20520, 100, 0}, {30000, 100, 0}, {-5, 10, 0}, {3, -1, 0}};
  // Flattened, this is 56 * 360 + 19 * 18 + 17 = 20519, so a read from 20510 puts it in buf[9].
  pln[0].body_X[56][19][17] = 7.5f;   // the last element
  for (const Case& c : cases) {
    EXPECT_EQ(AVGetFloatArrayData((void*)body, buf.data(), c.offset, c.max), c.copied)
        << c.offset << " " << c.max;
  }
  // A null buffer asks for the length and copies nothing.
  EXPECT_EQ(AVGetFloatArrayData((void*)body, nullptr, 0, 0), 20520);
  AVGetFloatArrayData((void*)body, buf.data(), 20510, 100);
  EXPECT_EQ(buf[9], 7.5f);
  EXPECT_EQ(buf[10], -1.0f);   // nothing past the copied ten
  float w[4] = {1, 2, 3, 4};
  // Elements 20518 and 20519 take 1 and 2; the 3 and the 4 have no place and are dropped.
  AVSetFloatArrayData((void*)body, w, 20518, 4);   // two fit
  EXPECT_EQ(pln[0].body_X[56][19][16], 1.0f);
  EXPECT_EQ(pln[0].body_X[56][19][17], 2.0f);
  AVSetFloatArrayData((void*)body, w, 20520, 4);   // none
  EXPECT_EQ(pln[0].body_X[56][19][17], 2.0f);
}

// What RegisterDataAccessors hands over for each name: the accessors and
// the reference value they are called with.
struct Handed {
  // Zero is none of the row types, so an entry left at its defaults fails a test's type check
  // before one of its null accessors can be called.
  int types = 0, writable = 0;
  int32_t (*ri)(void*) = nullptr;
  void (*wi)(void*, int32_t) = nullptr;
  float (*rf)(void*) = nullptr;
  void (*wf)(void*, float) = nullptr;
  int32_t (*rvi)(void*, int32_t*, int32_t, int32_t) = nullptr;
  void (*wvi)(void*, int32_t*, int32_t, int32_t) = nullptr;
  int32_t (*rvf)(void*, float*, int32_t, int32_t) = nullptr;
  void (*wvf)(void*, float*, int32_t, int32_t) = nullptr;
  void* ref = nullptr;
};
// Keyed by row name and filled once, on the first call of handed_for().
std::map<std::string, Handed> handed;

// A second collector, which keeps the accessors themselves so that tests can call them. The double
// and byte-block accessors and the write reference are not kept; for writing, the read reference
// serves, since the two are equal.
void* keeping(const char* name, int32_t types, int32_t writable, int32_t (*ri)(void*),
              void (*wi)(void*, int32_t), float (*rf)(void*), void (*wf)(void*, float),
              double (*)(void*), void (*)(void*, double),
              int32_t (*rvi)(void*, int32_t*, int32_t, int32_t),
              void (*wvi)(void*, int32_t*, int32_t, int32_t),
              int32_t (*rvf)(void*, float*, int32_t, int32_t),
              void (*wvf)(void*, float*, int32_t, int32_t), int32_t (*)(void*, void*, int32_t, int32_t),
              void (*)(void*, void*, int32_t, int32_t), void* rr, void*)
{
  handed[name] = {types, writable, ri, wi, rf, wf, rvi, wvi, rvf, wvf, rr};
  return nullptr;
}

const Handed& handed_for(const std::string& name)
{
  // The first call runs the whole registration with keeping() in place and then puts the old
  // pointer back, so the manager does not get the rows a second time.
  if (handed.empty()) {
    auto saved = avlmRegisterDataAccessor;
    avlmRegisterDataAccessor = keeping;
    RegisterDataAccessors();
    avlmRegisterDataAccessor = saved;
  }
  // Static, because a reference to it is returned and must outlive the call.
  static const Handed none;
  auto it = handed.find(name);
  return it == handed.end() ? none : it->second;
}

// Rows bound to the radio, switch, autopilot, joystick, clock and fuel
// records: a write through the accessor the simulator registered lands in
// the named variable and nowhere else, and a change of the variable reads
// back through the same accessor.
TEST(DatarefTable, BoundRowsWriteAndReadTheirVariables)
{
  struct Scalar {
    const char* name;
    // Exactly one of i and f is set in a row, and that choice also decides which accessors the
    // loops call and which type they expect.
    int32_t* i;   // the variable of an int row
    float* f;     // the variable of a float row
    // One field serves both kinds. The values used are exact in a float, and stay so after adding
    // 0.5, so the checks can compare for equality.
    float value;
  } rows[] = {
      {"sim/cockpit/radios/nav1_freq_hz", &nav.Nfreq[0], nullptr, 11030},
      {"sim/cockpit/radios/com2_stdby_freq_hz", &nav.CfreqSTDBY[1], nullptr, 12255},
      {"sim/cockpit/radios/adf2_freq_hz", &nav.Nfreq[3], nullptr, 362},
      {"hack/com1", &nav.Cfreq[0], nullptr, 11880},
      {"sim/cockpit/switches/HSI_selector", &nav.HSIsel, nullptr, 2},
      {"sim/cockpit/switches/movmap_mode", &mnw.map_type, nullptr, 404},
      {"sim/cockpit/electrical/battery_on", &set.battery, nullptr, 1},
      {"sim/cockpit/warnings/annunciators/oil_pressure", &set.ann_code[8], nullptr, 5},
      {"sim/cockpit/autopilot/altitude", nullptr, &set.al_hold, 8500},
      {"sim/joystick/joystick_roll_nullzone", nullptr, &mnw.joy_null_rat[1], 0.125f},
      {"sim/time/zulu_time_sec", nullptr, &msc.zulu_time, 43210.5f},
      {"sim/flightmodel/weight/m_fuel2", nullptr, &flt[0].m_fuel[1], 61.25f},
  };
  std::vector<float> before;
  for (const Scalar& r : rows) {
    // Saves the old value and sets the variable to 0, so that a value found later can only come
    // from the writes below.
    before.push_back(r.i ? (float)*r.i : *r.f);
    if (r.i) *r.i = 0; else *r.f = 0;
  }
  // Every write first, so that two rows sharing one variable would show.
  for (const Scalar& r : rows) {
    const Handed& h = handed_for(r.name);
    ASSERT_EQ(h.types, r.i ? AV_TYPE_INT : AV_TYPE_FLOAT) << r.name;
    EXPECT_EQ(h.writable, 1) << r.name;
    if (r.i) h.wi(h.ref, (int32_t)r.value); else h.wf(h.ref, r.value);
  }
  for (const Scalar& r : rows) {
    const Handed& h = handed_for(r.name);
    if (r.i) {
      EXPECT_EQ(*r.i, (int32_t)r.value) << r.name;
      EXPECT_EQ(h.ri(h.ref), (int32_t)r.value) << r.name;
      *r.i += 7;
      // The variable was changed behind the accessor's back, so a reader that returned a
      // remembered value would fail here.
      EXPECT_EQ(h.ri(h.ref), (int32_t)r.value + 7) << r.name;
    } else {
      EXPECT_EQ(*r.f, r.value) << r.name;
      EXPECT_EQ(h.rf(h.ref), r.value) << r.name;
      *r.f += 0.5f;
      EXPECT_EQ(h.rf(h.ref), r.value + 0.5f) << r.name;
    }
  }
  // These are the simulator's own globals, shared with the other tests of this process.
  for (size_t k = 0; k < std::size(rows); ++k)
    if (rows[k].i) *rows[k].i = (int32_t)before[k]; else *rows[k].f = before[k];

  // Array rows: a write at an offset changes only its own elements.
  const Handed& ign = handed_for("sim/cockpit/engine/ignition_on");
  ASSERT_EQ(ign.types, AV_TYPE_INT_ARRAY);
  int saved_ign[8];
  std::memcpy(saved_ign, set.ignition, sizeof saved_ign);
  std::memset(set.ignition, 0, sizeof set.ignition);
  int32_t on[2] = {1, 3};
  // Two values from offset 5 land in elements 5 and 6; the others must stay 0.
  ign.wvi(ign.ref, on, 5, 2);
  EXPECT_EQ(ign.rvi(ign.ref, nullptr, 0, 0), 8);
  const int want_ign[8] = {0, 0, 0, 0, 0, 1, 3, 0};
  for (int e = 0; e < 8; ++e) EXPECT_EQ(set.ignition[e], want_ign[e]) << e;
  set.ignition[7] = 4;
  int32_t got[3] = {-1, -1, -1};
  // Ten are asked for, but 8 - 5 = 3 are left. The last of them is the 4 put straight into the
  // variable, not written through the row.
  ASSERT_EQ(ign.rvi(ign.ref, got, 5, 10), 3);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 3);
  EXPECT_EQ(got[2], 4);
  std::memcpy(set.ignition, saved_ign, sizeof saved_ign);

  const Handed& top = handed_for("sim/joystick/joystick_axis_maximum");
  ASSERT_EQ(top.types, AV_TYPE_FLOAT_ARRAY);
  float saved_top[JOY_AXES];
  std::memcpy(saved_top, mnw.hi_raw_dat, sizeof saved_top);
  std::memset(mnw.hi_raw_dat, 0, sizeof mnw.hi_raw_dat);
  float ends[3] = {0.25f, 0.5f, 0.75f};
  top.wvf(top.ref, ends, 13, 3);   // two of them fit
  EXPECT_EQ(top.rvf(top.ref, nullptr, 0, 0), JOY_AXES);
  // The element just before the offset is untouched. The third value, 0.75, falls past the end and
  // is dropped.
  EXPECT_EQ(mnw.hi_raw_dat[12], 0.0f);
  EXPECT_EQ(mnw.hi_raw_dat[13], 0.25f);
  EXPECT_EQ(mnw.hi_raw_dat[14], 0.5f);
  mnw.hi_raw_dat[0] = 0.875f;
  float first = 0;
  ASSERT_EQ(top.rvf(top.ref, &first, 0, 1), 1);
  EXPECT_EQ(first, 0.875f);
  std::memcpy(mnw.hi_raw_dat, saved_top, sizeof saved_top);
}

TEST_F(Datarefs, APluginReadsAndWritesThePublishedRows)
{
  // The plugin reads these while it starts, so they are set before start().
  con.planet_rad[0] = 6378145.0f;
  atm.g = 9.80665f;
  atm.a = 340.29f;
  flt[0].x = 5.0f;
  net.getting_loc[3] = 0;
  install(dir, "datarefs", "datarefs.avp");
  start();
  const auto r = record("datarefs.avp");
  // Looks for a whole line anywhere in the record, so the order of the plugin's steps is not part
  // of the test.
  auto has = [&](const std::string& l) { return std::find(r.begin(), r.end(), l) != r.end(); };
  EXPECT_TRUE(has("radius 6378145.0 types 2"));
  EXPECT_TRUE(has("gravity 9.807 sound 340.29"));
  EXPECT_TRUE(has("radius after write 6378145.0 writable 0"));
  EXPECT_TRUE(has("int read of a float row 0"));
  // The plugin adds 100 to the 5 set above and writes it back; flt[0].x below shows that the write
  // reached the simulator's variable.
  EXPECT_TRUE(has("local_x 105.0"));
  EXPECT_TRUE(has("body 20520 10 0 0"));
  EXPECT_TRUE(has("lift 164388 weapons 12000"));
  EXPECT_TRUE(has("navaid address bytes 8"));
  char want[64];
  // The plugin runs in the same process, so the address it reads through the row must print the
  // same as the one taken here.
  snprintf(want, sizeof want, "navaid address %p", (void*)nav_type);
  EXPECT_TRUE(has(want)) << want;
  EXPECT_TRUE(has("ai_loc3 1"));
  EXPECT_TRUE(has("share 1 1"));
  EXPECT_TRUE(has("share other type 0"));
  EXPECT_EQ(flt[0].x, 105.0f);
  EXPECT_EQ(net.getting_loc[3], 1);
  net.getting_loc[3] = 0;
}

TEST_F(Datarefs, NotificationsReachEachRegistrationThroughTheGuard)
{
  install(dir, "datarefs", "datarefs.avp");
  start();
  const int id = AVLM_ENTRY(AVLMFindPluginBySignature)("aerovant.tests.datarefs.datarefs.avp");
  ASSERT_EQ(id, 1);
  // The plugin answers 7101 by writing the parameter to its shared counter. Two callbacks are
  // registered on that item, and both are told of a write.
  AVLM_ENTRY(AVLMSendMessageToPlugin)(id, 7101, 5);   // a write of 5
  AVLM_ENTRY(AVLMSendMessageToPlugin)(id, 7101, 5);   // unchanged, told again
  AVLMDataRef counter = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/counter");
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(counter), 5);
  AVLM_ENTRY(AVLMDisablePlugin)(id);
  // Written from outside with the plugin disabled, so neither callback may add a line to the
  // record.
  AVLM_ENTRY(AVLMSetDatai)(counter, 6);   // a disabled plugin is not told
  std::vector<std::string> told;
  for (const auto& l : record("datarefs.avp"))
    if (l.rfind("notified", 0) == 0) told.push_back(l);
  // Two writes times two registrations, in the order of registration: 1, 2, then 1, 2 again. The
  // number after "as" is the current plugin during the call, so the manager switched to the owner
  // before it called back.
  const std::vector<std::string> want = {"notified 1 as 1", "notified 2 as 1", "notified 1 as 1",
                                         "notified 2 as 1"};
  EXPECT_EQ(told, want);

  // The plugin's own reference reads 0 while it is disabled.
  AVLMDataRef own = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/own");
  ASSERT_NE(own, nullptr);
  // The value belongs to the plugin and is fetched by calling it. A disabled plugin is not called,
  // which leaves 0 in place of the 42 found below.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(own), 0);
  AVLM_ENTRY(AVLMEnablePlugin)(id);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(own), 42);
  const auto r = record("datarefs.avp");
  // The accessor writes this line itself, so the read through the manager ran as plugin 1 although
  // the test made it from outside.
  EXPECT_EQ(r.back(), "own read as 1");
}

TEST_F(Datarefs, AReloadKeepsSharedNamesAndDropsPluginReferences)
{
  install(dir, "datarefs", "datarefs.avp");
  start();
  AVLMDataRef own = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/own");
  ASSERT_NE(own, nullptr);
  // Stops and unloads the plugin, while the handle in own is kept to be tried afterwards.
  AVLM_HOST_ENTRY(AVLMShutdownPlugins)();
  EXPECT_EQ(AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/own"), nullptr);
  EXPECT_EQ(AVLM_ENTRY(AVLMIsDataRefGood)(own), 0);
  // The accessor's code went with the plugin, so the manager has to recognise the old handle and
  // not call through it.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(own), 0);   // stale: 0, no call
  // The shared item was set up by the plugin, but the manager holds its storage, so name and value
  // go on working with no plugin loaded.
  AVLMDataRef counter = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/counter");
  ASSERT_NE(counter, nullptr);
  AVLM_ENTRY(AVLMSetDatai)(counter, 77);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(counter), 77);
  // The simulator's rows stay.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDataRefTypes)(
                AVLM_ENTRY(AVLMFindDataRef)("sim/flightmodel/position/latitude")),
            2);
}

TEST_F(Datarefs, SharedArraysTakeTheLengthOfTheirLastWrite)
{
  start();
  auto share = AVLM_ENTRY(AVLMShareData);
  // The first call creates the item and later ones of the same type join it, keeping the same
  // handle. Asking for the name with another type is refused with 0.
  EXPECT_EQ(share("aerovant/tests/floats", AVLM_TYPE_FLOAT_ARRAY, nullptr, nullptr), 1);
  AVLMDataRef first = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/floats");
  EXPECT_EQ(share("aerovant/tests/floats", AVLM_TYPE_FLOAT_ARRAY, nullptr, nullptr), 1);
  EXPECT_EQ(share("aerovant/tests/floats", AVLM_TYPE_FLOAT, nullptr, nullptr), 0);
  AVLMDataRef h = AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/floats");
  EXPECT_EQ(h, first);
  // 8 is the float-array type bit; the refused request for a plain float did not add its own.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDataRefTypes)(h), 8);
  float ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, three[3] = {-1, -2, -3};
  AVLM_ENTRY(AVLMSetDatavf)(h, ten, 0, 10);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, nullptr, 0, 0), 10);
  // Three written at offset 2 of ten leave five: the array ends with them.
  AVLM_ENTRY(AVLMSetDatavf)(h, three, 2, 3);
  // A write sets the length to its offset plus its count, here 2 + 3 = 5, so the old elements 5 to
  // 9 are gone.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, nullptr, 0, 0), 5);
  float out[12] = {};
  ASSERT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, out, 0, 12), 5);
  const float want[5] = {0, 1, -1, -2, -3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], want[i]) << i;
  // Growing past the end leaves the gap at 0.
  AVLM_ENTRY(AVLMSetDatavf)(h, three, 14, 1);
  // The write at 14 made the length 15. The gap must read 0, not the 5 to 9 that stood in some of
  // those places before the array was cut.
  ASSERT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, out, 0, 12), 12);
  EXPECT_EQ(out[4], -3.0f);
  for (int i = 5; i < 12; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  // Elements 14 to 17 are asked for and 14 is the last, so one is copied; at 15, the length
  // itself, there is none.
  ASSERT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, out, 14, 4), 1);
  EXPECT_EQ(out[0], -1.0f);
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, out, 15, 4), 0);
}

TEST_F(Datarefs, UnknownHandlesAnswerZero)
{
  start();
  // Registered from outside any plugin. Its reader returns 9, so an answer of 0 after the removal
  // shows that it is no longer called.
  AVLMDataRef stale = AVLM_ENTRY(AVLMRegisterDataAccessor)(
      "aerovant/tests/gone", AVLM_TYPE_INT, 1, [](void*) -> int32_t { return 9; }, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr);
  AVLM_ENTRY(AVLMUnregisterDataAccessor)(stale);
  // A handle that was once good, a null one and one that was not handed out. None may be followed
  // as a pointer; each is looked up and not found.
  for (AVLMDataRef h : {stale, (AVLMDataRef) nullptr, (AVLMDataRef)(uintptr_t)0x7fffffff}) {
    EXPECT_EQ(AVLM_ENTRY(AVLMIsDataRefGood)(h), 0);
    EXPECT_EQ(AVLM_ENTRY(AVLMGetDataRefTypes)(h), 0);
    EXPECT_EQ(AVLM_ENTRY(AVLMCanWriteDataRef)(h), 0);
    EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(h), 0);
    EXPECT_EQ(AVLM_ENTRY(AVLMGetDatavf)(h, nullptr, 0, 0), 0);
  }
  EXPECT_EQ(AVLM_ENTRY(AVLMFindDataRef)("aerovant/tests/gone"), nullptr);
}

// Every published row is tied to its simulator variable but those the
// user's guide names as having none.
TEST(DatarefTable, EveryRowButThoseTheGuideListsIsTied)
{
  // The row list and the guide are found relative to the sources the build names: the list in
  // their parent folder, the guide one level above that.
  const fs::path data = fs::path(AV_WORLD_SOURCES).parent_path();
  std::vector<std::string> own;
  int rows = 0;
  for (const std::string& l : lines(data / "datarefs.txt")) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream ls(l);
    std::string name, kind, count, access, var;
    ASSERT_TRUE(ls >> name >> kind >> count >> access >> var) << l;
    ++rows;
    // A dash in the fifth column marks a row without a simulator variable; its value is its own.
    if (var == "-") own.push_back(name);
  }
  // The same total as the registration test expects, so the list and the registered rows agree in
  // number.
  EXPECT_EQ(rows, 1291);
  std::ifstream in(data.parent_path() / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  // The guide wraps its lines: compare with runs of blanks made one.
  std::string guide;
  // Turns line ends into blanks and drops a blank that follows another, so a phrase broken over
  // two lines, even with an indent, is still found.
  for (char c : text.str()) {
    const char b = c == '\n' ? ' ' : c;
    if (b != ' ' || guide.empty() || guide.back() != ' ') guide += b;
  }
  // The guide gives the count in its text, so giving a row a variable, or taking one away, means
  // changing that sentence too.
  EXPECT_NE(guide.find(std::to_string(own.size()) + " of them have no variable in the simulator"),
            std::string::npos)
      << own.size() << " rows hold a value of their own";
  // Searched with its quotation marks, so a name that is merely the beginning of a longer one does
  // not pass.
  for (const std::string& n : own) EXPECT_NE(guide.find("\"" + n + "\""), std::string::npos) << n;
}

// Rows kept in a variable of another type or unit: a value a plugin writes
// through the manager reaches the simulator's variable in its own unit,
// and the variable reads back in the row's.
TEST_F(Datarefs, ConvertedRowsReachTheirVariablesInTheirOwnUnits)
{
  auto find = AVLM_ENTRY(AVLMFindDataRef);
  auto setf = AVLM_ENTRY(AVLMSetDataf);
  auto getf = AVLM_ENTRY(AVLMGetDataf);
  auto seti = AVLM_ENTRY(AVLMSetDatai);
  struct Case {
    const char* name;
    float written;  // in the row's unit
    float* f;       // the variable when a float ...
    int32_t* i;     // ... or an int
    // What the variable must hold after the conversion: 9260 m / 1852 = 5 nm, 150 s / 60 = 2.5
    // min, 2.54 m/s / 0.00508 = 500 ft/min. A float going to an int is rounded to the nearest,
    // 271.6 to 272.
    float seen;     // in the variable's unit
  } cases[] = {
      {"sim/cockpit/radios/nav1_dme_dist_m", 9260, &nav.dmedist[0], nullptr, 5},         // nm
      {"sim/cockpit/radios/standalone_dme_dist_m", 23150, &nav.dmedist[5], nullptr, 12.5f},
      {"sim/cockpit/radios/gps_dme_time_secs", 150, &nav.dmetime[4], nullptr, 2.5f},    // min
      {"sim/weather/thermal_rate_ms", 2.54f, &atm.therm_vvi_fpm, nullptr, 500},          // ft/min
      {"sim/weather/wave_dir", 271.6f, nullptr, &atm.wave_dir, 272},
      {"sim/cockpit/warnings/master_caution_on", 1, nullptr, &set.master_caution_working, 1},
      {"sim/cockpit/engine/clutch_engage", 1, nullptr, &set.clutch_trq_engaged, 1},
      {"sim/aircraft/controls/acf_flap_type", 3, nullptr, &pln[0].flap_type, 3},
  };
  for (const Case& c : cases) {
    AVLMDataRef h = find(c.name);
    ASSERT_NE(h, nullptr) << c.name;
    // No case expects -1, so a write that did not arrive shows.
    if (c.f) *c.f = -1; else *c.i = -1;
    setf(h, c.written);
    if (c.f) EXPECT_NEAR(*c.f, c.seen, 1e-3) << c.name;
    else EXPECT_EQ(*c.i, (int32_t)c.seen) << c.name;
    // An int variable reads back its rounded value: wave_dir answers 272, since the 271.6 is not
    // kept anywhere.
    EXPECT_NEAR(getf(h), c.f ? c.written : c.seen, 1e-2) << c.name;
  }
  // An int row behind a float variable of metres.
  set.cabin_alt_set_mtr = 0;
  seti(find("sim/cockpit/pressure/cabin_altitude_set_m_msl"), 2438);
  EXPECT_EQ(set.cabin_alt_set_mtr, 2438.0f);
  set.cabin_alt_set_mtr = 1200.6f;
  // Read as an int, 1200.6 is rounded up to 1201 and not cut to 1200.
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatai)(find("sim/cockpit/pressure/cabin_altitude_set_m_msl")), 1201);

  // A float array behind the engines' int flags: a write at an offset
  // changes only its own elements.
  int32_t before[ACF_ENGINES];
  std::memcpy(before, flt[0].ENGN_running, sizeof before);
  for (int32_t& e : flt[0].ENGN_running) e = 0;
  AVLMDataRef running = find("sim/flightmodel/engine/ENGN_running");
  float three[3] = {1, 0, 1};
  // Elements 1 to 3 become 1, 0, 1, while element 0 keeps the 0 set above.
  AVLM_ENTRY(AVLMSetDatavf)(running, three, 1, 3);
  EXPECT_EQ(flt[0].ENGN_running[0], 0);
  EXPECT_EQ(flt[0].ENGN_running[1], 1);
  EXPECT_EQ(flt[0].ENGN_running[2], 0);
  EXPECT_EQ(flt[0].ENGN_running[3], 1);
  float out[ACF_ENGINES] = {};
  EXPECT_EQ(AVLM_ENTRY(AVLMGetDatavf)(running, nullptr, 0, 0), ACF_ENGINES);
  ASSERT_EQ(AVLM_ENTRY(AVLMGetDatavf)(running, out, 0, ACF_ENGINES), ACF_ENGINES);
  EXPECT_EQ(out[3], 1.0f);
  // Puts the engines' flags back for the tests that follow.
  std::memcpy(flt[0].ENGN_running, before, sizeof before);

  // A read-only row behind the parts' stall flags reads them and takes no write.
  AVLMDataRef stalled = find("sim/flightmodel/parts/stalled");
  flt[0].stalled[5] = 1;
  float one = 0;
  ASSERT_EQ(AVLM_ENTRY(AVLMGetDatavf)(stalled, &one, 5, 1), 1);
  EXPECT_EQ(one, 1.0f);
  float zero = 0;
  // The row is read-only, so the 0 is dropped without an error and the flag stays at 1.
  AVLM_ENTRY(AVLMSetDatavf)(stalled, &zero, 5, 1);
  EXPECT_EQ(flt[0].stalled[5], 1);
  flt[0].stalled[5] = 0;
}

} // namespace
