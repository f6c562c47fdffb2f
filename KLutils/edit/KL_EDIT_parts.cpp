// KL_EDIT_parts.cpp -- copying one part of the edited aircraft (slot 0) onto
// another, and fairing a body's cross-sections into smooth, evenly spaced
// ellipses one small step at a time.
#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_TYPES.h"

static int part_ok(int part) { return part >= 0 && part < ACF_PARTS; }

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

int copy_body(int from, int to)
{
  if (!part_ok(from) || !part_ok(to)) return 0;
  acft_struct& a = pln[0];
  int S = f_body_s_DIM(0, from, 0), N = f_body_r_DIM(from, 0);
  a.body_r[to] = a.body_r[from];
  for (int i = 0; i < S; i++)
    for (int j = 0; j < N; j++) {
      a.body_X[to][i][j] = a.body_X[from][i][j];
      a.body_Y[to][i][j] = a.body_Y[from][i][j];
      a.body_Z[to][i][j] = a.body_Z[from][i][j];
    }
  return S;
}

void copy_foil(int from, int to, int mirror)
{
  if (!part_ok(from) || !part_ok(to) || from == to) return;
  acft_struct& a = pln[0];
  memcpy(a.Rafl0[to], a.Rafl0[from], ACF_NAME_LEN);
  memcpy(a.Rafl1[to], a.Rafl1[from], ACF_NAME_LEN);
  memcpy(a.Tafl0[to], a.Tafl0[from], ACF_NAME_LEN);
  memcpy(a.Tafl1[to], a.Tafl1[from], ACF_NAME_LEN);
  a.sweep1[to] = a.sweep1[from];
  a.sweep2[to] = a.sweep2[from];
  a.dihed1[to] = a.dihed1[from];
  a.dihed2[to] = a.dihed2[from];
  a.semilen_SEG[to] = a.semilen_SEG[from];
  a.Croot[to] = a.Croot[from];
  a.Ctip[to] = a.Ctip[from];
  a.Xarm[to] = mirror ? -a.Xarm[from] : a.Xarm[from];
  a.Yarm[to] = a.Yarm[from];
  a.Zarm[to] = a.Zarm[from];
  afl[0].t_rat[to][0][0] = afl[0].t_rat[from][0][0];   // root, first Reynolds number
  afl[0].t_rat[to][1][0] = afl[0].t_rat[from][1][0];   // tip
  a.varsweepEQ[to] = a.varsweepEQ[from];
  a.vardihedEQ[to] = a.vardihedEQ[from];
  a.els[to] = a.els[from];
  int n = intlim(a.els[from], 0, ACF_ELEMS);
  for (int e = 0; e < n; e++) {
    a.anginc[to][e] = a.anginc[from][e];
    a.ail1[to][e] = a.ail1[from][e];
    a.ail2[to][e] = a.ail2[from][e];
    a.splr[to][e] = a.splr[from][e];
    a.flap[to][e] = a.flap[from][e];
    a.slat[to][e] = a.slat[from][e];
    a.sbrk[to][e] = a.sbrk[from][e];
    a.drud[to][e] = a.drud[from][e];
    a.elev[to][e] = a.elev[from][e];
    a.rudd[to][e] = a.rudd[from][e];
    a.inc_ail[to][e] = a.inc_ail[from][e];
    a.inc_vec[to][e] = a.inc_vec[from][e];
  }
}

// ---------------------------------------------------------------------------
// Fairing
// ---------------------------------------------------------------------------

float smoothit_ret_y_center(int part, int station, int n)
{
  if (!part_ok(part) || station < 0 || station >= ACF_STATIONS || n <= 0) return 0;
  n = intmin2(n, ACF_STATION_PTS);
  double sum = 0;
  for (int j = 0; j < n; j++) sum += pln[0].body_Y[part][station][j];
  return (float)(sum / n);
}

float smoothit_ret_ave_rad(int part, int stations, int n)
{
  if (!part_ok(part)) return 0.01f;
  stations = intmin2(stations, ACF_STATIONS);
  n = intmin2(n, ACF_STATION_PTS);
  double sum = 0;
  int count = 0;
  for (int i = 1; i <= stations - 2; i++) {
    float c = smoothit_ret_y_center(part, i, n);
    for (int j = 0; j < n; j++) {
      float x = pln[0].body_X[part][i][j], y = pln[0].body_Y[part][i][j] - c;
      sum += sqrt((double)x * x + (double)y * y);
      count++;
    }
  }
  // Without interior points there is no radius: the floor keeps the
  // size ratio of the fairing finite.
  float r = count ? (float)(sum / count) : 0.0f;
  return fltlim(r, 0.01f, 9.9e9f);
}

// The angle of point j of a station of N points: top at 0, the bottom twice
// (j = N/2 - 1 and N/2), and the last point back at the top.
static float station_angle(int j, int N)
{
  const float two_pi = 6.28318530718f;
  return j < N / 2 ? two_pi * j / (N - 2) : two_pi * (j - 1) / (N - 2);
}

int smoothit_main(int part, int full, int weapon)
{
  if (!part_ok(part)) return 0;
  acft_struct& a = pln[0];
  const int S = intmin2(f_body_s_DIM(0, part, weapon), ACF_STATIONS);
  const int N = intmin2(f_body_r_DIM(part, weapon), ACF_STATION_PTS);
  if (S <= 0 || N < 4) return S;
  float (*X)[ACF_STATION_PTS] = a.body_X[part];
  float (*Y)[ACF_STATION_PTS] = a.body_Y[part];
  float (*Z)[ACF_STATION_PTS] = a.body_Z[part];

  const float r0 = smoothit_ret_ave_rad(part, S, N);

  // Along the body: each interior point 10 % towards the line between its
  // neighbours, in place so a station sees the one before it already moved.
  if (full)
    for (int i = 1; i <= S - 2; i++)
      for (int j = 0; j < N; j++) {
        float zm = Z[i - 1][j], z = Z[i][j], zp = Z[i + 1][j];
        if (!(zm < z && z < zp)) continue;
        float w = fallout(zp - zm, -0.01f, 0.01f);
        float xt = ((z - zm) * X[i + 1][j] + (zp - z) * X[i - 1][j]) / w;
        float yt = ((z - zm) * Y[i + 1][j] + (zp - z) * Y[i - 1][j]) / w;
        X[i][j] += 0.1f * (xt - X[i][j]);
        Y[i][j] += 0.1f * (yt - Y[i][j]);
      }

  // Every station 20 % towards the ellipse through its side point, its top
  // and its bottom, centred on its mean height.
  for (int i = 0; i < S; i++) {
    const float c = smoothit_ret_y_center(part, i, N);
    const float ea = X[i][(N - 2) / 4];
    const float eb = 0.5f * (Y[i][0] - Y[i][(N - 2) / 2]);
    for (int j = 0; j < N; j++) {
      float phi = station_angle(j, N);
      X[i][j] = 0.2f * ea * sinf(phi) + 0.8f * X[i][j];
      Y[i][j] = 0.2f * (c + eb * cosf(phi)) + 0.8f * Y[i][j];
    }
  }

  // The smoothing along the body shrinks it; scale back to the old size.
  if (full) {
    const float r1 = smoothit_ret_ave_rad(part, S, N);
    const float k = r0 / r1;
    for (int i = 0; i < S; i++) {
      const float c = smoothit_ret_y_center(part, i, N);
      for (int j = 0; j < N; j++) {
        Y[i][j] = c + (Y[i][j] - c) * k;
        X[i][j] *= k;
      }
    }
  }

  // Each station 20 % towards a plane: Z along the lines from the top point
  // to the bottom point and back.
  const int m = N / 2;
  for (int i = 0; i < S; i++) {
    const float z0 = Z[i][0], zm = Z[i][m];
    for (int j = 0; j <= m; j++) Z[i][j] += 0.2f * (z0 + (zm - z0) * j / m - Z[i][j]);
    for (int j = m; j < N; j++) Z[i][j] += 0.2f * (zm + (z0 - zm) * (j - m) / (N - m) - Z[i][j]);
  }

  const float r = a.body_r[part];
  for (int i = 0; i < S; i++)
    for (int j = 0; j < N; j++) {
      X[i][j] = fltlim(X[i][j], -r, r);
      Y[i][j] = fltlim(Y[i][j], -r, r);
    }
  return S;
}
