// The aircraft reader's value checks over the default airliner: a file whose
// single field is set to NaN, an infinity, 1e30, a negative or zero value is
// either refused at load with an alert naming the file and the field, or
// loads and flies finite.  The sweep flies each accepted variant level, and
// then drops it from rest (stalled, every angle of attack in turn), for
// AV_VARIANT_SECONDS each (default 1 s; the full check is 60 s).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FLTCALC.h"
#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "flight_driver.h"
#include "terrain_fakes.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* const kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

class AircraftValues : public ::testing::Test {
protected:
  // The aircraft whose file the variants are made from, below the data tree.
  virtual const char* aircraft() const { return kDefault; }

  fs::path dir;
  std::string base;   // the default airliner's file
  FILE* saved_xer = nullptr;
  FILE* saved_cyc = nullptr;

  void SetUp() override
  {
    KL_init_constants();
    dir = fs::path(::testing::TempDir()) / ("acf_values_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved_xer = xer;
    saved_cyc = cyc;
    xer = fopen((dir / "Error.out").c_str(), "w+");
    cyc = fopen("/dev/null", "w");
    plat_opt.frames = 1L << 40;   // unattended: message alerts are logged and answered
    snprintf(app_path, sizeof app_path, "%s", colon(std::string(AV_DATA_DIR)).c_str());
    MACIBM_set_folder_paths();   // the bitmap and sound folders below it
    snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
    for (int i = 0; i < ACF_PARTS; i++) snprintf(partname[i], KL_STR, "part %d", i);
    base = slurp(std::string(AV_DATA_DIR) + aircraft());
    ASSERT_EQ(base.size(), (size_t)(ACF_HEAD_BYTES + ACF_V626_BYTES));
    terrain_fake::install_flat(0);
  }

  void TearDown() override
  {
    terrain_fake::remove();
    fclose(xer);
    fclose(cyc);
    xer = saved_xer;
    cyc = saved_cyc;
    fs::remove_all(dir);
  }

  std::string log_since(long from)
  {
    fflush(xer);
    std::string all = slurp(dir / "Error.out");
    return from < (long)all.size() ? all.substr(from) : "";
  }

  // The default airliner with the float at record offset `off` set to v.
  std::string variant(int off, float v)
  {
    std::string b = base;
    memcpy(&b[ACF_HEAD_BYTES + off], &v, 4);
    return b;
  }

  // Reads the bytes as an aircraft file; true when refused, with the
  // alert's lines in *alert.
  bool refused(const std::string& bytes, std::string* alert)
  {
    fs::path p = dir / "Variant.acf";
    spit(p, bytes);
    char path[KL_STR];
    snprintf(path, sizeof path, "%s", colon(p.string()).c_str());
    fflush(xer);
    const long from = (long)fs::file_size(dir / "Error.out");
    const int ok = read_acf_struct(0, path);
    *alert = log_since(from);
    return !ok;
  }

  // Builds the aircraft last read as slot 0, flies it level at 250 kt 3000 m
  // up, then lets it fall from rest at the same height, each for `seconds`;
  // false as soon as its state stops being finite.
  bool flies_finite(float seconds, std::string* why)
  {
    snprintf(set.plane_path[0], KL_STR, "%s", colon((dir / "Variant.acf").string()).c_str());
    snprintf(set.plane_name[0], KL_STR, "%s", "Variant.acf");
    memset(flt, 0, sizeof flt);
    memset(&stp, 0, sizeof stp);
    flight_driver::quiet_world();
    // The design check ends the program for a design that cannot fly: that
    // variant is refused as well.
    struct design_refused {};
    MACIBM_fatal_trap = [] { throw design_refused(); };
    try {
      load_plane(0);
    } catch (design_refused&) {
      MACIBM_fatal_trap = nullptr;
      return true;
    }
    MACIBM_fatal_trap = nullptr;
    atm.rho = 0.909f;
    atm.crtsig = atm.rho / 1.225f;
    atm.a = 328.6f;
    atm.g = con.g;
    atm.wind_X = atm.wind_Y = atm.wind_Z = 0;
    const int frames = (int)(seconds / 0.02f + 0.5f);
    for (int phase = 0; phase < 2; phase++) {
      if (phase == 0) flight_driver::start(0, 3000, 0, 2, 0, 0, 0, 0, -128.6f);
      else flight_driver::start(0, 3000, 0, 0, 0, 0, 0, 0, 0);
      for (int k = 0; k < frames; k++) {
        flight_driver::frame(0.02f);
        const flit_struct& f = flt[0];
        bool finite = std::isfinite(f.double_y);
        for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.psi, f.phi, f.L, f.M, f.N})
          finite = finite && std::isfinite(v);
        if (!finite) {
          *why = std::string(phase ? "falling from rest" : "level flight") + ": not finite after " +
                 std::to_string((k + 1) * 0.02f) + " s";
          return false;
        }
      }
    }
    return true;
  }

  // Each float field at its first and its largest element, set to each
  // hostile value: refused at load with an alert naming the file and the
  // field, or flown finite.
  void sweep()
  {
    const char* env = getenv("AV_VARIANT_SECONDS");
    const float seconds = env ? (float)atof(env) : 1.0f;
    const float values[] = {NAN, INFINITY, 1e30f, -1.0f, 0.0f};
    int tried = 0, refusals = 0;
    for (int fi = 0; fi < acf_field_count; fi++) {
      const acf_field& fd = acf_fields[fi];
      if (!fd.is_float) continue;
      int big = 0;
      float most = 0;
      for (int o = 0; o < fd.bytes; o += 4) {
        const float v = at_offset<float>(base, ACF_HEAD_BYTES + fd.offset + o);
        if (fabsf(v) > most) {
          most = fabsf(v);
          big = o;
        }
      }
      std::vector<int> where = {0};
      if (big) where.push_back(big);
      for (int o : where)
        for (float v : values) {
          const float was = at_offset<float>(base, ACF_HEAD_BYTES + fd.offset + o);
          if (v == was) continue;
          tried++;
          std::string alert, why;
          const std::string label = std::string(fd.name) + "[" + std::to_string(o / 4) + "] = " +
                                    std::to_string(v);
          if (refused(variant(fd.offset + o, v), &alert)) {
            refusals++;
            EXPECT_NE(alert.find("Variant.acf"), std::string::npos) << label << "\n" << alert;
            EXPECT_NE(alert.find(fd.name), std::string::npos) << label << "\n" << alert;
            continue;
          }
          EXPECT_TRUE(flies_finite(seconds, &why)) << label << ": " << why;
        }
    }
    printf("%d variants, %d refused at load, the rest flown level and from rest %.0f s each\n",
           tried, refusals, seconds);
  }
};

// The values an outside fuzzing found flying NaN: each is refused at load
// with an alert naming the file and the field, and the editor refuses to
// save the same record, since the check is one and the same.
TEST_F(AircraftValues, FoundValuesAreRefusedByReaderAndEditor)
{
  struct Case {
    const char* field;
    int element;
    float value;
    const char* reason;   // the alert's line naming the field
  };
  const Case cases[] = {
      {"Croot", 9, 1e30f, "Croot[9] is 1e+30, but it must be a number of at most 1e+08."},
      {"gear_leglen", 52, 1e30f, "gear_leglen[52] is 1e+30"},
      {"fuse_cd", 0, NAN, "fuse_cd is nan"},
      {"m_fuel_tot", 0, NAN, "m_fuel_tot is nan"},
      {"flap_cd", 0, -INFINITY, "flap_cd is -inf"},
      // Found by the fleet's sweep: each flew NaN within 30 s of one of the
      // default aircraft.
      {"Vne", 0, -1, "Vne is -1, but it must be a number of at least 0."},
      {"fuse_cd", 0, -1, "fuse_cd is -1, but it must be a number of at least 0."},
      {"num_blades", 0, -1, "num_blades[0] is -1, but it must be a number of at least 0."},
      {"semilen_SEG", 0, -1, "semilen_SEG[0] is -1, but it must be a number of at least 0."},
  };
  for (const Case& c : cases) {
    const acf_field* fd = nullptr;
    for (int f = 0; f < acf_field_count; f++)
      if (!strcmp(acf_fields[f].name, c.field)) fd = &acf_fields[f];
    ASSERT_NE(fd, nullptr) << c.field;
    const std::string bytes = variant(fd->offset + 4 * c.element, c.value);
    std::string alert;
    ASSERT_TRUE(refused(bytes, &alert)) << c.field;
    EXPECT_NE(alert.find("The following aircraft holds a value that is out of range"), std::string::npos) << alert;
    EXPECT_NE(alert.find((dir / "Variant.acf").string()), std::string::npos) << alert;
    EXPECT_NE(alert.find(c.reason), std::string::npos) << alert;
    // Nothing of the refused file stays in the slot.
    const acft_struct zero{};
    EXPECT_EQ(memcmp(&pln[0], &zero, sizeof zero), 0) << c.field;

    // The editor's save of the same record.
    memcpy(&pln[0], bytes.data() + ACF_HEAD_BYTES, sizeof pln[0]);
    snprintf(pset.plane_name[0], KL_STR, "%s", "Saved.acf");
    snprintf(pset.plane_path[0], KL_STR, "%s", (dir / "Saved.acf").c_str());
    fflush(xer);
    const long from = (long)fs::file_size(dir / "Error.out");
    EXPECT_EQ(write_acf(0), 0) << c.field;
    EXPECT_FALSE(fs::exists(dir / "Saved.acf")) << c.field;
    EXPECT_NE(log_since(from).find(c.field), std::string::npos) << log_since(from);
  }
}

// Every float field at its first element and at its largest element of the
// default airliner, each set to each hostile value.
TEST_F(AircraftValues, EverySingleFieldVariantIsRefusedOrFliesFinite) { sweep(); }

// The same sweep over the rest of the default fleet.
class FleetValues : public AircraftValues, public ::testing::WithParamInterface<const char*> {
protected:
  const char* aircraft() const override { return GetParam(); }
};
TEST_P(FleetValues, EverySingleFieldVariantIsRefusedOrFliesFinite) { sweep(); }
INSTANTIATE_TEST_SUITE_P(
    DefaultFleet, FleetValues,
    ::testing::Values("Aircraft/General Aviation/Trainer 152/Trainer.acf",
                      "Aircraft/General Aviation/Twin Turboprop/Turboprop.acf",
                      "Aircraft/General Aviation/Floatplane/Floatplane.acf",
                      "Aircraft/Gliders/Sailplane 15m/Sailplane.acf",
                      "Aircraft/Fighters/Light Fighter/Fighter.acf",
                      "Aircraft/Mars/Mars Survey Plane/Mars Plane.acf",
                      "Aircraft/Helicopters/Light Turbine/Helicopter.acf"));

// A record of zeros behind a good header: nothing in it can fly.
TEST_F(AircraftValues, AllZeroRecordIsRefusedOrFliesFinite)
{
  std::string zero = base.substr(0, ACF_HEAD_BYTES) + std::string(ACF_V626_BYTES, '\0');
  std::string alert, why;
  if (refused(zero, &alert)) {
    EXPECT_NE(alert.find("Variant.acf"), std::string::npos) << alert;
    printf("refused: %s\n", alert.c_str());
    return;
  }
  EXPECT_TRUE(flies_finite(5, &why)) << why;
}

}  // namespace
