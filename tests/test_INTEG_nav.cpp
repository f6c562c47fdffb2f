// The radio receivers of the user's aircraft: which station each receiver
// takes, the needles, bearings and DME readings that follow, the ships'
// landing aids, and the default world's ILS at KSBD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "FUNCT_local.h"
#include "INITNAV.h"
#include "INTEG.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "test_support.h"

// The framework's program callbacks: nothing of a program runs here.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

constexpr double D2R = M_PI / 180.0;
constexpr double R_EARTH = 6378145.0;   // m, the simulator's Earth radius
constexpr double M_PER_NM = 1852.0;

// An empty Earth database around the default region (33N 119W corner) and
// an aircraft standing at 34.0N 117.5W, 300 m up, heading 30 degrees.
void rig()
{
  KL_init_constants();
  mnw.planet = 0;
  env.lat_sou = 33;
  env.lon_wes = -119;
  clear_world_tables(0);
  memset(&nav, 0, sizeof nav);
  memset(&net, 0, sizeof net);
  memset(flt, 0, sizeof flt);
  memset(&set, 0, sizeof set);
  memset(&msc, 0, sizeof msc);
  nav_receivers_reset();
  // A live bus with the avionics on: the needles move only then.
  set.battery = set.avionics = 1;
  flt[0].ENGN_bat_volt[0] = 1;
  mnw.prd = 0.05f;
  mnw.mag_var = 0;
  nav.HSIsel = 0;
}

void place(double lat, double lon, double h, float psi, float agl)
{
  flit_struct& f = flt[0];
  f.lat = (float)lat;
  f.lon = (float)lon;
  f.h = (float)h;
  f.psi = psi;
  f.y_agl = agl;
  xyz_with_latlonel(&f.x, &f.y, &f.z, lat, lon, h);
}

int add_aid(int type, double lat, double lon, float h_m, int freq, float hdng, const char* id)
{
  const int n = ++nav_wrl_max;
  nav_type[n] = type;
  nav_lat[n] = (float)lat;
  nav_lon[n] = (float)lon;
  nav_h[n] = h_m;
  nav_frq[n] = freq;
  nav_hdng[n] = hdng;
  snprintf(nav_id[n], NAV_ID_LEN, "%s", id);
  return n;
}

// One search frame, then `seconds` of plain frames for the needles.
void fly(float seconds)
{
  mnw.puff1 = 1;
  update_nav_receivers();
  mnw.puff1 = 0;
  for (int k = 0; k < (int)lround(seconds / mnw.prd); k++) {
    msc.totl_time += mnw.prd;
    update_nav_receivers();
  }
}

TEST(NavReceivers, OfTwoVorsOnOneFrequencyTheNearerWinsWhicheverComesFirst)
{
  // Flat degrees: 0.40 north (0.40) against 0.30 east and 0.20 north
  // (0.3606): the second is nearer although the first lies nearer in
  // latitude, and the table order must not matter.
  for (int order = 0; order < 2; order++) {
    rig();
    place(34.0, -117.5, 500, 30, 200);
    nav.Nfreq[0] = 11360;
    if (order == 0) add_aid(3, 34.40, -117.5, 100, 11360, 0, "FAR");
    add_aid(3, 34.20, -117.2, 100, 11360, 0, "NEAR");
    if (order == 1) add_aid(3, 34.40, -117.5, 100, 11360, 0, "FAR");
    add_aid(3, 34.01, -117.5, 100, 11370, 0, "OTH");   // nearest of all, but off frequency
    fly(0);
    EXPECT_EQ(nav.type[0], 3) << order;
    EXPECT_STREQ(nav.nav_id[0], "NEAR") << order;
    EXPECT_EQ(nav.type[1], 0) << "NAV2 is tuned to nothing";
  }
}

// The sphere's initial great-circle bearing from point 1 to point 2 and the
// point an angle along a bearing from point 1, degrees.
double gc_bearing(double lat1, double lon1, double lat2, double lon2)
{
  const double p1 = lat1 * D2R, p2 = lat2 * D2R, dl = (lon2 - lon1) * D2R;
  return fmod(atan2(sin(dl) * cos(p2), cos(p1) * sin(p2) - sin(p1) * cos(p2) * cos(dl)) / D2R + 360, 360);
}
void gc_point(double lat1, double lon1, double brg, double angle, double* lat2, double* lon2)
{
  const double p1 = lat1 * D2R, t = brg * D2R, d = angle * D2R;
  const double p2 = asin(sin(p1) * cos(d) + cos(p1) * sin(d) * cos(t));
  *lat2 = p2 / D2R;
  *lon2 = lon1 + atan2(sin(t) * sin(d) * cos(p1), cos(d) - sin(p1) * sin(p2)) / D2R;
}
double wrap_180(double a)
{
  a = fmod(a + 180, 360);
  return (a < 0 ? a + 360 : a) - 180;
}

// A VOR where the variation is large: San Bernardino's, about 12 degrees
// east, which the receiver takes from the aircraft's place as the cycle
// does.  The aircraft 20 nm out on four true bearings (not a multiple of
// 90, so a sign or a swapped axis shows), course 15 degrees clockwise of
// its magnetic radial selected when outbound and 15 anticlockwise of the
// reciprocal when inbound: the needle reads FROM with a deviation of the
// course less the radial when the course points away from the station, TO
// with the magnetic bearing to the station less the course when it points
// at it, and the bearing needle points along the great circle to the
// station.  Worked here from the sphere alone.
TEST(NavReceivers, AVorWithTwelveDegreesEastReadsItsMagneticRadialsAtFourBearings)
{
  const double st_lat = 34.10, st_lon = -117.24;
  struct Case {
    double true_brg;   // from the station to the aircraft
    bool outbound;     // the course points away from the station
  } cases[] = {{37, true}, {128, false}, {221, true}, {305, false}};
  for (const Case& c : cases) {
    rig();
    double lat, lon;
    gc_point(st_lat, st_lon, c.true_brg, 20 * M_PER_NM / R_EARTH / D2R, &lat, &lon);
    place(lat, lon, 1500, 200, 1200);
    update_mag_var();   // the variation of the aircraft's place, as the cycle has it
    const double var = mnw.mag_var;
    ASSERT_LT(var, -11) << "12 degrees east or so";
    ASSERT_GT(var, -13);
    add_aid(3, st_lat, st_lon, 300, 11220, 0, "SBD");
    nav.Nfreq[0] = 11220;
    // The magnetic radial the aircraft is on; east variation makes the
    // magnetic bearing the true one less 12 degrees (the variation east
    // counts negative).
    const double radial = fmod(c.true_brg + var + 720, 360);
    const double to_station_true = gc_bearing(lat, lon, st_lat, st_lon);
    const double to_station_mag = fmod(to_station_true + var + 720, 360);
    const double obs = c.outbound ? fmod(radial + 15, 360) : fmod(to_station_mag - 15 + 360, 360);
    nav.OBS[0] = (float)obs;
    fly(1);
    ASSERT_EQ(nav.type[0], 3) << c.true_brg;
    const int ntf = c.outbound ? 2 : 1;
    const double dev = c.outbound ? wrap_180(obs - radial) : wrap_180(to_station_mag - obs);
    EXPECT_EQ(nav.ntf[0], ntf) << c.true_brg;
    // The receiver measures in the region's flat grid, which turns against
    // true north by a few tenths of a degree this far from its centre.
    EXPECT_NEAR(nav.hdefdeg[0], dev, 0.5) << c.true_brg;
    // The bearing needle: the great circle's bearing to the station at the
    // aircraft, turned into the region's grid there, less the heading.
    const double grid = to_station_true + z_north_os((float)lat, (float)lon);
    EXPECT_NEAR(wrap_180(nav.rel_bearing[0] - wrap_180(grid - flt[0].psi)), 0, 0.3) << c.true_brg;
  }
}

TEST(NavReceivers, AVorBeyondRangeIsHeardOnlyHighEnough)
{
  // Range 1.1111 degrees at the ground, 1.1111 + 2.2222 x h / 9144 above
  // it: 1.1962 at 350 m, 1.2326 at 500 m; the VOR lies 1.2 degrees north.
  struct Case { float agl; int type; } cases[] = {{0, 0}, {350, 0}, {500, 3}};
  for (const Case& c : cases) {
    rig();
    place(34.0, -117.5, 500 + c.agl, 0, c.agl);
    nav.Nfreq[1] = 11250;
    add_aid(3, 35.2, -117.5, 600, 11250, 0, "FIM");
    fly(0);
    EXPECT_EQ(nav.type[1], c.type) << c.agl;
  }
}

TEST(NavReceivers, ALocaliserIsNotHeardFromBehind)
{
  // Course 72 true from a localiser at 34.1N 117.2W: in front lies to the
  // south-west; north-east of it, still well in range, is behind.
  struct Case { double lat, lon; int type; } cases[] = {
      {34.05, -117.36, 5},   // on the approach side
      {34.15, -117.04, 0},   // beyond the antenna
      {34.10, -117.35, 5},   // west of it, 72 - bearing 90 within 90: in front
  };
  for (const Case& c : cases) {
    rig();
    place(c.lat, c.lon, 800, 72, 400);
    nav.Nfreq[0] = 10990;
    add_aid(5, 34.1, -117.2, 300, 10990, 72, "ILOC");
    fly(0);
    EXPECT_EQ(nav.type[0], c.type) << c.lat << " " << c.lon;
  }
}

TEST(NavReceivers, ABackCourseGivesWayToAFrontCourseOfTheSameFrequency)
{
  // The aircraft at 34N 117.5W heads 90.  Localiser F, 0.2 degrees east with
  // course 90, is flown on its front course; localiser B, 0.1 degrees west
  // with course 270, lies in front of its antenna too but is flown on its
  // back course.  B is nearer, yet the receiver must end on F in either
  // table order.
  for (int order = 0; order < 2; order++) {
    rig();
    place(34.0, -117.5, 600, 90, 300);
    nav.Nfreq[0] = 11010;
    if (order == 0) add_aid(5, 34.0, -117.6, 300, 11010, 270, "IBAK");
    add_aid(5, 34.0, -117.3, 300, 11010, 90, "IFRO");
    if (order == 1) add_aid(5, 34.0, -117.6, 300, 11010, 270, "IBAK");
    fly(0);
    EXPECT_EQ(nav.type[0], 5) << order;
    EXPECT_STREQ(nav.nav_id[0], "IFRO") << order;
    EXPECT_NEAR(nav.course[0], 90 + z_north_os(34.0f, -117.3f), 1e-3) << order;
  }
  // Alone, the back course is received.
  rig();
  place(34.0, -117.5, 600, 90, 300);
  nav.Nfreq[0] = 11010;
  add_aid(5, 34.0, -117.6, 300, 11010, 270, "IBAK");
  fly(0);
  EXPECT_EQ(nav.type[0], 5);
  EXPECT_STREQ(nav.nav_id[0], "IBAK");
}

TEST(NavReceivers, AHeadingThatIsNotANumberStillEndsTheFrame)
{
  // A broken flight state must not hang the cycle in a heading wrap.
  for (float psi : {INFINITY, -INFINITY, NAN}) {
    rig();
    place(34.0, -117.5, 600, 90, 300);
    flt[0].psi = psi;
    nav.Nfreq[0] = 11010;
    nav.Nfreq[2] = 338;
    add_aid(5, 34.0, -117.3, 300, 11010, 90, "IFRO");
    add_aid(2, 34.0, -117.3, 300, 338, 0, "SB");
    fly(1);
    EXPECT_EQ(nav.type[0], 5) << psi;
    EXPECT_TRUE(std::isfinite(nav.hdefdot[0])) << psi;
  }
}

TEST(NavReceivers, WithNoNdbTheAdfNeedlesPointTo90AndAnNdbPullsOne)
{
  rig();
  place(34.0, -117.5, 600, 30, 300);
  nav.Nfreq[2] = 338;
  nav.Nfreq[3] = 251;
  add_aid(2, 34.0, -117.3, 300, 338, 0, "SB");   // due east
  fly(1);
  EXPECT_EQ(nav.type[2], 2);
  EXPECT_EQ(nav.ntf[2], 1);
  EXPECT_STREQ(nav.nav_id[2], "SB");
  // East is 90 true, about 90.08 in the local grid there (the grid's north
  // turns by the longitude off the region's centre times sin(latitude)),
  // 60 off a nose at 30.
  EXPECT_NEAR(nav.rel_bearing[2], 60.0, 0.3);
  EXPECT_EQ(nav.type[3], 0);
  EXPECT_EQ(nav.rel_bearing[3], 90.0f);

  rig();
  place(34.0, -117.5, 600, 200, 300);
  fly(1);
  EXPECT_EQ(nav.rel_bearing[2], 90.0f);
  EXPECT_EQ(nav.rel_bearing[3], 90.0f);
}

// The slant distance (nm) from the aircraft to a point 0.1 degree north of
// it, dh metres higher, on a sphere of the planet's radius.
double slant_nm(double lat, double h_air, double h_aid)
{
  const double R = R_EARTH;
  const double a1 = lat * D2R, a2 = (lat + 0.1) * D2R;
  // Both points in one meridian plane: polar coordinates about the centre.
  const double r1 = R + h_air, r2 = R + h_aid;
  const double dx = r2 * cos(a2) - r1 * cos(a1), dy = r2 * sin(a2) - r1 * sin(a1);
  return sqrt(dx * dx + dy * dy) / M_PER_NM;
}

TEST(NavReceivers, AStillAircraftReadsItsDmeDistanceWithNoSpeed)
{
  rig();
  place(34.0, -117.5, 1000, 0, 700);
  nav.Nfreq[0] = 11040;
  add_aid(3, 34.1, -117.5, 300, 11040, 0, "POM");
  add_aid(12, 34.1, -117.5, 300, 11040, 0.4f, "POM");   // a 0.4 nm bias
  fly(30);
  EXPECT_EQ(nav.type[0], 3) << "the VOR shows, with its DME";
  EXPECT_EQ(nav.has_dme[0], 1);
  const double d = slant_nm(34.0, 1000, 300) - 0.4;   // about 5.62 nm
  EXPECT_NEAR(nav.dmedist[0], d, 0.01);
  EXPECT_EQ(nav.dmesped[0], 0.0f);
  // Speed counted as 1 knot: distance x 60 minutes.
  EXPECT_NEAR(nav.dmetime[0], d * 60, 0.6);
}

TEST(NavReceivers, ADmeAloneReadsClosingSpeedAndTime)
{
  // Northward at 80 m/s toward a stand-alone DME 0.1 degree north, level
  // with it: 80 m/s is 155.51 kt.
  rig();
  place(34.0, -117.5, 300, 0, 200);
  nav.Nfreq[5] = 11520;
  add_aid(12, 34.1, -117.5, 300, 11520, 0, "DMEX");
  mnw.puff1 = 1;
  update_nav_receivers();
  EXPECT_EQ(nav.type[5], 12);
  mnw.puff1 = 0;
  for (int k = 0; k < 200; k++) {   // 10 s
    flt[0].z -= 80 * mnw.prd;       // north is -z
    update_nav_receivers();
  }
  const double kt = 80.0 * 3600 / M_PER_NM;
  EXPECT_NEAR(nav.dmesped[5], kt, 1.5);
  EXPECT_NEAR(nav.dmetime[5], nav.dmedist[5] / kt * 60, 0.05);
  // The reading lags the true distance by about a second of closing.
  const double true_nm = (11131.9 - 800) / M_PER_NM;
  EXPECT_NEAR(nav.dmedist[5], true_nm + 80.0 / M_PER_NM, 0.03);
}

TEST(NavReceivers, LocaliserAndGlideSlopeNeedlesTakeTheirSidesFromTheGeometry)
{
  // Localiser at 34.1N 117.2W, course 72 true; glide slope 3.00 degrees
  // 2.5 km short of it on the centre line, antenna at 400 m.  The aircraft
  // 8 km from the glide slope antenna on the approach, offset to one side
  // and above or below the path.
  struct Case { double side_m, above_deg; } cases[] = {{0, 0}, {-150, 0.4}, {100, -0.3}};
  for (const Case& c : cases) {
    rig();
    nav.Nfreq[0] = 10950;
    const int loc = add_aid(4, 34.1, -117.2, 400, 10950, 72, "ITST");
    float lx, ly, lz;
    xyz_with_latlonel(&lx, &ly, &lz, nav_lat[loc], nav_lon[loc], nav_h[loc]);
    const double crs = (72 + z_north_os(nav_lat[loc], nav_lon[loc])) * D2R;   // grid course
    // Points along the course: back from the localiser by s, to the right by r.
    auto at = [&](double s, double r, float* x, float* z) {
      *x = (float)(lx - s * sin(crs) + r * cos(crs));
      *z = (float)(lz + s * cos(crs) + r * sin(crs));
    };
    float gx, gz;
    at(2500, 0, &gx, &gz);
    float la, lo, el;
    latlonel_with_xyz(&la, &lo, &el, gx, 400, gz);
    add_aid(6, la, lo, 400, 10950, 300072, "ITST");
    flit_struct& f = flt[0];
    at(2500 + 8000, c.side_m, &f.x, &f.z);
    const double dist_gs = sqrt(8000.0 * 8000.0 + c.side_m * c.side_m);
    f.h = (float)(400 + dist_gs * tan((3.0 + c.above_deg) * D2R));
    latlonel_with_xyz(&f.lat, &f.lon, &el, f.x, f.h, f.z);
    xyz_with_latlonel(&f.x, &f.y, &f.z, f.lat, f.lon, f.h);
    f.psi = 72;
    f.y_agl = f.h - 400;
    fly(15);
    EXPECT_EQ(nav.type[0], 4);
    EXPECT_EQ(nav.ntf[0], 1);
    EXPECT_NEAR(nav.slope[0], 3.0, 1e-6);
    // Right of the centre line the station bears left of the course.
    const double e = -atan2(c.side_m, 2500 + 8000.0) / D2R;   // 10.5 km to the localiser
    EXPECT_NEAR(nav.hdefdeg[0], e, 0.02) << c.side_m;
    EXPECT_NEAR(nav.hdefdot[0], 2 * e, 0.05) << c.side_m;
    EXPECT_NEAR(nav.vdefdeg[0], c.above_deg, 0.02) << c.above_deg;
    EXPECT_NEAR(nav.vdefdot[0], 7 * c.above_deg, 0.05) << c.above_deg;
  }
}

TEST(NavReceivers, TheShipsAidsFollowTheShipsAndAreReceived)
{
  rig();
  env.boat_x[0] = 3000, env.boat_y[0] = 0, env.boat_z[0] = -2000, env.boat_psi[0] = 50;
  env.boat_x[1] = -4000, env.boat_y[1] = 0, env.boat_z[1] = 5000, env.boat_psi[1] = 200;
  con.view_xyz[0] = 3100, con.view_xyz[1] = 40, con.view_xyz[2] = -1900;
  update_ship_aids();
  EXPECT_FLOAT_EQ(atc.carr_dxyz[0], 100);
  EXPECT_FLOAT_EQ(atc.carr_dxyz[1], 23);
  EXPECT_FLOAT_EQ(atc.carr_dxyz[2], 100);
  EXPECT_EQ(nav_type[0], 4);
  EXPECT_EQ(nav_type[1], 6);
  EXPECT_EQ(nav_type[2], 12);
  EXPECT_EQ(nav_frq[0], 10800);
  EXPECT_EQ(nav_frq[3], 10810);
  EXPECT_FLOAT_EQ(nav_hdng[0], 42);
  EXPECT_FLOAT_EQ(nav_hdng[1], 400042);
  EXPECT_FLOAT_EQ(nav_hdng[3], 200);
  EXPECT_STREQ(nav_name[0], "Carrier One");
  EXPECT_STREQ(nav_name[5], "USS Velmar");
  EXPECT_STREQ(nav_id[4], "----");
  // Carrier: centre-line light 30 lies 10/21 of the way from (1.25, 156.835)
  // to (-26.695, -58.5): (-12.0579, 21, 54.2945) in the ship's frame, turned
  // by 50 degrees.
  const double lx = 1.25 + (-26.695 - 1.25) * 10 / 21.0, lz = 156.835 + (-58.5 - 156.835) * 10 / 21.0;
  const double p = 50 * D2R;
  float x, y, z;
  xyz_with_latlonel(&x, &y, &z, nav_lat[0], nav_lon[0], nav_h[0]);
  EXPECT_NEAR(x, 3000 + lx * cos(p) - lz * sin(p), 0.5);
  EXPECT_NEAR(y, 21, 0.5);
  EXPECT_NEAR(z, -2000 + lz * cos(p) + lx * sin(p), 0.5);
  // Frigate: 55 m astern (heading 200: astern is toward 20), 7 m up.
  xyz_with_latlonel(&x, &y, &z, nav_lat[3], nav_lon[3], nav_h[3]);
  EXPECT_NEAR(x, -4000 - 55 * sin(200 * D2R), 0.5);
  EXPECT_NEAR(y, 7, 0.5);
  EXPECT_NEAR(z, 5000 + 55 * cos(200 * D2R), 0.5);

  // The ship moves; the aids go with it.
  env.boat_x[1] += 500;
  update_ship_aids();
  xyz_with_latlonel(&x, &y, &z, nav_lat[3], nav_lon[3], nav_h[3]);
  EXPECT_NEAR(x, -3500 - 55 * sin(200 * D2R), 0.5);

  // Astern of the frigate, tuned to 108.10: the localiser, glide slope and
  // DME of the ship.
  float la, lo, el;
  latlonel_with_xyz(&la, &lo, &el, -3500 - 3000 * sin(200 * D2R), 300, 5000 + 3000 * cos(200 * D2R));
  place(la, lo, 300, 200, 300);
  nav.Nfreq[0] = 10810;
  fly(0);
  EXPECT_EQ(nav.type[0], 4);
  EXPECT_EQ(nav.has_dme[0], 1);
  EXPECT_NEAR(nav.slope[0], 4.0, 1e-6);

  // Mars has no ships: its first aids stay.
  rig();
  mnw.planet = 1;
  clear_world_tables(1);
  add_aid(3, 1, 1, 0, 11000, 0, "MRS");
  update_ship_aids();
  EXPECT_EQ(nav_type[0], 3);
  EXPECT_STREQ(nav_id[0], "MRS");
  EXPECT_EQ(nav_wrl_max, 0);
  mnw.planet = 0;
}

TEST(NavReceivers, TheGpsStepsOnWithinTwoMilesOfItsWaypoint)
{
  rig();
  const int a = add_aid(3, 34.30, -117.5, 100, 11300, 0, "AAA");
  const int b = add_aid(3, 34.60, -117.2, 100, 11310, 0, "BBB");
  nav.fms_type[0] = nav.fms_type[1] = 3;
  snprintf(nav.fms_idstr[0], sizeof nav.fms_idstr[0], "AAA");
  snprintf(nav.fms_idstr[1], sizeof nav.fms_idstr[1], "BBB");
  snprintf(nav.fms_altstr[1], sizeof nav.fms_altstr[1], "9500");
  set.mode_hdg = 14;
  msc.init_time = 10;
  nav.dmedist[4] = 50;   // the reading of some earlier waypoint
  // 0.2 degree south of AAA: 12.0 nm (0.2 x 60 x 1.0018 for this radius).
  place(34.10, -117.5, 500, 0, 300);
  fly(0);
  EXPECT_EQ(nav.fms_next_index, 0);
  EXPECT_EQ(nav.gps_use_index, a);
  EXPECT_NEAR(nav.dmedist[4], 0.2 * D2R * R_EARTH / M_PER_NM, 0.01);
  EXPECT_NEAR(nav.gps_crnt_course, 0.0 + z_north_os(34.1f, -117.5f), 0.3);
  // Within 2 nm: the next entry, with its altitude for the autopilot.
  place(34.28, -117.5, 500, 0, 300);
  fly(0);   // distance of the pass before: 1.2 nm
  fly(0);
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(nav.gps_use_index, b);
  EXPECT_STREQ(nav.nav_id[4], "BBB");
  EXPECT_FLOAT_EQ(set.al_hold, 9500);
  // The course was set straight to BBB when the target changed.
  EXPECT_NEAR(nav.OBS[4], nav.gps_crnt_course, 1e-4);
  // The pass that changed the target still measured against the old course;
  // the next one is on course.  Moved 0.01 degree east (0.50 nm), the track
  // to BBB turns and the deviation is 4 x distance x sin(track change).
  fly(0);
  EXPECT_NEAR(nav.hdefdeg[4], 0, 1e-3);
  const float course = nav.OBS[4];
  place(34.28, -117.49, 500, 0, 300);
  fly(0);
  EXPECT_FLOAT_EQ(nav.OBS[4], course) << "same target, same region: the course stays";
  const double turn = (nav.gps_crnt_course - course) * D2R;
  EXPECT_LT(turn, 0) << "east of the old track, BBB lies further left";
  EXPECT_NEAR(nav.hdefdeg[4], fmax(-5.0, 4 * nav.dmedist[4] * sin(turn)), 1e-3);
  EXPECT_LT(nav.hdefdeg[4], -0.5);
}

// ---------------------------------------------------------------------------
// The default world's ILS at KSBD
// ---------------------------------------------------------------------------

class DefaultWorld : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  FILE* saved = nullptr;
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() / ("av_nav_ksbd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Custom Scenery");
    saved = xer;
    xer = fopen((dir / "Error.out").c_str(), "w");
    rig();
    snprintf(ear_path, KL_STR, "%sResources/Earth nav data/", AV_DATA_DIR);
    snprintf(mar_path, KL_STR, "%sResources/Mars nav data/", AV_DATA_DIR);
    snprintf(cus_path, KL_STR, "%s/Custom Scenery/", dir.c_str());
    inf_use = 0;
    read_aptnavfix_dat();
  }
  void TearDown() override
  {
    fclose(xer);
    xer = saved;
    std::filesystem::remove_all(dir);
  }
};

TEST_F(DefaultWorld, TuningKsbdsIlsOnTheApproachCentresTheNeedles)
{
  int apt = -1;
  for (int a = 0; a <= apt_wrl_max; a++)
    if (strcmp(apt_id[a], "KSBD") == 0) apt = a;
  ASSERT_GE(apt, 0);
  const int r = apt_lo_ind[apt];
  ASSERT_EQ(std::string(rwy_numstr[r]).substr(0, 2), "06");
  // Threshold of 06: half the runway back from its centre along 72 true.
  const double hd = rwy_hdng[r] * D2R, lat0 = rwy_lat[r] * D2R;
  auto along = [&](double m, double* la, double* lo) {   // from the centre, + toward 24
    *la = rwy_lat[r] + m * cos(hd) / R_EARTH / D2R;
    *lo = rwy_lon[r] + m * sin(hd) / (R_EARTH * cos(lat0)) / D2R;
  };
  // The localiser's frequency: the ILS aid of the field.
  int freq = 0;
  for (int n = 0; n <= nav_wrl_max; n++)
    if (nav_type[n] == 4 && strcmp(nav_id[n], "ISBD") == 0) freq = nav_frq[n];
  ASSERT_EQ(freq, 10990);
  // Touchdown 1000 ft in from the threshold; 5 nm before it on the extended
  // centre line, 3 degrees above it.
  const double half = rwy_len[r] / 2, touchdown = -half + 304.8, out = 5 * M_PER_NM;
  double la, lo;
  along(touchdown - out, &la, &lo);
  place(la, lo, apt_h[apt] + out * tan(3 * D2R), rwy_hdng[r], (float)(out * tan(3 * D2R)));
  nav.Nfreq[0] = freq;
  fly(20);
  EXPECT_EQ(nav.type[0], 4);
  EXPECT_STREQ(nav.nav_id[0], "ISBD");
  EXPECT_EQ(nav.ntf[0], 1);
  EXPECT_NEAR(nav.hdefdot[0], 0, 0.1);
  EXPECT_NEAR(nav.vdefdot[0], 0, 0.15);
  EXPECT_NEAR(nav.slope[0], 3.0, 1e-6);

  // 0.15 nm right of the centre line the needle stands off to the left:
  // the antenna 3 km beyond the threshold's far side bears left of course.
  const double side = 0.15 * M_PER_NM;
  double la2, lo2;
  along(touchdown - out, &la2, &lo2);
  la2 += side * cos(hd + M_PI / 2) / R_EARTH / D2R;
  lo2 += side * sin(hd + M_PI / 2) / (R_EARTH * cos(lat0)) / D2R;
  place(la2, lo2, apt_h[apt] + out * tan(3 * D2R), rwy_hdng[r], (float)(out * tan(3 * D2R)));
  fly(20);
  const double to_loc = out + half + (-touchdown) + 304.8;   // to 1000 ft beyond the far end
  EXPECT_NEAR(nav.hdefdot[0], -2 * atan2(side, to_loc) / D2R, 0.1);
  EXPECT_EQ(slurp(dir / "Error.out"), "");
}

}  // namespace
