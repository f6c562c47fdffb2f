// Every text the panel draws lies inside its instrument, and no two texts
// lie over each other: each default aircraft flies a few frames of the
// real simulator in this process, in the forward view where every flight
// starts, and every string and number an instrument draws in the last
// frame is measured (the test program is linked with its text routines
// wrapped) and held against the rectangle of the slot that drew it and
// against every other text.  Once at rest, once with every engine, speed
// and height reading at the top of its scale.  So no readout runs into its
// neighbour, no live label leaves its face and no scale's numerals touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "KL_GRAPH.h"
#include "P_GAUGES.h"
#include "KL_TYPES.h"
#include "P_UPDATE.h"
#include "EVENT.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "scripted_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace {

struct drawn {
  int code;
  float ox, oy;      // the drawing origin, panel units
  float box[4];      // x0, y0, x1, y1, panel units
  std::string text;
};

bool g_panel = false, g_keep = false;
float g_base_x = 0, g_base_y = 0;
std::vector<drawn> g_texts;

void keep(const char* text, float x, float y, float width, int font)
{
  if (!g_panel || !g_keep || ins_type < 0) return;
  drawn d{ins_type, mnw.win_x - g_base_x, mnw.win_y - g_base_y, {}, text};
  if (!OGL_string_box(x, y, text, width, font, d.box)) return;
  for (int k = 0; k < 4; k++) d.box[k] -= k % 2 ? g_base_y : g_base_x;
  g_texts.push_back(d);
}

}  // namespace

// The panel's text routines, wrapped at link time under their linkage
// names: each text is measured by the framework's own layout before it is
// drawn.
extern "C" {
void __real__Z10OGL_stringiffPKcfi(int colour, float x, float y, const char* text, float width, int font);
void __real__Z10OGL_numberifffiiii(int colour, float x, float y, float value, int digits, int decimals,
                                   int show_sign, int font);

void __wrap__Z10OGL_stringiffPKcfi(int colour, float x, float y, const char* text, float width, int font)
{
  if (text) keep(text, x, y, width, font);
  __real__Z10OGL_stringiffPKcfi(colour, x, y, text, width, font);
}

void __wrap__Z10OGL_numberifffiiii(int colour, float x, float y, float value, int digits, int decimals, int show_sign, int font)
{
  // As many digit cells as the number draws, the sign cell one advance
  // to the left of the first.
  float one[4], two[4];
  OGL_string_box(0, 0, "0", 9999, font, one);
  OGL_string_box(0, 0, "00", 9999, font, two);
  const float advance = two[2] - one[2];
  const int cells = std::max(1, std::min(digits, 11));
  std::string s(cells, '0');
  if (show_sign) {
    s.insert(s.begin(), '0');
    x -= advance - 1;
  }
  if (std::isfinite(value)) keep(s.c_str(), x, y, 9999, font);
  __real__Z10OGL_numberifffiiii(colour, x + (show_sign ? advance - 1 : 0), y, value, digits, decimals, show_sign, font);
}
}

namespace {

namespace fs = std::filesystem;

struct Member {
  const char* name;
  const char* path;   // below the data tree, less ".acf"
};

const Member kFleet[] = {
    {"Airliner", "Aircraft/Heavy Metal/Airliner 400/Airliner-400"},
    {"Tanker", "Aircraft/Heavy Metal/Tanker/Tanker"},
    {"Trainer", "Aircraft/General Aviation/Trainer 152/Trainer"},
    {"Floatplane", "Aircraft/General Aviation/Floatplane/Floatplane"},
    {"Twin", "Aircraft/General Aviation/Twin Turboprop/Turboprop"},
    {"Sailplane", "Aircraft/Gliders/Sailplane 15m/Sailplane"},
    {"Fighter", "Aircraft/Fighters/Light Fighter/Fighter"},
    {"MarsPlane", "Aircraft/Mars/Mars Survey Plane/Mars Plane"},
    {"Helicopter", "Aircraft/Helicopters/Light Turbine/Helicopter"},
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

const char* kDefaultStem = "Aircraft/Heavy Metal/Airliner 400/Airliner-400";

struct PanelTexts : ScriptedSimRun, ::testing::WithParamInterface<std::tuple<Member, bool>> {
  PanelTexts() : ScriptedSimRun("av_panel_texts_") {}
};

// Every reading of the panel at the top of its scale: the engines at their
// limits, the airspeed at the never-exceed speed, high and climbing fast.
void full_scale()
{
  const acft_struct& a = pln[0];
  flit_struct& f = flt[0];
  for (int e = 0; e < ACF_ENGINES; e++) {
    f.POINT_tacrad[e] = a.RSC_redline_eng * 1.2f;
    f.ENGN_tacrad[e] = a.RSC_redline_eng * 1.2f;
    f.ENGN_N1_[e] = 100;
    f.ENGN_MPR[e] = a.mpmax;
    f.ENGN_EPR[e] = 1 + a.tmax / (a.face_jet > 0 ? a.face_jet : 1) / con.planet_Psl[mnw.planet & 1];
    f.ENGN_TRQ[e] = a.trq_max_eng;
    f.ENGN_FF_[e] = ret_ff_max(e);
    f.ENGN_ITT[e] = 800.0f / 700;
  }
  f.v_ind = a.Vne / con.msctokts;
  f.machno = a.Mmo;
  f.vh_ind = 6000 / con.msctofpm;
}

}  // namespace

TEST_P(PanelTexts, EveryTextAnInstrumentDrawsLiesInsideItsSlotAndClearOfTheOthers)
{
  const Member& m = std::get<0>(GetParam());
  const bool full = std::get<1>(GetParam());
  // The aircraft stands in the default airliner's place, which a fresh
  // start loads: its file and its panel pictures under the airliner's names.
  fs::remove_all(data / "Aircraft");
  fs::create_directories((data / kDefaultStem).parent_path());
  for (const char* end : {".acf", "_panel.BMP", "_panel_LIT.BMP", "_paint.BMP"}) {
    const fs::path from = fs::path(AV_DATA_DIR) / (std::string(m.path) + end);
    if (fs::exists(from)) fs::create_symlink(from, data / (std::string(kDefaultStem) + end));
  }
  const int frames = 12;
  g_texts.clear();
  at_stage = [&](const char* stage) {
    if (!strcmp(stage, "update_panel")) {
      g_panel = true;
      g_base_x = mnw.win_x;
      g_base_y = mnw.win_y;
      g_keep = frame_no == frames - 1;
      if (g_keep && full) full_scale();
    } else {
      g_panel = false;
    }
  };
  run(frames, "");
  g_panel = g_keep = false;
  const acft_struct& a = pln[0];
  ASSERT_EQ(set.view_bmp_avail[0], 1) << "the aircraft's own panel picture";
  ASSERT_FALSE(g_texts.empty());

  for (const drawn& d : g_texts) {
    // The slot of the text's code whose rectangle holds the drawing origin.
    int slot = -1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int s = 0; s < ACF_PANEL_SLOTS && slot < 0; s++) {
      if (a.ins_type[s] != d.code) continue;
      const float hw = a.ins_delx[s] * a.ins_size[s] / 2, hh = a.ins_dely[s] * a.ins_size[s] / 2;
      if (fabsf(d.ox - a.ins_x[s]) > hw || fabsf(d.oy - a.ins_y[s]) > hh) continue;
      slot = s;
      x0 = a.ins_x[s] - hw, x1 = a.ins_x[s] + hw, y0 = a.ins_y[s] - hh, y1 = a.ins_y[s] + hh;
    }
    std::ostringstream what;
    what << "\"" << d.text << "\" of code " << d.code << " at " << d.box[0] << "," << d.box[1] << " .. " << d.box[2]
         << "," << d.box[3];
    ASSERT_GE(slot, 0) << what.str() << " drawn from outside every slot of its code";
    EXPECT_TRUE(d.box[0] >= x0 && d.box[2] <= x1 && d.box[1] >= y0 && d.box[3] <= y1)
        << what.str() << " leaves slot " << slot << " (" << x0 << "," << y0 << " .. " << x1 << "," << y1 << ")";
  }
  // No two texts share more than a unit each way (a line's glyph cells
  // stand a unit over the next line's), but a text drawn again where it
  // stands; a blank field under its cursor draws nothing.
  auto shown = [](const drawn& d) {
    std::ostringstream o;
    o << "\"" << d.text << "\" of code " << d.code << " at " << d.box[0] << "," << d.box[1] << " .. " << d.box[2]
      << "," << d.box[3];
    return o.str();
  };
  for (size_t i = 0; i < g_texts.size(); i++)
    for (size_t j = i + 1; j < g_texts.size(); j++) {
      const drawn &a = g_texts[i], &b = g_texts[j];
      const float w = std::min(a.box[2], b.box[2]) - std::max(a.box[0], b.box[0]);
      const float h = std::min(a.box[3], b.box[3]) - std::max(a.box[1], b.box[1]);
      const bool again = a.text == b.text && a.box[0] == b.box[0] && a.box[1] == b.box[1];
      const bool blank = a.text.find_first_not_of(' ') == std::string::npos ||
                         b.text.find_first_not_of(' ') == std::string::npos;
      if (w > 1 && h > 1 && !again && !blank) ADD_FAILURE() << shown(a) << " lies over " << shown(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Fleet, PanelTexts, ::testing::Combine(::testing::ValuesIn(kFleet), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Member, bool>>& i) {
                           return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "AtFullScale" : "AtRest");
                         });
