// test_face_legends.cpp -- the legend of every instrument face: the
// instrument's name from the panel's one table of names, never the face
// bitmap's name or a code, printed whole on the face, and on the dials
// whose scale the panel labels live, clear of every place a label can go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "P_DIAL_laws.h"
#include "P_UPDATE.h"
#include "gen_face_table.h"

using namespace gen;

namespace {

std::string upper(std::string s)
{
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

// The bitmap's own name, the part of its path after the last colon.
std::string bitmap_name(int code)
{
  const std::string p = ins_path[code];
  return p.substr(p.rfind(':') + 1);
}

struct Box {
  float x0, y0, x1, y1;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

}  // namespace

TEST(FaceLegends, EveryLegendIsTheInstrumentsNameFromTheTable)
{
  Font f;
  ASSERT_TRUE(f.open(AV_FONT_BOLD, 7));
  int printed = 0;
  for (int code = 0; code < FACE_CODES; code++) {
    SCOPED_TRACE(code);
    const std::string name = ins_name[code], legend = face_legend(code);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name, upper(name)) << "a name in capitals";
    EXPECT_EQ(name.find('_'), std::string::npos) << name;
    EXPECT_NE(name, bitmap_name(code));
    // The exhaust-gas gauge's bitmap is named as pilots name it.
    if (code != 324) {
      EXPECT_NE(name, upper(bitmap_name(code))) << "the bitmap's name, not the instrument's";
    }
    EXPECT_NE(name, std::to_string(code));
    if (legend.empty()) continue;
    printed++;
    EXPECT_EQ(legend, name) << "every legend comes from the table";
    const FaceSpec fc = face_of(code);
    std::string whole;
    for (const LegendLine& l : face_legend_lines(code, f)) {
      EXPECT_GE(l.x, 2) << l.text << " runs off the face";
      EXPECT_LE(l.x + l.w, fc.w - 2) << l.text << " runs off the face";
      EXPECT_GE(l.base, 1);
      EXPECT_LE(l.base + 7, fc.h) << l.text;
      whole += (whole.empty() ? "" : " ") + l.text;
    }
    EXPECT_EQ(whole, legend) << "printed whole";
  }
  EXPECT_GT(printed, 300);
  // The legends the faces printed before the table: none is left.
  for (const char* old : {"HSIGLASS", "ADF CONVEN12", "TAPE N1", "VOR TO NAV1", "LANLIGHT", "ASI LINEAR"})
    for (int code = 0; code < FACE_CODES; code++) EXPECT_NE(face_legend(code), old) << code;
}

// The dials whose marks and labels the panel draws live from the aircraft:
// a label is centred on a ring (radius 27 on engine dials, 35 on the
// others) at any angle of the dial's sweep, its digits 5 units apart from 8
// left of its centre (13 with a leading point), 11 high from 4 below it.
// No such place meets a line of the legend.
TEST(FaceLegends, NoLiveScaleLabelCanFallOnALegend)
{
  Font f;
  ASSERT_TRUE(f.open(AV_FONT_BOLD, 7));
  const struct {
    int first, last;
    float ring;
    const float* sweep;
  } dials[] = {{80, 86, 35, dial::kLiveSpeedSweep}, {440, 440, 35, dial::kLiveVviSweep},
               {294, 300, 27, dial::kEngineSweep},  {322, 323, 27, dial::kEngineSweep}};
  for (const auto& d : dials)
    for (int code = d.first; code <= d.last; code++) {
      SCOPED_TRACE(code);
      const FaceSpec fc = face_of(code);
      const float cx = fc.w / 2.0f, cy = fc.h / 2.0f;
      const std::vector<LegendLine> lines = face_legend_lines(code, f);
      ASSERT_FALSE(lines.empty());
      for (float a = d.sweep[0]; a <= d.sweep[1]; a += 1) {
        const float r = a * 3.14159265f / 180, lx = cx + d.ring * sinf(r), ly = cy + d.ring * cosf(r);
        const Box label{lx - 13, ly - 4, lx + 9, ly + 7};
        for (const LegendLine& l : lines) {
          const Box text{(float)l.x, (float)l.base - 2, (float)(l.x + l.w), (float)l.base + 7};
          EXPECT_FALSE(label.meets(text)) << "a label at " << a << " degrees falls on \"" << l.text << "\"";
        }
      }
    }
}

// The altimeters' drum counter stands where a legend would go: their faces
// print none, and every other dial of the family keeps its name.
TEST(FaceLegends, TheAltimetersPrintNoWordOverTheirCounter)
{
  for (int code = 94; code <= 99; code++) EXPECT_EQ(face_legend(code), "") << code;
  EXPECT_NE(face_legend(420), "") << "the cabin altitude dial keeps its legend";
}
