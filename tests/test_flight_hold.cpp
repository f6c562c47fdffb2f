// The check every flying benchmark makes at the end of a timed block: a
// flight that left the state the block started from is named, whichever of
// airspeed, angle of attack or height left its band, and one still inside
// every band passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../bench/flight_hold.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

flit_struct now;   // static: the record is large

void cruise(float av, float alpha, double y)
{
  memset(&now, 0, sizeof now);
  now.av = av;
  now.Alph = alpha;
  now.double_y = y;
}

std::string said(const char* why) { return why ? why : ""; }

}  // namespace

TEST(FlightHold, EachBandIsNamedWhenLeftAndHeldInside)
{
  const flight_hold::held start{150, 2.5f, 3000};
  struct Row {
    float av, alpha;
    double y;
    const char* says;   // "" while the flight is still the one set up
  } rows[] = {
      {150, 2.5f, 3000, ""},
      {157.4f, 2.5f, 3000, ""},
      {157.6f, 2.5f, 3000, "airspeed"},
      {142.4f, 2.5f, 3000, "airspeed"},
      {150, 4.4f, 3000, ""},
      {150, 4.6f, 3000, "angle of attack"},
      {150, 0.4f, 3000, "angle of attack"},
      {150, 2.5f, 3049, ""},
      {150, 2.5f, 3051, "height"},
      {150, 2.5f, 2949, "height"},
      {150, NAN, 3000, "NaN"},
      {150, 2.5f, NAN, "NaN"},
  };
  for (const Row& r : rows) {
    cruise(r.av, r.alpha, r.y);
    const std::string why = said(flight_hold::drift(now, start));
    if (!r.says[0]) EXPECT_EQ(why, "") << r.av << " " << r.alpha << " " << r.y;
    else EXPECT_NE(why.find(r.says), std::string::npos) << why << " for " << r.av << " " << r.alpha << " " << r.y;
  }
}

TEST(FlightHold, AStandingStartCountsOnlyItsSpeedFloorAndNoAngleOfAttack)
{
  const flight_hold::held standing{0.5f, 0, 10};
  cruise(1.4f, 40, 10);   // the angle of attack of a near-still aircraft means nothing
  EXPECT_EQ(said(flight_hold::drift(now, standing, 1.0f)), "");
  cruise(1.6f, 0, 10);
  EXPECT_NE(said(flight_hold::drift(now, standing, 1.0f)).find("airspeed"), std::string::npos);
  // A state that went non-finite anywhere fails, whatever it is.
  cruise(0.5f, 0, 10);
  now.Q = INFINITY;
  EXPECT_NE(said(flight_hold::drift(now, standing, 1.0f)).find("NaN"), std::string::npos);
}
