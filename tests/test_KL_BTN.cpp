// The widgets driven frame by frame with a scripted mouse and keyboard, as the
// frame loop would leave mnw, checking the returned value, the caller's
// variable and the pieces each widget draws (through the draw trace).  No
// window: drawing calls go nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

struct Quad {
  float x1, y1, x2, y2, s1, t1, s2, t2;
  int colour;
  float alpha;
};
struct Text {
  int colour;
  float x, y;
  std::string s;
  int font;
};
struct Rect {
  int what, colour;
  float alpha, x, y, w, h;
};
struct Number {
  int colour;
  float x, y, value;
  int digits, decimals, show_sign, font;
};

std::vector<Quad> quads;
std::vector<Text> texts;
std::vector<Rect> rects;
std::vector<Number> numbers;

void rec_quad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2,
              int colour, float alpha)
{
  quads.push_back({x1, y1, x2, y2, s1, t1, s2, t2, colour, alpha});
}
void rec_text(int colour, float x, float y, const char* s, int font)
{
  texts.push_back({colour, x, y, s, font});
}
void rec_rect(int what, int colour, float alpha, float x, float y, float w, float h)
{
  rects.push_back({what, colour, alpha, x, y, w, h});
}
void rec_number(int colour, float x, float y, float value, int digits, int decimals,
                int show_sign, int font)
{
  numbers.push_back({colour, x, y, value, digits, decimals, show_sign, font});
}

// One frame of input: the mouse at mx, my; a button went down this frame
// (clicked), a button is held (held; the click frame holds it too), a key
// went down (key).
void frame(float mx, float my, int clicked = 0, int held = -1, int key = 0)
{
  mnw.mx = mx;
  mnw.my = my;
  mnw.mouse_clicked = clicked;
  mnw.now_dragging = (held < 0) ? clicked : held;
  mnw.mouse_lifted = 0;
  mnw.key_hit = key;
  mnw.help_message[0] = 0;
  quads.clear();
  texts.clear();
  rects.clear();
  numbers.clear();
}

const Text* find_text(const std::string& s)
{
  for (const Text& t : texts)
    if (t.s == s) return &t;
  return nullptr;
}

int lit_quads()
{
  int n = 0;
  for (const Quad& q : quads) n += (q.colour == 61);
  return n;
}

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override
  {
    KL_init_constants();
    ram.vram[300] = 1;   // the interface texture counts as loaded; with no window nothing is drawn
    BTN_trace = {rec_quad, rec_text, rec_rect, rec_number};
    MACIBM_program = PROG_AEROVANT;
    mnw.top_win = 5;
    mnw.win_x = mnw.win_y = 0;
    mnw.win_dx = 1024;
    mnw.win_dy = 768;
    mnw.search_type = 1;
    slider_grabbed = 0;
    g_cs_input[0] = 0;
    frame(-1000, -1000);
  }
  void TearDown() override { BTN_trace = {}; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Labels, sprites and frames
// ---------------------------------------------------------------------------

TEST_F(Widgets, TwoPartLabels)
{
  struct { const char *label, *first, *second; } cases[] = {
      {"left|right", "left", "right"},
      {"a||b", "a", "|b"},
      {"no bar at all", "no bar at all", ""},
      {"|only right", "", "only right"},
      {"a|b|c", "a", "bc"},
      {"trailing|", "trailing", ""},
  };
  for (auto& c : cases) {
    char first[KL_STR], second[KL_STR];
    memset(first, 'x', sizeof first);
    memset(second, 'x', sizeof second);
    label0to12(c.label, first, second);
    EXPECT_STREQ(first, c.first) << c.label;
    EXPECT_STREQ(second, c.second) << c.label;
  }
}

TEST_F(Widgets, LabelSplitting)
{
  struct Line { const char* s; float x, y; };
  struct {
    const char* label;
    int kind;
    Line one, two;   // two.s null: one line only
  } cases[] = {
      // 12 characters or fewer: never split.
      {"Twelve chars", 0, {"Twelve chars", 100 - 72, 50}, {nullptr, 0, 0}},
      // Split at the blank nearest the middle; the blank is dropped.
      {"Air Speed Indicator", 0, {"Air Speed", 100 - 54, 55}, {"Indicator", 100 - 54, 45}},
      {"Air Speed Indicator", 2, {"Air Speed", 100, 55}, {"Indicator", 100, 45}},
      // Kind 1 never splits.
      {"Air Speed Indicator", 1, {"Air Speed Indicator", 100, 50}, {nullptr, 0, 0}},
      // No blank, "-" or "/": one line.
      {"ABCDEFGHIJKLMNOPQRST", 0, {"ABCDEFGHIJKLMNOPQRST", 100 - 120, 50}, {nullptr, 0, 0}},
      // A leading "-": one line, without the "-".
      {"-Long label with blanks", 2, {"Long label with blanks", 100, 50}, {nullptr, 0, 0}},
      {"-Long label with blanks", 0, {"Long label with blanks", 100 - 132, 50}, {nullptr, 0, 0}},
      // A "-" or "/" stays on the first line.
      {"Engine-Temperature", 2, {"Engine-", 100, 55}, {"Temperature", 100, 45}},
      {"Fuel/Oil pressures", 2, {"Fuel/Oil", 100, 55}, {"pressures", 100, 45}},
      // Two equally near: the earlier wins.
      {"aaaaaa b-cccccc", 2, {"aaaaaa", 100, 55}, {"b-cccccc", 100, 45}},
      // The only break is the last character: no split.
      {"abcdefghijklm ", 2, {"abcdefghijklm ", 100, 50}, {nullptr, 0, 0}},
  };
  for (auto& c : cases) {
    frame(-1000, -1000);
    BTN_util_draw_label(100, 50, c.kind, c.label);
    ASSERT_EQ(texts.size(), c.two.s ? 2u : 1u) << c.label;
    EXPECT_EQ(texts[0].s, c.one.s) << c.label;
    EXPECT_FLOAT_EQ(texts[0].x, c.one.x) << c.label;
    EXPECT_FLOAT_EQ(texts[0].y, c.one.y) << c.label;
    EXPECT_EQ(texts[0].font, 103);
    EXPECT_EQ(texts[0].colour, 0);
    if (c.two.s) {
      EXPECT_EQ(texts[1].s, c.two.s) << c.label;
      EXPECT_FLOAT_EQ(texts[1].x, c.two.x) << c.label;
      EXPECT_FLOAT_EQ(texts[1].y, c.two.y) << c.label;
    }
  }
  frame(-1000, -1000);
  BTN_util_draw_label(100, 50, 0, "");
  EXPECT_TRUE(texts.empty());
}

TEST_F(Widgets, SpriteAndItsLitForm)
{
  BTN_util_element(100, 200, 300, 400, 0);
  ASSERT_EQ(quads.size(), 1u);
  const Quad& q = quads[0];
  EXPECT_FLOAT_EQ(q.x1, 89);
  EXPECT_FLOAT_EQ(q.y1, 189);
  EXPECT_FLOAT_EQ(q.x2, 111);
  EXPECT_FLOAT_EQ(q.y2, 211);
  EXPECT_FLOAT_EQ(q.s1, 289);
  EXPECT_FLOAT_EQ(q.t1, 389);
  EXPECT_FLOAT_EQ(q.s2, 311);
  EXPECT_FLOAT_EQ(q.t2, 411);
  EXPECT_EQ(q.colour, 0);
  frame(-1000, -1000);
  BTN_util_element(100, 200, 300, 400, 1);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].colour, 61);
  EXPECT_FLOAT_EQ(quads[1].x1, 89);
  EXPECT_FLOAT_EQ(quads[1].t1, 412);
  EXPECT_FLOAT_EQ(quads[1].t2, 434);
}

TEST_F(Widgets, BarTiling)
{
  struct Piece { float x1, x2, s1, s2; };
  struct {
    int style;
    float width;
    std::vector<Piece> pieces;
  } cases[] = {
      // Caps and one middle piece cut to 22 units.
      {0, 44, {{178, 189, 420, 431}, {189, 211, 431, 453}, {211, 222, 454, 465}}},
      // 45 becomes 46: one full middle piece and a 1-unit piece with a 1-texel window.
      {0, 45,
       {{177, 188, 420, 431}, {188, 211, 431, 454}, {211, 212, 431, 432}, {212, 223, 454, 465}}},
      // 26.4 is drawn 26 wide, 27 is drawn 28 wide.
      {0, 26.4f, {{187, 198, 420, 431}, {198, 202, 431, 435}, {202, 213, 454, 465}}},
      {0, 27, {{186, 197, 420, 431}, {197, 203, 431, 437}, {203, 214, 454, 465}}},
      // Field frame: caps of 7, middle pieces of 8.
      {3, 30, {{185, 192, 443, 450}, {192, 200, 450, 458}, {200, 208, 450, 458}, {208, 215, 458, 465}}},
  };
  for (auto& c : cases) {
    frame(-1000, -1000);
    BTN_frame1(c.style, 200, 100, c.width);
    ASSERT_EQ(quads.size(), c.pieces.size()) << c.width;
    for (size_t i = 0; i < quads.size(); i++) {
      EXPECT_FLOAT_EQ(quads[i].x1, c.pieces[i].x1) << c.width << " piece " << i;
      EXPECT_FLOAT_EQ(quads[i].x2, c.pieces[i].x2) << c.width << " piece " << i;
      EXPECT_FLOAT_EQ(quads[i].s1, c.pieces[i].s1) << c.width << " piece " << i;
      EXPECT_FLOAT_EQ(quads[i].s2, c.pieces[i].s2) << c.width << " piece " << i;
    }
  }
  // Heights, texel rows and colours of the styles.
  struct { int style; float y1, y2, t1, t2; int colour; } rows[] = {
      {0, 89, 111, 291, 313, 0},  {1, 89, 111, 314, 336, 61}, {2, 89, 111, 360, 382, 0},
      {3, 77, 123, 336, 382, 0},  {4, 91, 109, 494, 512, 0},
  };
  for (auto& r : rows) {
    frame(-1000, -1000);
    BTN_frame1(r.style, 200, 100, 300);
    ASSERT_FALSE(quads.empty());
    for (const Quad& q : quads) {
      EXPECT_FLOAT_EQ(q.y1, r.y1) << r.style;
      EXPECT_FLOAT_EQ(q.y2, r.y2) << r.style;
      EXPECT_FLOAT_EQ(q.t1, r.t1) << r.style;
      EXPECT_FLOAT_EQ(q.t2, r.t2) << r.style;
      EXPECT_EQ(q.colour, r.colour) << r.style;
    }
    EXPECT_FLOAT_EQ(quads.front().x1, 50);
    EXPECT_FLOAT_EQ(quads.back().x2, 350);
  }
}

TEST_F(Widgets, WindowFrameTiling)
{
  // Width 128: corner, one full tile, corner (the second tile has no length).
  frame(-1000, -1000);
  BTN_frame2(0, 10, 20, 128, 146, "");
  std::vector<float> cols;
  for (const Quad& q : quads)
    if (q.y1 == 20) cols.push_back(q.x2 - q.x1);
  EXPECT_EQ(cols, (std::vector<float>{30, 68, 30}));
  EXPECT_EQ(quads.size(), 9u);   // rows: bottom 30, one tile of 68, top 48

  // Width 129 adds a 1-unit tile with a 1-texel window.
  frame(-1000, -1000);
  BTN_frame2(0, 10, 20, 129, 146, "");
  ASSERT_EQ(quads.size(), 12u);
  EXPECT_FLOAT_EQ(quads[2].x1, 108);
  EXPECT_FLOAT_EQ(quads[2].x2, 109);
  EXPECT_FLOAT_EQ(quads[2].s1, 30);
  EXPECT_FLOAT_EQ(quads[2].s2, 31);
  EXPECT_FLOAT_EQ(quads[3].x1, 109);
  EXPECT_FLOAT_EQ(quads[3].s1, 98);
  EXPECT_FLOAT_EQ(quads[3].s2, 128);
  // Rows of the screen frame: texels 366..396, 396..464, 464..512.
  std::vector<std::pair<float, float>> trows;
  for (const Quad& q : quads)
    if (q.x1 == 10) trows.push_back({q.t1, q.t2});
  ASSERT_EQ(trows.size(), 3u);
  EXPECT_EQ(trows[0], std::make_pair(366.0f, 396.0f));
  EXPECT_EQ(trows[1], std::make_pair(396.0f, 464.0f));
  EXPECT_EQ(trows[2], std::make_pair(464.0f, 512.0f));

  // A taller frame repeats row tiles and cuts the last one.
  frame(-1000, -1000);
  BTN_frame2(4, 0, 0, 60, 200, "");   // top 30, tiles 68: 30 + 68 + 68 + 4 + 30
  std::vector<float> heights;
  for (const Quad& q : quads)
    if (q.x1 == 0) heights.push_back(q.y2 - q.y1);
  EXPECT_EQ(heights, (std::vector<float>{30, 68, 68, 4, 30}));
}

TEST_F(Widgets, WindowFrameTitlesAndGrowth)
{
  // Centred title from the width before growing; the alert frame grows by 8
  // downwards and to the right.
  frame(-1000, -1000);
  BTN_frame2(3, 100, 200, 300, 100, "Title");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].x, 100 + 150 - 15);
  EXPECT_FLOAT_EQ(texts[0].y, 200 + 100 - 12);
  EXPECT_EQ(texts[0].font, 103);
  EXPECT_EQ(texts[0].colour, 0);
  EXPECT_FLOAT_EQ(quads.front().x1, 100);
  EXPECT_FLOAT_EQ(quads.front().y1, 192);
  EXPECT_FLOAT_EQ(quads.back().x2, 408);
  EXPECT_FLOAT_EQ(quads.back().y2, 300);
  EXPECT_FLOAT_EQ(quads.front().s1, 128);

  // Titled panel: title at x + 6 in colour 66, font 104.
  frame(-1000, -1000);
  BTN_frame2(5, 100, 200, 300, 100, "Panel");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].x, 106);
  EXPECT_EQ(texts[0].colour, 66);
  EXPECT_EQ(texts[0].font, 104);
  EXPECT_FLOAT_EQ(quads.front().s1, 384);
  EXPECT_FLOAT_EQ(quads.front().t1, 384);

  // Hover-help box: translucent.
  frame(-1000, -1000);
  BTN_frame2(6, 100, 200, 300, 100, "");
  for (const Quad& q : quads) EXPECT_FLOAT_EQ(q.alpha, 0.9f);
  EXPECT_FLOAT_EQ(quads.front().t1, 238);

  // A screen frame with close boxes draws them released at the top corners.
  frame(-1000, -1000);
  mnw.win_dx = 600;
  mnw.win_dy = 400;
  BTN_frame2(1, 0, 0, 600, 400, "Screen");
  ASSERT_GE(quads.size(), 2u);
  const Quad& a = quads[quads.size() - 2];
  const Quad& b = quads[quads.size() - 1];
  EXPECT_FLOAT_EQ(a.x1, 4);
  EXPECT_FLOAT_EQ(a.y1, 380);
  EXPECT_FLOAT_EQ(b.x1, 574);
  EXPECT_FLOAT_EQ(a.s1, 396);
  EXPECT_FLOAT_EQ(a.t1, 291);
  frame(-1000, -1000);
  BTN_zap_boxes(1);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].t1, 314);
  EXPECT_FLOAT_EQ(quads[0].t2, 336);
}

// ---------------------------------------------------------------------------
// Sliders, scales and the heading dial
// ---------------------------------------------------------------------------

TEST_F(Widgets, VerticalScrollBar)
{
  const float x = 500, lo_y = 100, hi_y = 360;   // grip area 115..345, map 332..128
  int v = 50;

  // Track pieces: bottom cap, one tile cut to 200 units, top cap.
  frame(-1000, -1000);
  BTN_vert_slider(x, lo_y, hi_y, 0, 100, &v);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_FLOAT_EQ(quads[1].y1, 130);
  EXPECT_FLOAT_EQ(quads[1].y2, 330);
  EXPECT_NEAR(quads[1].t2, 57 + 200.0f * 200 / 201, 1e-3);
  EXPECT_FLOAT_EQ(quads[2].y1, 330);
  EXPECT_FLOAT_EQ(quads[3].y1 + 11, 230);   // thumb of 50 at the middle

  struct {
    float my;
    int clicked, held, start, want, result;
  } cases[] = {
      {230, 1, 1, 7, 50, 1},     // middle of the track
      {231, 0, 1, 7, 49, 1},     // just above it (truncated)
      {345, 0, 1, 7, 0, 1},      // top of the grip area gives lo
      {355, 0, 1, 7, 7, 0},      // a drag above the grip area changes nothing
      {355, 1, 1, 7, 6, 0},      // the up arrow
      {355, 1, 1, 0, 0, 0},      // the up arrow at lo stays at lo
      {105, 1, 1, 7, 8, 0},      // the down arrow
      {105, 1, 1, 100, 100, 0},  // at hi stays
      {230, 0, 0, 7, 7, 0},      // no button
  };
  for (auto& c : cases) {
    v = c.start;
    frame(x, c.my, c.clicked, c.held);
    EXPECT_EQ(BTN_vert_slider(x, lo_y, hi_y, 0, 100, &v), c.result) << c.my;
    EXPECT_EQ(v, c.want) << c.my;
  }
  // Outside the boxes across: nothing.
  v = 7;
  frame(x + 12, 230, 1);
  EXPECT_EQ(BTN_vert_slider(x, lo_y, hi_y, 0, 100, &v), 0);
  EXPECT_EQ(v, 7);

  // lo equal to hi: the thumb in the middle, the value held at lo.
  v = 3;
  frame(-1000, -1000);
  BTN_vert_slider(x, lo_y, hi_y, 9, 9, &v);
  EXPECT_EQ(v, 9);
  EXPECT_FLOAT_EQ(quads.back().y1 + 11, 230);

  // The thumb is lit while dragged.
  v = 7;
  frame(x, 230, 0, 1);
  BTN_vert_slider(x, lo_y, hi_y, 0, 100, &v);
  EXPECT_EQ(lit_quads(), 1);
}

TEST_F(Widgets, HorizontalSlider)
{
  float v = 2;
  // A press on the track moves the knob there: the mouse maps across the track.
  struct { float mx, want; } cases[] = {{400, 0}, {450, 2.5f}, {550, 7.5f}, {600, 10}, {605, 10}};
  for (auto& c : cases) {
    slider_grabbed = 0;
    frame(c.mx, 300, 1);
    EXPECT_EQ(BTN_horz_slider(500, 300, 100, 0, 10, &v), 1) << c.mx;
    EXPECT_FLOAT_EQ(v, c.want) << c.mx;
    EXPECT_EQ(slider_grabbed, 1);
  }

  // lo above hi: lo at the left end, the value clamped between them.
  slider_grabbed = 0;
  frame(400, 300, 1);
  BTN_horz_slider(500, 300, 100, 10, 0, &v);
  EXPECT_FLOAT_EQ(v, 10);
  frame(550, 300, 1);
  BTN_horz_slider(500, 300, 100, 10, 0, &v);
  EXPECT_FLOAT_EQ(v, 2.5f);

  // The grip band: 10 units up and down, 20 once grabbed.
  v = 5;
  slider_grabbed = 0;
  frame(550, 315, 1);
  EXPECT_EQ(BTN_horz_slider(500, 300, 100, 0, 10, &v), 0);
  EXPECT_FLOAT_EQ(v, 5);
  slider_grabbed = 1;
  frame(550, 315, 0, 1);
  EXPECT_EQ(BTN_horz_slider(500, 300, 100, 0, 10, &v), 1);
  EXPECT_FLOAT_EQ(v, 7.5f);
  frame(550, 321, 0, 1);
  EXPECT_EQ(BTN_horz_slider(500, 300, 100, 0, 10, &v), 0);   // dragged off the band

  // While one slider is held every slider shows a lit knob; releasing clears
  // the flag, and the frame after shows them plain.
  slider_grabbed = 0;
  float a = 5, b = 5;
  frame(550, 300, 1);
  BTN_horz_slider(500, 300, 100, 0, 10, &a);
  BTN_horz_slider(500, 100, 100, 0, 10, &b);
  EXPECT_EQ(lit_quads(), 1);   // the first knob read the flag before it was set
  frame(560, 300, 0, 1);
  BTN_horz_slider(500, 300, 100, 0, 10, &a);
  BTN_horz_slider(500, 100, 100, 0, 10, &b);
  EXPECT_EQ(lit_quads(), 2);
  EXPECT_FLOAT_EQ(b, 5);
  frame(560, 300, 0, 0);
  BTN_horz_slider(500, 300, 100, 0, 10, &a);
  EXPECT_EQ(slider_grabbed, 0);
  frame(560, 300, 0, 0);
  BTN_horz_slider(500, 300, 100, 0, 10, &a);
  EXPECT_EQ(lit_quads(), 0);
}

TEST_F(Widgets, ScaleRow)
{
  auto bar = []() -> const Rect* {
    for (const Rect& r : rects)
      if (r.what == BTN_RECT_FILL) return &r;
    return nullptr;
  };
  struct {
    int kind;
    float lo, hi, value;
    float bx, bw;
    int colour;
  } cases[] = {
      {0, 0, 10, 5, 100, 78, 66},
      {1, 0, 10, 10, 100, 156, 68},
      {2, 0, 10, 20, 100, 312, 66},     // clamped to the bar
      {0, 0, 10, -3, 100, 0, 66},
      {3, -1, 1, 1, 100, 312, 73},
      {3, -1, 1, 0, 100, 156, 66},       // 66 wins at 0
      {4, -1, 1, -1, 100, 0, 73},
      {5, -1, 1, 0.5f, 178, 39, 66},     // from the middle to three quarters
      {5, -1, 1, -0.5f, 139, 39, 73},    // leftwards from the middle
      {7, 0, 1, 1, 100, 156, 89},
      {8, 0, 1, 1, 100, 156, 90},
      // lo equal to hi: lo becomes hi + 0.01, so a value equal to hi fills the bar.
      {0, 2, 2, 2, 100, 156, 66},
      // lo 0, hi 0.005: hi becomes 0.01.
      {0, 0, 0.005f, 0.01f, 100, 156, 66},
      {0, 0, 0.005f, 0.005f, 100, 78, 66},
  };
  for (auto& c : cases) {
    float v = c.value;
    frame(-1000, -1000);
    EXPECT_EQ(util_slide_scale(100, 200, c.kind, c.lo, c.hi, &v, "Left", "12", "Right", 0, ""), 0);
    const Rect* r = bar();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->x, c.bx) << c.kind << " " << c.value;
    EXPECT_NEAR(r->w, c.bw, 1e-3) << c.kind << " " << c.value;
    EXPECT_FLOAT_EQ(r->h, 7);
    EXPECT_EQ(r->colour, c.colour) << c.kind << " " << c.value;
  }

  // Value text: a whole number is right-aligned, anything else centred.
  float v = 1;
  frame(-1000, -1000);
  util_slide_scale(100, 200, 0, 0, 10, &v, "Left", "123", "Right", 0, "help");
  ASSERT_NE(find_text("123"), nullptr);
  EXPECT_FLOAT_EQ(find_text("123")->x, 100 + 156 - 21);
  EXPECT_EQ(find_text("123")->colour, 61);
  EXPECT_EQ(find_text("123")->font, 104);
  EXPECT_FLOAT_EQ(find_text("Left")->x, 100 - 9 - 24);
  EXPECT_FLOAT_EQ(find_text("Right")->x, 100 + 156 + 11);
  frame(-1000, -1000);
  util_slide_scale(100, 200, 0, 0, 10, &v, "", "1.5 kt", "", 0, "");
  EXPECT_FLOAT_EQ(find_text("1.5 kt")->x, 100 + 78 - 21 + 5);

  // Help box, and the slider beneath (its result is returned).
  frame(150, 205);
  util_slide_scale(100, 200, 0, 0, 10, &v, "", "", "", 0, "scale help");
  EXPECT_STREQ(mnw.help_message, "scale help");
  frame(100 + 78 + 39, 190, 1);
  EXPECT_EQ(util_slide_scale(100, 200, 0, 0, 10, &v, "", "", "", 1, ""), 1);
  EXPECT_FLOAT_EQ(v, 7.5f);
  // With lo above hi the slider still runs from the smaller to the larger.
  frame(100 + 78 + 39, 190, 1);
  util_slide_scale(100, 200, 0, 10, 0, &v, "", "", "", 1, "");
  EXPECT_FLOAT_EQ(v, 7.5f);
}

TEST_F(Widgets, HeadingDialQuadrantsAndZoom)
{
  struct { float dx, dy, heading; } cases[] = {
      {0, 10, 0}, {10, 0, 90}, {0, -10, 180}, {-10, 0, 270}, {10, 10, 45}, {-10, 10, 315},
      {-30, -30, 225},
  };
  for (auto& c : cases) {
    float h = 123, z = 2;
    frame(400 + c.dx, 300 + c.dy, 1);
    BTN_translate(400, 300, &h, &z);
    EXPECT_NEAR(h, c.heading, 1e-3) << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(z, 2);
  }
  // Outside the square, or without a click: unchanged.
  float h = 123, z = 2;
  frame(431, 300, 1);
  BTN_translate(400, 300, &h, &z);
  frame(410, 300, 0, 1);
  BTN_translate(400, 300, &h, &z);
  EXPECT_FLOAT_EQ(h, 123);

  struct { float dx, dy, zoom; } zooms[] = {
      {-15, -45, 2 / 1.5f}, {15, -45, 3}, {0, -45, 2}, {-15, -56, 2}, {15, -35, 3},
  };
  for (auto& c : zooms) {
    z = 2;
    frame(400 + c.dx, 300 + c.dy, 1);
    BTN_translate(400, 300, &h, &z);
    EXPECT_NEAR(z, c.zoom, 1e-5) << c.dx << "," << c.dy;
  }
  frame(-1000, -1000);
  BTN_translate(400, 300, &h, &z);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].x1, 355);
  EXPECT_FLOAT_EQ(quads[0].y1, 237);
  EXPECT_FLOAT_EQ(quads[0].x2, 450);
  EXPECT_FLOAT_EQ(quads[0].y2, 333);
  EXPECT_FLOAT_EQ(quads[0].s1, 81);
  EXPECT_FLOAT_EQ(quads[0].t2, 97);
}

// ---------------------------------------------------------------------------
// Push buttons, check boxes, option selectors and the file chooser
// ---------------------------------------------------------------------------

TEST_F(Widgets, PushButtonHitEdges)
{
  // "OK" is 33 wide: 16 units right of the centre presses it, 17 does not.
  struct { float dx, dy; int clicked, want; } cases[] = {
      {16, 0, 1, 1}, {17, 0, 1, 0}, {-16, 0, 1, 1}, {-17, 0, 1, 0},
      {0, 10, 1, 1}, {0, -10, 1, 1}, {0, 11, 1, 0}, {0, -11, 1, 0},
      {0, 0, 0, 0},   // held but not clicked this frame
  };
  for (auto& c : cases) {
    frame(300 + c.dx, 200 + c.dy, c.clicked, 1);
    EXPECT_EQ(BTN_bool_action(300, 200, 0, 0, "OK"), c.want) << c.dx << "," << c.dy;
  }
  // The label on one line from x - 3n, 4 units down.
  frame(-1000, -1000);
  BTN_bool_action(300, 200, 0, 0, "Air Speed Indicator");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].x, 300 - 57);
  EXPECT_FLOAT_EQ(texts[0].y, 196);
  EXPECT_EQ(lit_quads(), 0);
  // A button held down shows the pressed bar; a press with draw_pres shows
  // it before returning.
  frame(-1000, -1000);
  BTN_bool_action(300, 200, 1, 0, "OK");
  EXPECT_GT(lit_quads(), 0);
  frame(300, 200, 1);
  EXPECT_EQ(BTN_bool_action(300, 200, 0, 1, "OK"), 1);
  EXPECT_GT(lit_quads(), 0);
  EXPECT_EQ(texts.size(), 2u);
}

TEST_F(Widgets, CheckBox)
{
  int v = 5;
  frame(-1000, -1000);
  EXPECT_EQ(BTN_boolean(200, 100, &v, "Left|Right", "box help"), 0);
  EXPECT_EQ(lit_quads(), 1);   // non-zero is ticked
  EXPECT_FLOAT_EQ(find_text("Left")->x, 200 - 12 - 24);
  EXPECT_FLOAT_EQ(find_text("Right")->x, 212);

  frame(200, 104, 1);
  EXPECT_EQ(BTN_boolean(200, 100, &v, "Left|Right", "box help"), 1);
  EXPECT_EQ(v, 0);
  EXPECT_STREQ(mnw.help_message, "box help");
  frame(200, 104, 1);
  EXPECT_EQ(BTN_boolean(200, 100, &v, "Left|Right", ""), 1);
  EXPECT_EQ(v, 1);

  // The click box: 8 across, y - 4 to y + 12.
  struct { float dx, dy; int toggles; } cases[] = {
      {8, -4, 1}, {-8, 12, 1}, {9, 0, 0}, {0, -5, 0}, {0, 13, 0},
  };
  for (auto& c : cases) {
    v = 0;
    frame(200 + c.dx, 100 + c.dy, 1);
    EXPECT_EQ(BTN_boolean(200, 100, &v, "", ""), c.toggles) << c.dx << "," << c.dy;
    EXPECT_EQ(v, c.toggles);
  }
}

TEST_F(Widgets, RadioButtons)
{
  int v = 0;
  auto draw_all = [&]() {
    for (int n = 0; n < 3; n++) BTN_is_int(100, 300 - 20.0f * n, &v, n, "|choice", "");
  };
  frame(-1000, -1000);
  draw_all();
  EXPECT_EQ(lit_quads(), 1);
  frame(100, 284, 1);   // the second button
  draw_all();
  EXPECT_EQ(v, 1);
  frame(-1000, -1000);
  draw_all();
  ASSERT_EQ(lit_quads(), 1);
  for (const Quad& q : quads)
    if (q.colour == 61) {
      EXPECT_FLOAT_EQ(q.y1, 280 + 4 - 11);
    }
  frame(100, 284, 1);   // again: stays 1
  draw_all();
  EXPECT_EQ(v, 1);
}

TEST_F(Widgets, OptionSelector)
{
  const char* opts = "Off|On|Auto";
  struct { int start; float dy; int clicked, want, result; } cases[] = {
      {2, 10, 1, 0, 1},    // the upper arrow past the last gives the first
      {0, -10, 1, 2, 1},   // the lower arrow below the first gives the last
      {0, 10, 1, 1, 1},
      {1, -18, 1, 0, 1},
      {1, 24, 1, 2, 1},
      {1, 3, 1, 1, 1},     // in both boxes: stays, result 1
      {1, 25, 1, 1, 0},
      {1, -19, 1, 1, 0},
      {7, 0, 0, 2, 0},     // out of range: shown and written back as the last
      {-4, 0, 0, 0, 0},    // negative: the first
  };
  for (auto& c : cases) {
    int v = c.start;
    frame(300, 200 + c.dy, c.clicked);
    EXPECT_EQ(BTN_textlist(300, 200, &v, opts, "Mode|", ""), c.result) << c.start << " " << c.dy;
    EXPECT_EQ(v, c.want) << c.start << " " << c.dy;
  }
  int v = 7;
  frame(-1000, -1000);
  BTN_textlist(300, 200, &v, opts, "Mode|Right", "");
  const Text* t = find_text("Auto");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 300 - 12);
  EXPECT_EQ(t->colour, 66);
  EXPECT_EQ(t->font, 104);
  EXPECT_FLOAT_EQ(find_text("Mode")->x, 300 - 12 - 10 - 24);   // W = 4
  EXPECT_FLOAT_EQ(find_text("Right")->x, 300 + 12 + 10);
  frame(300 + 12, 200, 0);   // help box 3W each side
  BTN_textlist(300, 200, &v, opts, "", "list help");
  EXPECT_STREQ(mnw.help_message, "list help");

  // 20 options are accepted.
  std::string twenty = "o0";
  for (int i = 1; i < 20; i++) twenty += "|o" + std::to_string(i);
  v = 25;
  frame(300, 210, 1);
  BTN_textlist(300, 200, &v, twenty.c_str(), "", "");
  EXPECT_EQ(v, 0);
}

TEST_F(Widgets, OptionSelectorOverflowIsFatal)
{
  std::string many = "o0";
  for (int i = 1; i < 21; i++) many += "|o" + std::to_string(i);
  int v = 0;
  EXPECT_EXIT(BTN_textlist(300, 200, &v, many.c_str(), "", ""), ::testing::ExitedWithCode(1),
              "BTN_text_list overflow!");
  std::string long_text(500, 'a');
  EXPECT_EXIT(BTN_textlist(300, 200, &v, long_text.c_str(), "", ""),
              ::testing::ExitedWithCode(1), "BTN_text_list overflow!");
}

TEST_F(Widgets, FileField)
{
  char name[KL_STR] = "Cessna.acf", path[KL_STR] = "Aircraft:Cessna.acf";
  frame(-1000, -1000);
  EXPECT_EQ(BTN_select_file(100, 50, name, path, 3, "pick"), 0);
  ASSERT_NE(find_text("Cessna.acf"), nullptr);
  EXPECT_FLOAT_EQ(find_text("Cessna.acf")->x, 100);
  EXPECT_EQ(find_text("Cessna.acf")->font, 106);
  EXPECT_FLOAT_EQ(quads[0].x1, 73);
  EXPECT_FLOAT_EQ(quads[0].x2, 402);
  EXPECT_FLOAT_EQ(quads[0].s2, 510);
  // The button opens the dialog at once; run unattended, the dialog takes
  // itself as cancelled and the screen and the name stay as they were.
  const int keep_frames = plat_opt.frames;
  plat_opt.frames = 1;
  snprintf(acf_path, KL_STR, "%s", ::testing::TempDir().c_str());
  if (acf_path[strlen(acf_path) - 1] != '/') strcat(acf_path, "/");
  struct { float dx, dy; int want; } cases[] = {
      {-28, -8, 1}, {-6, 12, 1}, {-5, 0, 0}, {-29, 0, 0}, {-10, 13, 0},
  };
  for (auto& c : cases) {
    frame(100 + c.dx, 50 + c.dy, 1);
    EXPECT_EQ(BTN_select_file(100, 50, name, path, 3, "pick"), c.want) << c.dx;
    EXPECT_EQ(mnw.top_win, 5);
    EXPECT_STREQ(name, "Cessna.acf");
  }
  plat_opt.frames = keep_frames;
  frame(80, 50);
  BTN_select_file(100, 50, name, path, 3, "pick");
  EXPECT_STREQ(mnw.help_message, "pick");
}

// ---------------------------------------------------------------------------
// Digit-box numeric fields
// ---------------------------------------------------------------------------

TEST_F(Widgets, DigitBoxesRaiseAndLowerEachDigit)
{
  // 3 digits, 1 decimal at x 100, y 50: boxes 100..110, 110..120, 120..130.
  struct { float mx, my, start, want; int result; } cases[] = {
      {115, 50, 12.3f, 11.3f, 1},   // lower half of the middle box
      {125, 55, 12.3f, 12.4f, 1},   // upper half of the last box
      {105, 55, 12.3f, 22.3f, 1},   // upper half of the first box
      {105, 47, 12.3f, 2.3f, 1},
      {125, 53, 12.3f, 12.4f, 1},   // exactly y + 3 raises
      {110, 55, 12.3f, 23.3f, 1},   // a shared border changes both digits
      {115, 55, 19.9f, 20.9f, 1},   // carries like addition
      {125, 74, 12.3f, 12.4f, 1},   // top of the field box
      {125, 75, 12.3f, 12.3f, 0},   // above it
      {125, 32, 12.3f, 12.2f, 1},   // bottom of the field box
      {131, 55, 12.3f, 12.3f, 0},   // right of the last box
      {125, 55, 99.9f, 99.9f, 1},   // at hi stays at hi
      {105, 55, 99.9f, 99.9f, 1},
  };
  for (auto& c : cases) {
    float v = c.start;
    frame(c.mx, c.my, 1);
    EXPECT_EQ(BTN_float_range(66, 100, 50, &v, 3, 1, 0, 99.9f, "", ""), c.result)
        << c.mx << "," << c.my;
    EXPECT_NEAR(v, c.want, 1e-4) << c.mx << "," << c.my;
  }
  // Below lo: shown and written back as lo without a click.
  float v = -5;
  frame(-1000, -1000);
  EXPECT_EQ(BTN_float_range(66, 100, 50, &v, 3, 1, 1, 99.9f, "Left|Right", ""), 0);
  EXPECT_FLOAT_EQ(v, 1);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_FLOAT_EQ(numbers[0].value, 1);
  EXPECT_FLOAT_EQ(numbers[0].x, 103);
  EXPECT_EQ(numbers[0].digits, 3);
  EXPECT_EQ(numbers[0].decimals, 1);
  EXPECT_EQ(numbers[0].show_sign, 0);
  EXPECT_EQ(numbers[0].font, 105);
  EXPECT_FLOAT_EQ(find_text("Left")->x, 100 - 10 - 24);
  EXPECT_FLOAT_EQ(find_text("Right")->x, 100 + 30 + 7);
  // One arrow sprite per digit.
  int arrows = 0;
  for (const Quad& q : quads) arrows += (q.s1 == 419 && q.t1 == 336);
  EXPECT_EQ(arrows, 3);
  // A sign cell when lo is below 0.
  frame(-1000, -1000);
  BTN_float_range(66, 100, 50, &v, 3, 1, -1, 99.9f, "", "");
  EXPECT_EQ(numbers[0].show_sign, 1);
  // Help in the middle band of the field.
  frame(115, 52);
  BTN_float_range(66, 100, 50, &v, 3, 1, -1, 99.9f, "", "digits help");
  EXPECT_STREQ(mnw.help_message, "digits help");
}

TEST_F(Widgets, IntegerAndDigitLimitedFields)
{
  int n = 5;
  frame(105, 45, 1);
  BTN_int_range(66, 100, 50, &n, 1, 0, 5, "", "");
  EXPECT_EQ(n, 4);
  frame(105, 55, 1);
  n = 5;
  BTN_int_range(66, 100, 50, &n, 1, 0, 5, "", "");
  EXPECT_EQ(n, 5);

  // 2 digits, no decimals, negative allowed: held within -99..99.
  struct { float start, mx, my, want; int neg; } cases[] = {
      {150, -1000, -1000, 99, 1}, {-150, -1000, -1000, -99, 1}, {-150, -1000, -1000, 0, 0},
      {95, 105, 55, 99, 1},       {-95, 105, 45, -99, 1},       {5, 115, 45, 4, 1},
  };
  for (auto& c : cases) {
    float v = c.start;
    frame(c.mx, c.my, 1);
    BTN_float(66, 100, 50, &v, 2, 0, c.neg, "", "");
    EXPECT_FLOAT_EQ(v, c.want) << c.start;
  }
  // 3 digits, 1 decimal: at most 99.9.
  float v = 500;
  frame(-1000, -1000);
  BTN_float(66, 100, 50, &v, 3, 1, 0, "", "");
  EXPECT_NEAR(v, 99.9f, 1e-4);
}

TEST_F(Widgets, DigitFieldWithoutBoxesIsFatal)
{
  float v = 1;
  EXPECT_EXIT(BTN_float_range(66, 100, 50, &v, 0, 0, 0, 9, "", ""), ::testing::ExitedWithCode(1),
              "BTN_util_draw_boxed_button called with no boxes!");
}

TEST_F(Widgets, WingshaperFiveDigitLabels)
{
  MACIBM_program = PROG_WINGSHAPER;
  float v = 1;
  frame(-1000, -1000);
  // Above the arrows, centred on the field (x + 25): one line 30 units up,
  // a longer label in two lines of at most 13 characters, 35 and 25 up.
  BTN_float_range(66, 100, 50, &v, 5, 0, 0, 99999, "Chord|ft", "");
  ASSERT_NE(find_text("Chord ft"), nullptr);
  EXPECT_FLOAT_EQ(find_text("Chord ft")->x, 100 + 25 - 24);
  EXPECT_FLOAT_EQ(find_text("Chord ft")->y, 80);
  frame(-1000, -1000);
  BTN_float_range(66, 100, 50, &v, 5, 0, 0, 99999, "Lift curve near stall", "");
  ASSERT_NE(find_text("Lift curve"), nullptr);
  ASSERT_NE(find_text("near stall"), nullptr);
  EXPECT_FLOAT_EQ(find_text("Lift curve")->x, 100 + 25 - 30);
  EXPECT_FLOAT_EQ(find_text("Lift curve")->y, 85);
  EXPECT_FLOAT_EQ(find_text("near stall")->y, 75);
  frame(-1000, -1000);
  BTN_float_range(66, 100, 50, &v, 4, 0, 0, 9999, "Chord|ft", "");
  EXPECT_FLOAT_EQ(find_text("Chord")->y, 50);
}

// ---------------------------------------------------------------------------
// Scrolling name list and text entry
// ---------------------------------------------------------------------------

namespace {
char names[100][LIST_NAME_LEN];
char kinds[100][LIST_KIND_LEN];
}  // namespace

TEST_F(Widgets, NameListEmptyDrawsOnlyThePanel)
{
  int sel = 0, sk = 0;
  char search[KL_STR] = "";
  frame(100, 300, 1);
  EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, -1, 5, search, &sk), 0);
  EXPECT_EQ(sel, 0);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].x1, 84);
  EXPECT_FLOAT_EQ(quads[0].y1, 168);
  EXPECT_FLOAT_EQ(quads[0].x2, 388);
  EXPECT_FLOAT_EQ(quads[0].y2, 432);
  EXPECT_TRUE(texts.empty());
}

TEST_F(Widgets, NameListClicksAndScrolling)
{
  for (int i = 0; i < 100; i++) {
    snprintf(names[i], LIST_NAME_LEN, "name%02d", i);
    strcpy(kinds[i], "file");
  }
  char search[KL_STR] = "";
  int sk = 2;   // no search
  struct { float mx, my; int clicked, want, result; } cases[] = {
      {150, 310, 1, 49, 1},    // the row above
      {150, 290, 1, 51, 1},    // the row below
      {150, 300, 1, 50, 1},    // the selected row
      {150, 304, 1, 50, 1},
      {150, 306, 1, 49, 1},
      {150, 350, 1, 45, 1},
      {150, 200, 1, 60, 1},
      {150, 406, 1, 50, 0},    // above the rows
      {371, 300, 1, 50, 0},    // right of the rows
      {402, 425, 1, 49, 0},    // the scroll bar's up arrow
      {402, 175, 1, 51, 0},    // its down arrow
  };
  for (auto& c : cases) {
    int sel = 50;
    frame(c.mx, c.my, c.clicked);
    EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, 99, 5, search, &sk), c.result)
        << c.my;
    EXPECT_EQ(sel, c.want) << c.mx << "," << c.my;
  }
  // 21 rows around the selection, "file" kinds not shown; the frame around
  // the selected row.
  int sel = 50;
  frame(-1000, -1000);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 99, 5, search, &sk);
  EXPECT_EQ(texts.size(), 21u);
  ASSERT_NE(find_text("name50"), nullptr);
  EXPECT_FLOAT_EQ(find_text("name50")->x, 108);
  EXPECT_FLOAT_EQ(find_text("name50")->y, 297);
  EXPECT_FLOAT_EQ(find_text("name40")->y, 397);
  EXPECT_FLOAT_EQ(find_text("name60")->y, 197);
  EXPECT_EQ(find_text("name41")->colour, 66);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].what, BTN_RECT_FRAME);
  EXPECT_FLOAT_EQ(rects[0].x, 105);
  EXPECT_FLOAT_EQ(rects[0].y, 295);
  EXPECT_FLOAT_EQ(rects[0].w, 261);
  EXPECT_FLOAT_EQ(rects[0].h, 10);
  EXPECT_EQ(rects[0].colour, 66);

  // Folders in colour 85, other kinds beside the name; near the ends only
  // the entries that exist.
  strcpy(kinds[1], "fold");
  strcpy(kinds[2], "KSFO");
  sel = 1;
  frame(-1000, -1000);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 99, 5, search, &sk);
  EXPECT_EQ(find_text("name01")->colour, 85);
  EXPECT_EQ(rects[0].colour, 85);
  ASSERT_NE(find_text("KSFO"), nullptr);
  EXPECT_FLOAT_EQ(find_text("KSFO")->x, 342);
  EXPECT_EQ(find_text("name00")->y, 307);
  EXPECT_EQ(texts.size(), 13u);   // entries 0..11 and one kind

  // A click above the first entry leaves the selection outside the list for
  // the frame: framed in colour 24, then clamped.
  sel = 0;
  frame(150, 350, 1);
  EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, 99, 5, search, &sk), 1);
  EXPECT_EQ(rects[0].colour, 24);
  EXPECT_EQ(sel, 0);
  strcpy(kinds[1], "file");
  strcpy(kinds[2], "file");
}

TEST_F(Widgets, NameListTypeAhead)
{
  const char* sorted[] = {"Berlin", "Dallas", "Denver"};
  for (int i = 0; i < 3; i++) {
    strcpy(names[i], sorted[i]);
    strcpy(kinds[i], "file");
  }
  int sel = 0, sk = 0;
  struct { const char* typed; int want; } cases[] = {
      {"d", 1}, {"de", 2}, {"D", 1}, {"b", 0}, {"a", 0}, {"zzz", 2}, {"", 0},
  };
  for (auto& c : cases) {
    strcpy(g_cs_input, c.typed);
    sel = 2;
    frame(-1000, -1000, 0, 0, 1);
    BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk);
    EXPECT_EQ(sel, c.want) << c.typed;
  }
  // Without a key going down, the selection is not searched again.
  strcpy(g_cs_input, "de");
  sel = 0;
  frame(-1000, -1000);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk);
  EXPECT_EQ(sel, 0);
  // The search text with its cursor after it.
  ASSERT_NE(find_text("de"), nullptr);
  EXPECT_FLOAT_EQ(find_text("de")->x, 108);
  EXPECT_FLOAT_EQ(find_text("de")->y, 150);
  const Rect* cursor = nullptr;
  for (const Rect& r : rects)
    if (r.what == BTN_RECT_LINE) cursor = &r;
  ASSERT_NE(cursor, nullptr);
  EXPECT_FLOAT_EQ(cursor->x, 120);
  EXPECT_FLOAT_EQ(cursor->y, 156);
  EXPECT_FLOAT_EQ(cursor->h, -7);
  // The open and save dialogs have no search row.
  for (int mode : {998, 999}) {
    sel = 0;
    frame(-1000, -1000, 0, 0, 1);
    BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, mode, g_cs_input, &sk);
    EXPECT_EQ(sel, 0) << mode;
    EXPECT_EQ(find_text("de"), nullptr);
  }
  // Neither has the aircraft editor.
  MACIBM_program = PROG_AIRWRIGHT;
  frame(-1000, -1000, 0, 0, 1);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk);
  EXPECT_EQ(sel, 0);
}

TEST_F(Widgets, NameListSearchKinds)
{
  const char* sorted[] = {"Berlin", "Dallas", "Denver"};
  for (int i = 0; i < 3; i++) strcpy(names[i], sorted[i]);
  int sel = 1, sk = 2;
  strcpy(g_cs_input, "text");
  // The name button: by name, search text emptied.
  frame(150, 150, 1);
  EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk), 1);
  EXPECT_EQ(sk, 0);
  EXPECT_STREQ(g_cs_input, "");
  // The identifier button: by identifier.
  strcpy(g_cs_input, "text");
  frame(355, 143, 1);
  EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk), 1);
  EXPECT_EQ(sk, 1);
  EXPECT_STREQ(g_cs_input, "");
  // Identifiers are cut to four characters and upper-cased.
  strcpy(g_cs_input, "ksfoa");
  frame(-1000, -1000);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk);
  EXPECT_STREQ(g_cs_input, "KSFO");
  EXPECT_FLOAT_EQ(find_text("KSFO")->x, 342);
  // Between the two buttons: nothing.
  sk = 1;
  strcpy(g_cs_input, "KS");
  frame(333, 143, 1);
  EXPECT_EQ(BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk), 0);
  EXPECT_STREQ(g_cs_input, "KS");
  // An identifier search with no database loaded finds nothing: selection 0.
  sel = 2;
  frame(-1000, -1000, 0, 0, 1);
  BTN_big_name_list(100, 300, names, kinds, &sel, 0, 2, 5, g_cs_input, &sk);
  EXPECT_EQ(sel, 0);
}

TEST_F(Widgets, TextEntryLengthLimitAndActivation)
{
  char port[6] = "49000", addr[16] = "127.0.0.1";
  int active = -1;
  // A click makes the field active and loads the shared buffer with its text.
  frame(102, 204, 1);
  EXPECT_EQ(BTN_enterstring(100, 200, port, 6, 66, 1, &active, "port"), 1);
  EXPECT_EQ(active, 1);
  EXPECT_STREQ(g_cs_input, "49000");
  // Typing: however many characters arrive, the field keeps len - 1.
  strcpy(g_cs_input, "4900012345");
  frame(-1000, -1000, 0, 0, 1);
  EXPECT_EQ(BTN_enterstring(100, 200, port, 6, 66, 1, &active, "port"), 0);
  EXPECT_STREQ(port, "49000");
  EXPECT_STREQ(g_cs_input, "49000");
  strcpy(g_cs_input, "123");
  frame(-1000, -1000, 0, 0, 1);
  BTN_enterstring(100, 200, port, 6, 66, 1, &active, "port");
  EXPECT_STREQ(port, "123");
  ASSERT_NE(find_text("123"), nullptr);   // shown in the same frame
  // The cursor after the text.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].what, BTN_RECT_LINE);
  EXPECT_FLOAT_EQ(rects[0].x, 100 + 1 + 18);
  EXPECT_FLOAT_EQ(rects[0].y, 206);
  EXPECT_FLOAT_EQ(rects[0].h, -7);
  // An inactive field on the same screen does not take the typing.
  BTN_enterstring(100, 100, addr, 16, 66, 2, &active, "address");
  EXPECT_STREQ(addr, "127.0.0.1");
  // Clicking the active field again: 0, text kept.
  frame(102, 204, 1);
  EXPECT_EQ(BTN_enterstring(100, 200, port, 6, 66, 1, &active, "port"), 0);
  EXPECT_STREQ(port, "123");
  // Clicking the other field moves the activity and loads its text.
  frame(150, 104, 1);
  BTN_enterstring(100, 200, port, 6, 66, 1, &active, "port");
  EXPECT_EQ(BTN_enterstring(100, 100, addr, 16, 66, 2, &active, "address"), 1);
  EXPECT_EQ(active, 2);
  EXPECT_STREQ(g_cs_input, "127.0.0.1");
  // The click box: x to x + 6 len, y to y + 8.
  struct { float mx, my; int want; } cases[] = {
      {100, 200, 1}, {136, 208, 1}, {137, 204, 0}, {99, 204, 0}, {120, 199, 0}, {120, 209, 0},
  };
  for (auto& c : cases) {
    active = -1;
    frame(c.mx, c.my, 1);
    EXPECT_EQ(BTN_enterstring(100, 200, port, 6, 66, 1, &active, ""), c.want) << c.mx << "," << c.my;
  }
}

TEST_F(Widgets, TextEntryBacking)
{
  char text[10] = "abc";
  int active = 0;
  mnw.top_win = 0;   // flying: a grey backing, no frame or label
  frame(-1000, -1000);
  BTN_enterstring(100, 200, text, 10, 66, 1, &active, "label");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].what, BTN_RECT_GRAY);
  EXPECT_FLOAT_EQ(rects[0].x, 98);
  EXPECT_FLOAT_EQ(rects[0].y, 197);
  EXPECT_FLOAT_EQ(rects[0].w, 64);
  EXPECT_FLOAT_EQ(rects[0].h, 11);
  EXPECT_EQ(find_text("label"), nullptr);
  EXPECT_TRUE(quads.empty());
  mnw.top_win = 3;
  frame(-1000, -1000);
  BTN_enterstring(100, 200, text, 10, 66, 1, &active, "label");
  EXPECT_TRUE(rects.empty());
  EXPECT_FALSE(quads.empty());
  EXPECT_FLOAT_EQ(quads.front().x1, 100 + 30 - 2 - 35);
  EXPECT_FLOAT_EQ(find_text("label")->x, 166);
  EXPECT_FLOAT_EQ(find_text("abc")->x, 100);
  EXPECT_EQ(find_text("abc")->font, 106);
}

// ---------------------------------------------------------------------------
// Over-long texts end the program
// ---------------------------------------------------------------------------

TEST_F(Widgets, OverLongTextsAreFatal)
{
  std::string long_label(500, 'x');
  std::string ok_label(499, 'x');
  frame(-1000, -1000);
  BTN_bool_action(300, 200, 0, 0, ok_label.c_str());   // 499 is fine
  EXPECT_EXIT(BTN_bool_action(300, 200, 0, 0, long_label.c_str()), ::testing::ExitedWithCode(1),
              "String too long!");
  int v = 0;
  EXPECT_EXIT(BTN_boolean(300, 200, &v, "ok", long_label.c_str()), ::testing::ExitedWithCode(1),
              "String too long!");
  EXPECT_EXIT(BTN_frame2(0, 0, 0, 100, 100, long_label.c_str()), ::testing::ExitedWithCode(1),
              "String too long!");
}
