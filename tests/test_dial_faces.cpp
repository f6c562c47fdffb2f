// The shipped faces of the small dials against their handlers: each
// handler draws its needle for a value the face marks, the needle's
// direction is read back from the window, and the shipped face bitmap has
// its mark on that ray; for a value between two marks it has none.  And
// the keys of the audio and GPS heads carry their legends.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "P_HEAD_seats.h"
#include "P_SPRITE_table.h"
#include "P_UPDATE.h"
#include "test_KL_GRAPH_util.h"

namespace {

constexpr int OX = 400, OY = 300;   // the slot's centre on the screen
constexpr float PI = 3.14159265f;

// A 24-bit BMP as the generators write it: rows bottom first, y up.
struct Bmp {
  int w = 0, h = 0;
  std::string s;
  bool load(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    s.assign(std::istreambuf_iterator<char>(in), {});
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return false;
    auto le = [&](size_t at) {
      return (int)((unsigned char)s[at] | (unsigned char)s[at + 1] << 8 | (unsigned char)s[at + 2] << 16);
    };
    w = le(18), h = le(22);
    return s.size() >= 54 + (size_t)((3 * w + 3) / 4 * 4) * h;
  }
  // 1 when the texel is the faces' mark white.
  bool mark(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const size_t o = 54 + (size_t)y * ((3 * w + 3) / 4 * 4) + 3 * (size_t)x;
    const int b = (unsigned char)s[o], g = (unsigned char)s[o + 1], r = (unsigned char)s[o + 2];
    return abs(r - 225) <= 3 && abs(g - 225) <= 3 && abs(b - 228) <= 3;
  }
  // 1 for a legend's bright ink.
  bool bright(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const size_t o = 54 + (size_t)y * ((3 * w + 3) / 4 * 4) + 3 * (size_t)x;
    return (unsigned char)s[o + 1] > 150;
  }
};

std::string face_path(int code)
{
  std::string rel = ins_path[code];
  std::replace(rel.begin(), rel.end(), ':', '/');
  return std::string(AV_DATA_DIR) + "Resources/bitmaps/" + rel + ".BMP";
}

// The linear sheet white in the given needles' rectangles, clear elsewhere.
void needle_sheets(const int (&kinds)[2])
{
  static std::vector<unsigned char> px;
  px.assign(SPRITE_SHEET * SPRITE_SHEET * 4, 0);
  for (int k : kinds) {
    if (k < NEEDLE_KIND_LO) continue;
    const needle_sprite& n = kNeedles[k - NEEDLE_KIND_LO];
    for (int t = n.t1; t < n.t2; t++)
      for (int s = n.s1; s < std::min(n.s2, (int)SPRITE_SHEET); s++) memset(&px[(size_t)(t * SPRITE_SHEET + s) * 4], 255, 4);
  }
  for (int t : {300, 302, 303, 304, 305, 306, 307, 308}) {
    OGL_load_tex("sheet", t, 0, GL_RGBA, SPRITE_SHEET, SPRITE_SHEET, px.data());
    glBindTexture(GL_TEXTURE_2D, (unsigned int)t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

// The direction, clockwise from up, of the white pixels between radii r0
// and r1 about the slot's centre; NAN when there are none.
float needle_angle(float r0, float r1)
{
  const int R = (int)r1 + 2, W = 2 * R + 1;
  std::vector<unsigned char> v((size_t)W * W * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(OX - R, OY - R, W, W, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  double sx = 0, sy = 0;
  int n = 0;
  for (int j = 0; j < W; j++)
    for (int i = 0; i < W; i++) {
      const unsigned char* p = &v[(size_t)(j * W + i) * 4];
      if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
      const double dx = i - R + 0.5, dy = j - R + 0.5, d = hypot(dx, dy);   // pixel centres
      if (d < r0 || d > r1) continue;
      sx += dx, sy += dy, n++;
    }
  if (n < 20) return NAN;
  float a = (float)(atan2(sx, sy) * 180 / M_PI);
  return a < 0 ? a + 360 : a;
}

// The mean angle of the face's mark texels on the circle of radius `rr`
// within `span` degrees of `deg`; NAN when there are none.
float mark_near(const Bmp& f, float rr, float deg, float span)
{
  const float cx = f.w / 2.0f, cy = f.h / 2.0f;
  double sum = 0;
  int n = 0;
  for (float d = deg - span; d <= deg + span; d += 0.1f) {
    const float a = d * PI / 180;
    if (f.mark((int)floorf(cx + sinf(a) * rr), (int)floorf(cy + cosf(a) * rr))) sum += d, n++;
  }
  return n ? (float)(sum / n) : NAN;
}

float diff(float a, float b) { return remainderf(a - b, 360); }

class DialFaces : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    clear_frame();
    panel_handlers = panel_handlers_default;
    acft_struct& a = pln[0];
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
      a.ins_type[s] = -1;
      a.ins_size[s] = 1;
      a.ins_x[s] = a.ins_y[s] = 0;
    }
    for (int q = 0; q < ACF_CUS_INSTS; q++) a.cus_rnd_use[q] = 0;
    a.num_engines = 1;
    set.battery = set.avionics = 1;
    set.warn_text = 0;
    flt[0].fail_stat[FAIL_ELECTRICAL] = 0;
    flt[0].ENGN_bat_volt[0] = 24;
    mnw.menu_up = -1;
    mnw.mx = mnw.my = -999;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    msc.show_hotspots = 0;
  }
  void TearDown() override { ins_type = -1; }
};

}  // namespace

TEST_F(DialFaces, ANeedleAtAMarkedValuePointsAtTheMarkAndBetweenMarksAtNone)
{
  struct dial_case {
    int code;
    int kinds[2];                      // the needles the handler draws (0 none)
    float r0, r1;                      // where on the screen they are read
    float value;                       // set by `put`
    bool marked;
  };
  // Radio altimeter: both needles (height and decision height) at the value.
  auto radalt = [](float ft) {
    flt[0].y_agl = ft / con.mtrstoft;
    nav.radalt_bug = ft;
  };
  // Water: quantity over capacity.
  auto water = [](float q) {
    pln[0].m_jettison = 1000;
    flt[0].m_jettison = q;
  };
  // Cabin altitude through the altimeter law: feet.
  auto cabin = [](float ft) { set.cabin_alt_act_mtr = ft / con.mtrstoft; };
  const struct {
    dial_case c;
    void (*put)(float);
  } cases[] = {
      // 300 ft on the fine part of the law, 1250 ft on the coarse one, and
      // 325 ft between the 300 and 350 ft marks.
      {{334, {71, 72}, 10, 45, 300, true}, radalt},
      {{334, {71, 72}, 10, 45, 1250, true}, radalt},
      {{334, {71, 72}, 10, 45, 325, false}, radalt},
      // Three eighths full, and seven sixteenths: between two eighths.
      {{449, {66, 0}, 12, 21, 375, true}, water},
      {{449, {66, 0}, 12, 21, 437.5f, false}, water},
      // 3000 ft turns the cabin needle 108 degrees; 3250 ft lies between marks.
      {{420, {19, 0}, 36, 60, 3000, true}, cabin},
      {{420, {19, 0}, 36, 60, 3250, false}, cabin},
  };
  for (const auto& k : cases) {
    const dial_case& c = k.c;
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.value));
    Bmp face;
    ASSERT_TRUE(face.load(face_path(c.code))) << face_path(c.code);
    needle_sheets(c.kinds);
    pln[0].ins_type[0] = c.code;
    pln[0].ins_x[0] = OX, pln[0].ins_y[0] = OY;
    k.put(c.value);
    clear_frame();
    update_panel();
    glFinish();
    const float needle = needle_angle(c.r0, c.r1);
    ASSERT_FALSE(std::isnan(needle)) << "no needle drawn";
    // The marks' common span: from 5 inside the dial's rim to 2 inside.
    const float rr = face.w / 2.0f - 3 - 3.5f;
    const float m = mark_near(face, rr, needle, 5);
    if (c.marked) {
      ASSERT_FALSE(std::isnan(m)) << "no mark near the needle at " << needle;
      EXPECT_NEAR(diff(m, needle), 0, 1.0) << "needle " << needle << ", mark " << m;
    } else {
      EXPECT_TRUE(std::isnan(m)) << "a mark at " << m << " by the needle at " << needle;
    }
  }
}

TEST(HeadFaces, TheAudioAndGpsKeysAreLetteredOnTheKeysThemselves)
{
  // The shipped faces of an audio panel and a GPS head: each key's disc
  // holds the bright ink of its legend (the key's own colours are dark).
  for (int code : {212, 233}) {
    SCOPED_TRACE(code);
    Bmp face;
    ASSERT_TRUE(face.load(face_path(code))) << face_path(code);
    radio_seat seats[heads::HEAD_SEATS_MAX];
    const int n = heads::head_seats(code, seats, heads::HEAD_SEATS_MAX);
    ASSERT_EQ(n, 8);
    for (int k = 0; k < n; k++) {
      const float cx = face.w / 2.0f + seats[k].x, cy = face.h / 2.0f + seats[k].y, r = seats[k].r - 1;
      int ink = 0;
      for (int y = (int)(cy - r); y <= (int)(cy + r); y++)
        for (int x = (int)(cx - r); x <= (int)(cx + r); x++)
          if (hypotf(x + 0.5f - cx, y + 0.5f - cy) < r && face.bright(x, y)) ink++;
      EXPECT_GE(ink, 2) << "key " << k << " at (" << seats[k].x << ", " << seats[k].y << ")";
    }
  }
}
