// The element report drawn over the flight view, read back in the window:
// for the default trainer a propeller block on top with its note, then the
// wing and stabiliser blocks below it, every line in colour 66; the default
// fighter, a jet, shows no propeller block.  Every line stays on its own
// row of the block: a text with spaces is not broken over the next ones.
#include "test_KL_GRAPH_util.h"

#include <cmath>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_DATAOUT.h"
#include "KL_TYPES.h"

namespace {

std::string colon(std::string p)
{
  for (char& c : p)
    if (c == '/') c = ':';
  return p;
}

void load_default(const char* file, const char* name)
{
  memset(&pln[0], 0, sizeof pln[0]);
  memset(&flt[0], 0, sizeof flt[0]);
  snprintf(afl_path, sizeof afl_path, "%s", colon(std::string(AV_DATA_DIR) + "Airfoils/").c_str());
  snprintf(set.plane_path[0], KL_STR, "%s", colon(std::string(AV_DATA_DIR) + file).c_str());
  snprintf(set.plane_name[0], KL_STR, "%s", name);
  load_plane(0);
  set.cycout = 0;
}

// Whether a text line whose baseline is y shows colour 66 between x0 and x1.
bool lit(int x0, int x1, int y)
{
  const rgb_px want = {(int)lroundf(col_rgb[66][0] * 255), (int)lroundf(col_rgb[66][1] * 255),
                       (int)lroundf(col_rgb[66][2] * 255)};
  for (int yy = y + 1; yy <= y + 6; yy++)
    for (int x = x0; x <= x1; x++)
      if (px_near(read_px(x, yy), want.r, want.g, want.b, 3)) return true;
  return false;
}

struct block {
  int top, lines;
  bool prop_note;
};

// The blocks of the report, from the top line at 735 down, each a run of
// lit lines 10 units apart.
std::vector<block> blocks()
{
  std::vector<block> out;
  bool in = false;
  for (int y = 735; y > 40; y -= 10) {
    const bool on = lit(289, 330, y);
    // The propeller's note runs from x 355 to past 600, beyond any part name.
    if (on && !in) out.push_back({y, 0, lit(460, 600, y)});
    if (on) out.back().lines++;
    in = on;
  }
  return out;
}

void draw_report()
{
  clear_frame();
  mnw.cntr++;
  for (int kind = 0; kind < 3; kind++) part_rep(kind);
}

TEST(ElementReport, TheTrainerShowsItsPropellerAboveItsWingsAndStabilisers)
{
  load_default("Aircraft/General Aviation/Trainer 152/Trainer.acf", "Trainer.acf");
  ASSERT_TRUE(load_plane_ok(0));
  draw_report();
  const std::vector<block> b = blocks();
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0].top, 735);
  EXPECT_TRUE(b[0].prop_note) << "the first block is the propeller's";
  EXPECT_EQ(b[0].lines, 8) << "name, elements, speed, alpha, flow, propwash, tip speed, torque centre";
  for (size_t i = 1; i < b.size(); i++) {
    EXPECT_FALSE(b[i].prop_note) << "block " << i << " is a lifting surface's";
    EXPECT_EQ(b[i].lines, 8) << "block " << i;
    EXPECT_EQ(b[i - 1].top - 10 * b[i - 1].lines - 10, b[i].top) << "one empty line between blocks";
  }
}

TEST(ElementReport, AJetShowsNoPropellerBlock)
{
  load_default("Aircraft/Fighters/Light Fighter/Fighter.acf", "Fighter.acf");
  ASSERT_TRUE(load_plane_ok(0));
  draw_report();
  const std::vector<block> b = blocks();
  ASSERT_GE(b.size(), 2u);
  for (const block& k : b) EXPECT_FALSE(k.prop_note);
}

}  // namespace
