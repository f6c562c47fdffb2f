// flight_hold.h -- the check every flying benchmark makes at the end of a
// timed block: the aircraft must still fly the state the block started
// from, or the time measured is that of some other flight.  Airspeed within
// 5 % of the start, angle of attack within 2 degrees, height within 50 m,
// everything finite.  Header only.
#pragma once

#include <cmath>

#include "KL_TYPES.h"

namespace flight_hold {

struct held {
  float av;       // airspeed, m/s
  float alpha;    // angle of attack, degrees
  double y;       // height, m
};

inline held of(const flit_struct& f) { return {f.av, f.Alph, f.double_y}; }

// Why the flight has left the state it started from, or nullptr while it
// still flies it.  speed_floor (m/s) is the least airspeed change that
// counts, for a start that is standing or hovering; below min_av_for_alpha
// the angle of attack is not defined and is not compared.
inline const char* drift(const flit_struct& f, const held& s, float speed_floor = 0,
                         float min_av_for_alpha = 5)
{
  for (float v : {f.vx, f.vy, f.vz, f.P, f.Q, f.R, f.the, f.phi, f.Alph, f.av})
    if (!std::isfinite(v)) return "the state turned NaN within a timed block";
  if (!std::isfinite(f.double_y)) return "the height turned NaN within a timed block";
  if (std::fabs(f.av - s.av) > std::fmax(0.05f * s.av, speed_floor))
    return "the airspeed at the end of a timed block is more than 5 % from its start";
  if (s.av >= min_av_for_alpha && std::fabs(f.Alph - s.alpha) > 2)
    return "the angle of attack at the end of a timed block is more than 2 degrees from its start";
  if (std::fabs(f.double_y - s.y) > 50)
    return "the height at the end of a timed block is more than 50 m from its start";
  return nullptr;
}

// Trims a level start: finds the pitch attitude (degrees, along a level
// path, so it is also the angle of attack less the wind's) and the pitch
// control that leave the flight after `frames` frames neither climbing nor
// sinking and not pitching, by Newton steps on the two with differences.
// start(the, ptch) puts the aircraft back to its start with those two;
// frame() flies one frame.  Leaves the start flown with the result.
template <class Start, class Frame>
void trim(Start start, Frame frame, float& the, float& ptch, int frames = 25)
{
  auto residual = [&](float t, float c, float r[2]) {
    start(t, c);
    for (int k = 0; k < frames; k++) frame();
    r[0] = flt[0].vy;   // m/s gained upward over the frames
    r[1] = flt[0].Q;    // pitch rate, degrees a second
  };
  for (int it = 0; it < 12; it++) {
    float r[2], rt[2], rc[2];
    const float dt = 0.25f, dc = 0.01f;
    residual(the, ptch, r);
    if (std::fabs(r[0]) < 0.05f && std::fabs(r[1]) < 0.05f) break;
    residual(the + dt, ptch, rt);
    residual(the, ptch + dc, rc);
    const float a = (rt[0] - r[0]) / dt, b = (rc[0] - r[0]) / dc;
    const float c = (rt[1] - r[1]) / dt, d = (rc[1] - r[1]) / dc;
    const float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9f) break;
    float st = (-r[0] * d + b * r[1]) / det, sc = (-a * r[1] + c * r[0]) / det;
    st = std::fmax(std::fmin(st, 3.0f), -3.0f);
    sc = std::fmax(std::fmin(sc, 0.2f), -0.2f);
    the += st;
    ptch = std::fmax(std::fmin(ptch + sc, 1.0f), -1.0f);
  }
  start(the, ptch);
}

}  // namespace flight_hold
