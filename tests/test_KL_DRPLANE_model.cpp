// The aircraft model built from a small hand-made aircraft: wing sections
// and hinge lines, the shown-part test, body normals, paint coordinates,
// textures and their fall-backs, extents and the shadow image.  Expected
// values are worked by hand from the aircraft's dimensions in each test.
#include "test_KL_GRAPH_util.h"

#include <cmath>

#include "KL_DRPLANE.h"
#include "KL_TYPES.h"

namespace {

constexpr int P = 1;   // geometry tests use a slot other than the user's
constexpr float D2R = 0.017453292519943295f;

void clear_slot(int p)
{
  memset(&pln[p], 0, sizeof pln[p]);
  memset(&flt[p], 0, sizeof flt[p]);
  memset(&afl[p], 0, sizeof afl[p]);
  memset(&wpn[p], 0, sizeof wpn[p]);
}

// A left wing (part 8) of three elements: root chord 2, tip chord 1, root
// thickness ratio 0.12, tip 0.10, 1.5 m elements, root at (-0.5, 0.3, 1).
void left_wing(int p)
{
  acft_struct& a = pln[p];
  a.part_eq[8] = 1;
  a.els[8] = 3;
  a.element_len[8] = 1.5f;
  a.semilen_SEG[8] = 4.5f;
  a.Croot[8] = 2.0f;
  a.Ctip[8] = 1.0f;
  a.Xarm[8] = -0.5f;
  a.Yarm[8] = 0.3f;
  a.Zarm[8] = 1.0f;
  afl[p].t_rat[8][0][0] = 0.12f;
  afl[p].t_rat[8][1][0] = 0.10f;
}

class Model : public ::testing::Test {
 protected:
  void SetUp() override
  {
    clear_slot(P);
    clear_slot(0);
    tres_saved = mnw.tres;
  }
  void TearDown() override { mnw.tres = tres_saved; }
  int tres_saved = 0;
};

#define EXPECT_XYZ(v, x, y, z, tol)  \
  do {                               \
    EXPECT_NEAR((v)[0], (x), (tol)); \
    EXPECT_NEAR((v)[1], (y), (tol)); \
    EXPECT_NEAR((v)[2], (z), (tol)); \
  } while (0)

// Element 0 plain, element 1 aileron (chord ratio 0.25), element 2 aileron
// and flap (flap chord ratio 0.3: its hinge wins).  No incidence, sweep or
// dihedral, so point = root + (side * 0, c * thickness, d * chord).
TEST_F(Model, WingHingePointsFollowTheElementsControls)
{
  left_wing(P);
  acft_struct& a = pln[P];
  a.ail1[8][1] = a.ail1[8][2] = 1;
  a.flap[8][2] = 1;
  a.ail1_crat = 0.25f;
  a.flap_crat = 0.3f;
  a.flap_type = 0;
  load_plane_geo(0, 0, 0, P);

  struct row {
    int section;
    float x, chord, thick, d, c;
  };
  // inner edges of the elements: f = 0, 1/3, 2/3, 1.5 m apart toward -x
  const row rows[] = {
      {0, -0.5f, 2.0f, 0.24f, 0.5f, 0.5f - 0.5f * 0.3f / 0.55f},            // +0.22727
      {2, -2.0f, 5.0f / 3, 0.24f - 0.14f / 3, 0.5f, 0.5f - 0.5f * 0.3f / 0.55f},
      {4, -3.5f, 4.0f / 3, 0.24f - 0.28f / 3, 0.45f, 0.5f - 0.5f * 0.25f / 0.55f},   // +0.27273
  };
  for (const row& r : rows) {
    const float* p5 = a_xyz[P][8][r.section][5];
    const float* p8 = a_xyz[P][8][r.section][8];
    SCOPED_TRACE("section " + std::to_string(r.section));
    EXPECT_XYZ(p5, r.x, 0.3f + r.c * r.thick, 1.0f + r.d * r.chord, 1e-5f);
    EXPECT_XYZ(p8, r.x, 0.3f - r.c * r.thick, 1.0f + r.d * r.chord, 1e-5f);
  }
  // The thickest point and the trailing edges.
  EXPECT_XYZ(a_xyz[P][8][0][3], -0.5f, 0.3f + 0.5f * 0.24f, 1.0f, 1e-5f);
  EXPECT_XYZ(a_xyz[P][8][0][6], -0.5f, 0.3f, 2.5f, 1e-5f);
  EXPECT_XYZ(a_xyz[P][8][0][7], -0.5f, 0.3f, 2.5f, 1e-5f);
  EXPECT_XYZ(a_xyz[P][8][0][13], -0.5f, 0.3f, 0.5f, 1e-5f);
  // Outer edge of element 2 is the tip, 4.5 m out to the left.
  EXPECT_XYZ(a_xyz[P][8][5][0], -5.0f, 0.3f, 1.0f - 0.25f, 1e-5f);

  // Hinge halfway through the thickness; the line of element 1 runs
  // from station 1 to station 2, scaled by els / semilength = 3 / 4.5.
  EXPECT_XYZ(co_xyz[P][8][2], -2.0f, 0.3f, 1.0f + 0.5f * 5.0f / 3, 1e-5f);
  EXPECT_XYZ(co_xyz[P][8][3], -3.5f, 0.3f, 1.0f + 0.5f * 4.0f / 3, 1e-5f);
  EXPECT_XYZ(ca_xyz[P][8][2], -1.5f * 3 / 4.5f, 0.0f, 0.5f * (4.0f / 3 - 5.0f / 3) * 3 / 4.5f, 1e-5f);

  // A slotted flap (kind 1) turns about a point below the wing: the hinge
  // drops by twice the hinge thickness.
  a.flap_type = 1;
  load_plane_geo(0, 0, 0, P);
  const float c45 = 0.5f - 0.5f * 0.25f / 0.55f, t4 = 0.24f - 0.28f / 3;
  EXPECT_NEAR(co_xyz[P][8][4][1], 0.3f - 2 * (2 * c45 * t4), 1e-5f);
  EXPECT_NEAR(co_xyz[P][8][2][1], 0.3f, 1e-6f);   // the aileron element keeps its hinge
}

// The span line of a left wing runs toward -x and climbs with the present
// dihedral less the wing tilt times the side; the sections tilt by
// -dihed1.  A right stabiliser's incidences are extrapolated at root and tip.
TEST_F(Model, LeftWingSpanLineAndTiltAndEdgeIncidence)
{
  left_wing(P);
  acft_struct& a = pln[P];
  a.sweepnow[8] = 10;
  a.dihednow[8] = 5;
  a.dihed1[8] = 4;
  flt[P].wing_tilt_roll = 2;   // delta = 5 - (-1) * 2 = 7
  a.part_eq[17] = 1;
  a.els[17] = 2;
  a.element_len[17] = 1.25f;
  a.semilen_SEG[17] = 2.5f;
  a.Croot[17] = a.Ctip[17] = 0.8f;
  a.Xarm[17] = 0.2f;
  a.Zarm[17] = 9.0f;
  a.anginc[17][0] = 2;
  a.anginc[17][1] = 4;
  load_plane_geo(0, 0, 0, P);

  // Station 1 of the wing (outer edge of element 0), chord 5/3.
  const float cs = cosf(10 * D2R), sn = sinf(10 * D2R);
  const float lat = -0.5f - cs * 1.5f * cosf(7 * D2R);
  const float vert = 0.3f + cs * 1.5f * sinf(7 * D2R);
  const float lon = 1.0f + sn * 1.5f;
  const float chord = 5.0f / 3, thick = 0.24f - 0.14f / 3;
  EXPECT_XYZ(a_xyz[P][8][1][0], lat, vert, lon - 0.25f * chord, 1e-5f);
  const float up = 0.5f * thick;   // point 3: thickest, at the quarter chord
  EXPECT_XYZ(a_xyz[P][8][1][3], lat + up * sinf(4 * D2R), vert + up * cosf(4 * D2R), lon, 1e-5f);

  // Stabiliser: edges at 2 - 0.5 * 2 = 1, 3, and 4 + 0.5 * 2 = 5 degrees.
  const float incs[3] = {1, 3, 5};
  const int sections[3] = {0, 1, 3};
  for (int e = 0; e < 3; e++) {
    const float th = incs[e] * D2R, ch = -0.25f * 0.8f;
    const float* le = a_xyz[P][17][sections[e]][0];
    EXPECT_NEAR(le[1], -ch * sinf(th), 1e-6f) << "edge " << e;
    EXPECT_NEAR(le[2], 9.0f + ch * cosf(th), 1e-5f) << "edge " << e;
  }
  EXPECT_NEAR(a_xyz[P][17][3][0][0], 0.2f + 2.5f, 1e-5f);   // right: toward +x
}

// Parts not shown are neither lofted nor textured; the element count sets
// the sections written.
TEST_F(Model, OnlyShownPartsAreBuiltAndElementsFillTheirSections)
{
  acft_struct& a = pln[P];
  a.ac_type = 0;
  a.num_thrustpoints = 3;
  a.en_type[0] = 0;   // piston: a propeller
  a.en_type[1] = 4;   // jet: no propeller
  a.en_type[2] = 0;   // propeller, but its engine has failed
  flt[P].fail_stat[52] = 6;
  for (int i : {0, 1, 2, 3, 10, 12}) {
    a.els[i] = 2;
    a.element_len[i] = 0.7f;
    a.semilen_SEG[i] = 1.4f;
    a.Croot[i] = 0.3f;
    a.Ctip[i] = 0.2f;
    if (i < ACF_ENGINES) a.prop_dir[i] = 1;   // engines only: parts 10 and 12 are wings
  }
  a.part_eq[10] = 1;
  a.part_eq[12] = 1;
  flt[P].fail_stat[90 + 12] = 6;   // wing 3 left has failed off
  a.part_eq[14] = 1;
  a.els[14] = 10;
  a.element_len[14] = 0.1f;
  a.semilen_SEG[14] = 1.0f;
  a.Croot[14] = a.Ctip[14] = 0.5f;
  a.part_eq[16] = 1;
  a.els[16] = 3;
  a.element_len[16] = 0.4f;
  a.semilen_SEG[16] = 1.2f;
  a.Croot[16] = a.Ctip[16] = 0.5f;

  const float mark = 777.0f;
  for (int i : {0, 1, 2, 3, 10, 12, 14, 16}) {
    for (int s = 0; s < MDL_SECTIONS; s++)
      for (int k = 0; k < MDL_POINTS; k++) {
        a_xyz[P][i][s][k][0] = mark;
        st[P][i][s][k][0] = mark;
      }
  }
  load_plane_geo(0, 0, 0, P);

  struct row {
    int part;
    bool built;
  };
  const row rows[] = {{0, true}, {1, false}, {2, false}, {3, false}, {10, true}, {12, false}};
  for (const row& r : rows) {
    EXPECT_EQ(a_xyz[P][r.part][0][0][0] != mark, r.built) << "part " << r.part;
    EXPECT_EQ(st[P][r.part][0][0][0] != mark, r.built) << "part " << r.part;
  }
  // The blade lies along +x from the hub: its tip leading edge at 1.4 m.
  EXPECT_NEAR(a_xyz[P][0][3][0][0], 1.4f, 1e-5f);
  // Ten elements fill all twenty sections; three fill six and no more.
  EXPECT_NEAR(a_xyz[P][14][19][0][0], -1.0f, 1e-5f);
  EXPECT_NEAR(a_xyz[P][16][5][0][0], -1.2f, 1e-5f);
  EXPECT_EQ(a_xyz[P][16][6][0][0], mark);

  // Another kind of craft turns no propellers even with thrust points.
  a.ac_type = 3;
  a_xyz[P][0][0][0][0] = mark;
  load_plane_geo(0, 0, 0, P);
  EXPECT_EQ(a_xyz[P][0][0][0][0], mark);
}

// A fuselage whose first three stations coincide gets (0, 1, 0) there; on
// its tapering part the side normal leans forward as worked by hand.
TEST_F(Model, BodyNormalsAtCoincidentAndTaperingStations)
{
  acft_struct& a = pln[P];
  a.part_eq[36] = 1;
  for (int s = 0; s < MDL_BODY_STATIONS; s++) {
    const int q = std::max(s, 2);
    const float r = 1.0f + 0.1f * q, z = (float)q;
    for (int k = 0; k < 9; k++) {
      const float ang = 22.5f * k * D2R;   // top (k 0) down the right side to the bottom (k 8)
      a.body_X[36][s][k] = r * sinf(ang);
      a.body_Y[36][s][k] = r * cosf(ang);
      a.body_Z[36][s][k] = z;
      a.body_X[36][s][17 - k] = -r * sinf(ang);
      a.body_Y[36][s][17 - k] = r * cosf(ang);
      a.body_Z[36][s][17 - k] = z;
    }
  }
  load_plane_geo(0, 0, 0, P);
  EXPECT_XYZ(n_xyz[P][36][1][3], 0.0f, 1.0f, 0.0f, 1e-6f);
  // Station 5, point 4 (the right side): L = (0.2 sin67.5, 0.2 cos67.5, 2),
  // C = (0, -2 r4 cos67.5, 0) with r4 = 1.4: N ~ (4 r4 cos67.5, 0,
  // -0.4 r4 sin67.5 cos67.5), i.e. (4, 0, -0.4 sin67.5).
  const float nz = -0.4f * sinf(67.5f * D2R), len = sqrtf(16 + nz * nz);
  EXPECT_XYZ(n_xyz[P][36][5][4], 4 / len, 0.0f, nz / len, 1e-5f);
  EXPECT_XYZ(a_xyz[P][36][5][4], 1.5f, 0.0f, 5.0f, 1e-5f);   // copied as the description holds it
}

// The fin's two faces lie 252 pixels apart in its rectangle (18..268 and
// 270..520); spanwise by station.
TEST_F(Model, FinPaintCoordinates)
{
  acft_struct& a = pln[P];
  a.part_eq[18] = 1;
  a.els[18] = 2;
  a.element_len[18] = 1.0f;
  a.semilen_SEG[18] = 2.0f;
  a.Croot[18] = 2.0f;
  a.Ctip[18] = 1.0f;
  a.Yarm[18] = 1.0f;
  a.Zarm[18] = 3.0f;
  a.sweepnow[18] = 30;
  a.dihednow[18] = a.dihed1[18] = 90;
  afl[P].t_rat[18][0][0] = afl[P].t_rat[18][1][0] = 0.1f;
  load_plane_geo(0, 0, 0, P);
  // front = min(3 - 0.5, 3 + 2 sin30 - 0.25) = 2.5; back = max(4.5, 4.75) = 4.75
  struct row {
    int section, point;
    float s_px, t_px;
  };
  const row rows[] = {
      {0, 0, 18, 0},                                   // root leading edge
      {3, 6, 268, 259},                                // tip trailing edge
      {0, 13, 270, 0},                                 // second face, root leading edge
      {3, 7, 520, 259},                                // second face, tip trailing edge
      {1, 3, 18 + 250 * (3.5f - 2.5f) / 2.25f, 129.5f},  // station 1, quarter chord at z 3.5
      {2, 3, 18 + 250 * (3.5f - 2.5f) / 2.25f, 129.5f},
  };
  for (const row& r : rows) {
    EXPECT_NEAR(st[P][18][r.section][r.point][0], r.s_px / 1024, 1e-5f) << r.section << "/" << r.point;
    EXPECT_NEAR(st[P][18][r.section][r.point][1], r.t_px / 1024, 1e-5f) << r.section << "/" << r.point;
  }
}

// No shown part leaves the least extents, enlarged by the shadow's margin
// when textures load; a nacelle canted 90 degrees lies across.
TEST_F(Model, ExtentsOfAnEmptyAircraftAndOfACantedNacelle)
{
  mnw.tres = 0;   // a 32-texel shadow
  load_plane_geo(0, 0, 0, P);
  EXPECT_FLOAT_EQ(pln[P].size_x, 0.01f);
  EXPECT_FLOAT_EQ(pln[P].size_z, 0.01f);
  load_plane_geo(1, 0, 0, P);
  EXPECT_NEAR(pln[P].size_x, 0.01f * 36 / 32, 1e-7f);
  EXPECT_NEAR(pln[P].size_z, 0.01f * 36 / 32, 1e-7f);

  left_wing(P);   // tip at x -5; trailing edge of the root at z 2.5
  load_plane_geo(0, 0, 0, P);
  EXPECT_NEAR(pln[P].size_x, 5.0f, 1e-5f);
  EXPECT_NEAR(pln[P].size_z, 2.5f, 1e-5f);

  acft_struct& a = pln[P];
  a.part_eq[37] = 1;
  a.sidecant[0] = 90;
  a.Xarm[37] = 1.0f;
  a.Zarm[37] = -1.0f;
  for (int s = 0; s < MDL_BODY_STATIONS; s++)
    for (int k = 0; k < MDL_BODY_POINTS; k++) {
      a.body_X[37][s][k] = (k < 9) ? 0.3f : -0.3f;
      a.body_Z[37][s][k] = 0.6f * s;   // 0 .. 6.6 along the nacelle
    }
  load_plane_geo(0, 0, 0, P);
  // Turned 90 degrees: x = 1 - Z reaches 1 - 6.6 = -5.6; z = -1 + X
  // stays within the wing's 2.5.
  EXPECT_NEAR(pln[P].size_x, 5.6f, 1e-5f);
  EXPECT_NEAR(pln[P].size_z, 2.5f, 1e-5f);
}

TEST(ShadowSize, FollowsTheResolutionAndTheDriverLimit)
{
  struct row {
    int tres, max_tex, n;
  };
  const row rows[] = {{0, 0, 32}, {1, 0, 64}, {2, 0, 128}, {3, 0, 256}, {4, 0, 512},
                      {5, 0, 512}, {9, 0, 512}, {3, 128, 128}, {4, 200, 128}, {1, 4096, 64}};
  for (const row& r : rows)
    EXPECT_EQ(plane_shadow_size(r.tres, r.max_tex), r.n) << r.tres << " " << r.max_tex;
}

// The user's shadow: n from the setting, white, opaque in the middle of
// the wing and clear far from it.
TEST_F(Model, UserShadowImage)
{
  mnw.tres = 1;   // 64 texels
  left_wing(0);
  snprintf(set.plane_path[0], KL_STR, "%s", "nowhere.acf");
  load_plane_geo(1, 0, 0, 0);
  int w = 0, h = 0;
  auto px = tex_pixels(TEX_SHADOW, 0, &w, &h);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 64);
  const float sx = pln[0].size_x, sz = pln[0].size_z;
  EXPECT_NEAR(sx, 5.0f * 68 / 64, 1e-5f);
  auto texel = [&](float x, float z) {
    const int c = (int)(64 * (x / sx * 0.5f + 0.5f)), r = (int)(64 * (0.5f - z / sz * 0.5f));
    return px.data() + ((size_t)r * 64 + c) * 4;
  };
  // Mid-span inside the chord the softened silhouette is all but opaque
  // (the in-place sweep carries the edges' truncation a little inward);
  // right of the centre line there is no wing.
  const unsigned char* in = texel(-2.75f, 1.2f);
  EXPECT_EQ(in[0], 255);
  EXPECT_GE(in[3], 240);
  EXPECT_EQ(texel(2.5f, 1.2f)[3], 0);
  EXPECT_EQ(texel(-2.75f, 0.0f)[3], 0);   // ahead of the leading edge
}

// Textures: the paint and lit paint by the aircraft's name, the lit panel
// sheet falling back to the aircraft's unlit sheet before the shared one,
// and a weapon texture in its slot by its file name without the extension.
TEST_F(Model, TexturesAndTheirFallBacks)
{
  mnw.tres = 4;
  const std::string bm = bmp_path;
  ASSERT_EQ(bm.compare(0, strlen(app_path), app_path), 0);
  snprintf(set.plane_path[0], KL_STR, "%s%s", bmp_path, "Kestrel.acf");
  auto grey = [](int, int) { return rgb_px{90, 90, 90}; };
  bmp_spec paint;
  paint.w = 8;
  paint.h = 4;
  write_bitmap("Kestrel_paint", paint, grey);
  bmp_spec sheet;
  sheet.w = 16;
  sheet.h = 2;
  write_bitmap("Kestrel_test_nearest", sheet, grey);
  bmp_spec pod;
  pod.w = 32;
  pod.h = 8;
  write_bitmap("pod7", pod, grey);
  snprintf(wpn_path, KL_STR, "%s", bmp_path);
  wpn[0][5].type = 4;
  snprintf(pln[0].wpn_name[5], KL_STR, "%s", "pod7.wpn");
  wpn[0][6].type = 0;   // empty: nothing loaded
  snprintf(pln[0].wpn_name[6], KL_STR, "%s", "pod7.wpn");
  ram.vram[TEX_WEAPONS + 6] = 0;
  pln[0].has_litemap_tex = 1;

  load_plane_geo(1, 0, 0, 0);
  int w, h;
  tex_pixels(TEX_PAINT, 0, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(pln[0].has_litemap_tex, 0);   // no "_paint_LIT"
  tex_pixels(302, 0, &w, &h);
  EXPECT_EQ(w, 16);
  tex_pixels(303, 0, &w, &h);
  EXPECT_EQ(w, 16);   // the lit sheet is the aircraft's unlit one
  EXPECT_EQ(h, 2);
  // The loader may scale weapon textures down; the pod's 4:1 shape (not
  // the square placeholder of a missing file) shows it was read.
  tex_pixels(TEX_WEAPONS + 5, 0, &w, &h);
  EXPECT_GT(h, 0);
  EXPECT_EQ(w, 4 * h);
  EXPECT_EQ(ram.vram[TEX_WEAPONS + 6], 0);

  write_bitmap("Kestrel_paint_LIT", paint, grey);
  bmp_spec lit_sheet;
  lit_sheet.w = 2;
  lit_sheet.h = 2;
  write_bitmap("Kestrel_test_nearest_LIT", lit_sheet, grey);
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(pln[0].has_litemap_tex, 1);
  tex_pixels(303, 0, &w, &h);
  EXPECT_EQ(w, 2);
}

}  // namespace
